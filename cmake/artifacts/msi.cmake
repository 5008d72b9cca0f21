# msi: a Windows Installer package of the Windows program, for what a
# school's IT deploys with (Group Policy, and most deployment tools): per
# machine, under Program Files, a Start-menu shortcut, an entry in
# Settings, Apps with its uninstaller, and bin2dec's fixed UpgradeCode, so
# that a newer package replaces an older one; `msiexec /i FILE /qn`
# installs it and `msiexec /x FILE /qn` removes it.  Made by wixl from
# packaging/windows/bin2dec.wxs.  wixl writes the time of the build and a
# random package code into the package's summary: it runs with the clock
# at SOURCE_DATE_EPOCH (faketime), and msibuild then sets a package code
# derived from what the package holds, so that two builds give the same
# bytes.  Checked for the program it holds; tested under wine in a fresh
# prefix (tests/msi_test.sh), where the platform's tables run on the
# installed program, and an older version is replaced by this one.

# Windows Installer's name of each processor, as CMake names it.
set(BIN2DEC_MSI_ARCHITECTURES x86_64=x64)

function(bin2dec_msi_file platform out)
	string(TOLOWER ${BIN2DEC_${platform}_SYSTEM} system)
	set(${out} bin2dec-${PROJECT_VERSION}-${system}-${BIN2DEC_${platform}_PROCESSOR}.msi PARENT_SCOPE)
endfunction()

# The version of the older package that the tests replace with this one.
set(BIN2DEC_MSI_OLDER_VERSION 0.0.1)

function(bin2dec_msi_dist platform file)
	bin2dec_windows_texts()
	bin2dec_needs_program(WIXL wixl wixl ${file})
	bin2dec_needs_program(MSIBUILD msibuild msitools ${file})
	bin2dec_needs_program(FAKETIME faketime faketime ${file})
	bin2dec_dist_setting(BIN2DEC_WIXL ${WIXL})
	bin2dec_dist_setting(BIN2DEC_MSIBUILD ${MSIBUILD})
	bin2dec_dist_setting(BIN2DEC_FAKETIME ${FAKETIME})
	bin2dec_dist_setting(BIN2DEC_VENDOR ${BIN2DEC_VENDOR})
	bin2dec_dist_setting(BIN2DEC_DESCRIPTION ${PROJECT_DESCRIPTION})
	bin2dec_dist_setting(BIN2DEC_MSI_OLDER_VERSION ${BIN2DEC_MSI_OLDER_VERSION})
endfunction()

# A GUID made from TEXT, into VAR.
function(bin2dec_msi_guid text var)
	string(SHA256 hash "${text}")
	string(TOUPPER ${hash} hash)
	string(REGEX REPLACE "^(........)(....)(....)(....)(............).*$" "\\1-\\2-\\3-\\4-\\5" guid ${hash})
	set(${var} ${guid} PARENT_SCOPE)
endfunction()

# The package OUTPUT of VERSION, from the files in STAGE.  Each version is
# a product of its own (its ProductCode), which is how Windows Installer
# tells an upgrade.
function(bin2dec_msi_build output version stage)
	bin2dec_architecture(MSI ${BIN2DEC_ARTIFACT_PROCESSOR} architecture)
	bin2dec_msi_guid("bin2dec ${version} ${architecture}" product)
	file(SHA256 ${stage}/bin2dec.exe program)
	bin2dec_msi_guid("bin2dec ${version} ${architecture} ${program}" package)
	bin2dec_output(now date -u -d @${BIN2DEC_SOURCE_DATE_EPOCH} "+%Y-%m-%d %H:%M:%S")
	set(at_release_time ${CMAKE_COMMAND} -E env TZ=UTC0 ${BIN2DEC_FAKETIME} -f ${now})
	execute_process(
		COMMAND ${at_release_time} ${BIN2DEC_WIXL} -a ${architecture} -o ${output}
			-D Version=${version} -D ProductCode=${product} -D PackageCode=${package}
			-D Manufacturer=${BIN2DEC_VENDOR} -D Description=${BIN2DEC_DESCRIPTION}
			-D Program=bin2dec.exe -D License=LICENSE.txt -D Readme=README.txt -D Icon=bin2dec.ico
			${PROJECT_SOURCE_DIR}/packaging/windows/bin2dec.wxs
		WORKING_DIRECTORY ${stage} RESULT_VARIABLE failed)
	if(failed)
		bin2dec_fail("wixl failed (${failed})")
	endif()
	# Its template names the processor and the language: one argument.
	execute_process(
		COMMAND ${at_release_time} ${BIN2DEC_MSIBUILD} ${output}
			-s "${BIN2DEC_DESCRIPTION}" "${BIN2DEC_VENDOR}" "${architecture};1033" "{${package}}"
		RESULT_VARIABLE failed)
	if(failed)
		bin2dec_fail("msibuild failed (${failed})")
	endif()
