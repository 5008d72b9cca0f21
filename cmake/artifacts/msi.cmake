# msi: a Windows Installer package of the Windows program, for what a
# school's IT deploys with (Group Policy, and most deployment tools): per
# machine, under Program Files, a Start-menu shortcut, an entry in
# Settings, Apps with its uninstaller, and bin2dec's fixed UpgradeCode, so
# that a newer package replaces an older one; `msiexec /i FILE /qn`
# installs it and `msiexec /x FILE /qn` removes it.  Made from
# packaging/windows/bin2dec.wxs by packaging/windows/msi.sh.  Tested for
# the program it holds; and under wine
# in a prefix of its own (tests/msi_test.sh): installed silently
# (msi.install), the platform's tables run on the installed program
# (msi.tables), then removed silently, and an older version replaced by
# this one (msi.remove).
function(bin2dec_msi platform out)
	string(TOLOWER ${BIN2DEC_${platform}_SYSTEM} system)
	set(file bin2dec-${PROJECT_VERSION}-${system}-${BIN2DEC_${platform}_PROCESSOR}.msi)
	set(artifact ${BIN2DEC_DIST_DIR}/${file})
	foreach(tool wixl:wixl msibuild:msitools faketime:faketime msiextract:msitools msiinfo:msitools)
		string(REPLACE ":" ";" tool ${tool})
		list(GET tool 0 name)
		string(TOUPPER ${name} var)
		bin2dec_needs_program(${var} ${tool} ${file})
	endforeach()
	# Windows Installer's name of the processor.
	set(architecture x64)
	# The same files, as an older version that the tests replace.
	set(older_version 0.0.1)
	set(older ${BIN2DEC_RELEASE_WORK}/bin2dec-${older_version}.msi)
	set(make sh ${PROJECT_SOURCE_DIR}/packaging/windows/msi.sh)
	set(inputs ${BIN2DEC_SOURCE_DATE_EPOCH} ${BIN2DEC_VENDOR} ${PROJECT_DESCRIPTION}
		${PROJECT_SOURCE_DIR}/packaging/windows/bin2dec.wxs ${BIN2DEC_${platform}_PROGRAM}
		${BIN2DEC_WINDOWS_TEXTS} ${BIN2DEC_${platform}_BUILD}/icon/bin2dec.ico)
	add_custom_command(OUTPUT ${artifact} ${older}
		COMMAND ${make} ${artifact} ${PROJECT_VERSION} ${architecture} ${inputs}
		COMMAND ${make} ${older} ${older_version} ${architecture} ${inputs}
		DEPENDS ${PROJECT_SOURCE_DIR}/packaging/windows/msi.sh ${PROJECT_SOURCE_DIR}/packaging/windows/bin2dec.wxs
			${BIN2DEC_${platform}_MADE} ${BIN2DEC_WINDOWS_TEXTS}
		COMMENT "Making ${file}"
		VERBATIM)

	bin2dec_test_program(${file} bin2dec/bin2dec.exe ${platform})
	set(prefix ${BIN2DEC_RELEASE_WORK}/msi-prefix)
	set(launcher ${BIN2DEC_RELEASE_WORK}/run-msi)
	bin2dec_write_launcher(${launcher} wine ${BIN2DEC_${platform}_PROCESSOR} "" ${prefix})
	set(test sh ${PROJECT_SOURCE_DIR}/tests/msi_test.sh ${launcher} ${prefix} ${artifact})
	add_test(NAME msi.install COMMAND ${test} install ${BIN2DEC_${platform}_PROGRAM})
	add_test(NAME msi.remove COMMAND ${test} remove ${older} ${older_version})
	set_tests_properties(msi.install PROPERTIES FIXTURES_SETUP msi)
	set_tests_properties(msi.remove PROPERTIES FIXTURES_CLEANUP msi)
	bin2dec_test_tables(msi ${launcher} "${prefix}/drive_c/Program Files/bin2dec/bin2dec.exe" msi
		${BIN2DEC_${platform}_TABLES})
	set(${out} ${file} PARENT_SCOPE)
endfunction()