endfunction()

# This version's package, and for the tests an older one of the same files.
function(bin2dec_msi_make)
	set(stage ${BIN2DEC_DIST_WORK}/msi)
	file(REMOVE_RECURSE ${stage})
	file(MAKE_DIRECTORY ${stage})
	file(COPY ${BIN2DEC_ARTIFACT_PROGRAM} ${BIN2DEC_WINDOWS_TEXT}/LICENSE.txt ${BIN2DEC_WINDOWS_TEXT}/README.txt
		${BIN2DEC_ARTIFACT_BUILD}/icon/bin2dec.ico DESTINATION ${stage})
	# The cabinet inside keeps each file's time.
	bin2dec_run(touch -d @${BIN2DEC_SOURCE_DATE_EPOCH} ${stage}/bin2dec.exe ${stage}/LICENSE.txt
		${stage}/README.txt ${stage}/bin2dec.ico)
	bin2dec_msi_build(${BIN2DEC_DIST_DIR}/${BIN2DEC_ARTIFACT} ${PROJECT_VERSION} ${stage})
	bin2dec_msi_build(${BIN2DEC_DIST_WORK}/older.msi ${BIN2DEC_MSI_OLDER_VERSION} ${stage})
endfunction()

# What msi_test.sh does not see: the program in it is the one built, and
# the package installs for every user (wine's msi puts the shortcut in the
# installing user's menu all the same).
function(bin2dec_msi_check)
	bin2dec_output(properties msiinfo export ${BIN2DEC_DIST_DIR}/${BIN2DEC_ARTIFACT} Property)
	if(NOT properties MATCHES "\nALLUSERS\t1\r?\n")
		bin2dec_fail("it does not install for every user (ALLUSERS)")
	endif()
	bin2dec_check_folder(unpacked unpacked)
	bin2dec_run(msiextract -C ${unpacked} ${BIN2DEC_DIST_DIR}/${BIN2DEC_ARTIFACT})
	file(GLOB_RECURSE programs ${unpacked}/*/bin2dec.exe)
	if(NOT programs)
		bin2dec_fail("it holds no bin2dec.exe")
	endif()
	execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${programs} ${BIN2DEC_ARTIFACT_PROGRAM}
		RESULT_VARIABLE differs)
	if(differs)
		bin2dec_fail("its bin2dec.exe is not the one built for ${BIN2DEC_ARTIFACT_PLATFORM}")
	endif()
endfunction()

# Under wine, in a prefix of its own: installed silently (msi.install), the
# platform's tables run on the installed program, then removed silently,
# and an older version replaced by this one (msi.remove).
function(bin2dec_msi_tests platform file)
	set(prefix ${CMAKE_BINARY_DIR}/msi-prefix)
	set(launcher ${CMAKE_BINARY_DIR}/run-msi)
	bin2dec_write_launcher(${launcher} wine ${BIN2DEC_${platform}_PROCESSOR} "" ${prefix})
	set(test sh ${PROJECT_SOURCE_DIR}/tests/msi_test.sh ${launcher} ${prefix} ${BIN2DEC_DIST_DIR}/${file})
	add_test(NAME msi.install COMMAND ${test} install ${BIN2DEC_${platform}_PROGRAM})
	add_test(NAME msi.remove COMMAND ${test} remove ${BIN2DEC_DIST_WORK}/older.msi ${BIN2DEC_MSI_OLDER_VERSION})
	set_tests_properties(msi.install PROPERTIES FIXTURES_SETUP msi)
	set_tests_properties(msi.remove PROPERTIES FIXTURES_CLEANUP msi)
	add_table_tests(msi ${platform} ${launcher} "${prefix}/drive_c/Program Files/bin2dec/bin2dec.exe")
endfunction()
