# The kinds of artifact a release can hold.  Each kind is one module,
# cmake/artifacts/<kind>.cmake, which says all there is to say of it, for a
# platform P (a row of Platforms.cmake whose ARTIFACTS name the kind):
#
#   bin2dec_<kind>_file(P OUT)    its file name in the release, into OUT.
#   bin2dec_<kind>_package()      optional, in P's own build: its rules for
#                                 cpack (a macro: it sets CPACK_ variables).
#   bin2dec_<kind>_dist(P FILE)   optional, in the build that makes the
#                                 release: what making it needs beyond P's
#                                 build (inputs made at configure time,
#                                 BIN2DEC_DIST_DEPENDS).
#   bin2dec_<kind>_make(P FILE)   makes BIN2DEC_DIST_DIR/FILE (script mode,
#                                 from the `dist` target).
#   bin2dec_<kind>_check(P FILE)  checks it as it is downloaded (script
#                                 mode, the test dist.FILE).
#   bin2dec_<kind>_tests(P FILE)  optional: its tests beyond that check.
#
# In script mode the modules see every BIN2DEC_ variable of the build that
# makes the release (dist-config.cmake), and the helpers below.

# The kind, platform and file of ARTIFACT, an entry of BIN2DEC_ARTIFACTS
# (KIND/PLATFORM/FILE), into the variables named.
macro(bin2dec_artifact_parts artifact kind_var platform_var file_var)
	string(REPLACE "/" ";" bin2dec_parts ${artifact})
	list(GET bin2dec_parts 0 ${kind_var})
	list(GET bin2dec_parts 1 ${platform_var})
	list(GET bin2dec_parts 2 ${file_var})
endmacro()

# At configure time: VAR is the program NAME, which making FILE needs
# (Debian's PACKAGE has it), in the scope that called.
macro(bin2dec_needs_program var name package file)
	find_program(${var} ${name})
	if(NOT ${var})
		message(FATAL_ERROR "${name} (Debian: ${package}) is needed for ${file}")
	endif()
endmacro()

# The module of KIND.
macro(bin2dec_artifact_kind kind)
	if(NOT EXISTS ${PROJECT_SOURCE_DIR}/cmake/artifacts/${kind}.cmake)
		message(FATAL_ERROR "No kind of artifact '${kind}': no cmake/artifacts/${kind}.cmake")
	endif()
	include(${PROJECT_SOURCE_DIR}/cmake/artifacts/${kind}.cmake)
endmacro()

# A package format's name of PLATFORM's processor, from the table of
# PROCESSOR=NAME pairs its kind keeps in BIN2DEC_<FORMAT>_ARCHITECTURES,
# into VAR.
function(bin2dec_architecture format platform var)
	set(processor ${BIN2DEC_${platform}_PROCESSOR})
	set(found)
	foreach(pair IN LISTS BIN2DEC_${format}_ARCHITECTURES)
		if(pair MATCHES "^${processor}=(.+)$")
			set(found ${CMAKE_MATCH_1})
		endif()
	endforeach()
	if(NOT found)
		message(FATAL_ERROR "${format} has no name for the processor ${processor} (BIN2DEC_${format}_ARCHITECTURES)")
	endif()
	set(${var} ${found} PARENT_SCOPE)
endfunction()

# Calls bin2dec_<KIND>_<HOOK> with the other arguments, if the kind has it.
macro(bin2dec_artifact_hook kind hook)
	if(COMMAND bin2dec_${kind}_${hook})
		cmake_language(CALL bin2dec_${kind}_${hook} ${ARGN})
	endif()
endmacro()

# For Windows users, README.txt and LICENSE.txt with Windows line ends, in
# BIN2DEC_WINDOWS_TEXT (the zip and the installer have them).
macro(bin2dec_windows_texts)
	set(BIN2DEC_WINDOWS_TEXT ${CMAKE_BINARY_DIR}/windows-text)
	configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${BIN2DEC_WINDOWS_TEXT}/README.txt
		@ONLY NEWLINE_STYLE CRLF)
	configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${BIN2DEC_WINDOWS_TEXT}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
endmacro()

# The helpers of make and check.

function(bin2dec_fail)
	string(JOIN "" message ${ARGN})
	message(FATAL_ERROR "${BIN2DEC_ARTIFACT}: ${message}")
endfunction()

# Runs a command; its failure is the artifact's.
function(bin2dec_run)
	execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed)
	if(failed)
		bin2dec_fail("failed (${failed}): ${ARGN}")
	endif()
endfunction()

# Runs a command and sets VAR to its output, without the last line end.
function(bin2dec_output var)
	execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output RESULT_VARIABLE failed
		OUTPUT_STRIP_TRAILING_WHITESPACE)
	if(failed)
		bin2dec_fail("failed (${failed}): ${ARGN}")
	endif()
	set(${var} "${output}" PARENT_SCOPE)
endfunction()

# A new empty folder NAME for the artifact's check, in VAR.
function(bin2dec_check_folder var name)
	set(folder ${BIN2DEC_CHECK_WORK}/${BIN2DEC_ARTIFACT}/${name})
	file(REMOVE_RECURSE ${folder})
	file(MAKE_DIRECTORY ${folder})
	set(${var} ${folder} PARENT_SCOPE)
endfunction()

# One conversion by PROGRAM, run with LAUNCHER (- for none, or a command
# and its arguments), compared byte for byte with the dialogue.
function(bin2dec_converts_right launcher program)
	if(launcher STREQUAL "-")
		set(launcher)
	endif()
	bin2dec_check_folder(work run)
	set(ENV{work} ${work})
	execute_process(
		COMMAND sh -c ". \"$0\" && converts_right - \"$@\""
			${PROJECT_SOURCE_DIR}/tests/dialogue.sh ${launcher} ${program}
		RESULT_VARIABLE failed)
	if(failed)
		bin2dec_fail("${program} converts wrongly")
	endif()
endfunction()

# PROGRAM has no interpreter and no library, full RELRO, and is linked as
# LINK says: a position-independent image for static-pie, one at a fixed
# address for static.
function(bin2dec_check_static program link)
	bin2dec_output(headers readelf -lhdW ${program})
	if(headers MATCHES "INTERP|\\(NEEDED\\)")
		bin2dec_fail("${program} is not static")
	endif()
	if(NOT headers MATCHES "GNU_RELRO")
		bin2dec_fail("${program} has no RELRO")
	endif()
	if(link STREQUAL "static-pie")
		if(NOT headers MATCHES "\\(FLAGS\\)[^\n]*BIND_NOW|\\(BIND_NOW\\)")
			bin2dec_fail("${program} is not bound at once (full RELRO)")
		endif()
		set(type DYN)
	else()
		set(type EXEC)
	endif()
	if(NOT headers MATCHES "Type: +${type}")
		bin2dec_fail("${program} is not ${link}")
	endif()
endfunction()

# PROGRAM, taken out of an artifact of PLATFORM, is the platform's release
# program: the same bytes as its build's, linked as its row says, and it
# converts right where it runs here.
function(bin2dec_check_program platform program)
	execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${program} ${BIN2DEC_${platform}_PROGRAM}
		RESULT_VARIABLE differs)
	if(differs)
		bin2dec_fail("${program} is not the program built for ${platform}")
	endif()
	if(BIN2DEC_${platform}_LINK)
		bin2dec_check_static(${program} ${BIN2DEC_${platform}_LINK})
	endif()
	bin2dec_converts_right(${BIN2DEC_${platform}_LAUNCHER} ${program})
endfunction()

# The folder and texts that a kind's archive holds, made with fixed modes
# and times: FOLDER (under BIN2DEC_DIST_WORK) with FILES copied in, files
# 644 but for the program, folders 755.
function(bin2dec_archive_folder folder program)
	file(REMOVE_RECURSE ${folder})
	file(COPY ${ARGN} DESTINATION ${folder})
	file(CHMOD_RECURSE ${folder} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
		DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
	if(program)
		file(CHMOD ${folder}/${program}
			PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
	endif()
endfunction()

# cpack gives the folders it makes, and the members of its packages, the
# modes the umask leaves: make that the same for everyone.  Runs cpack
# with GENERATOR on the build BUILD, into OUTPUT.
function(bin2dec_cpack generator build output)
	execute_process(
		COMMAND sh -c "umask 022 && exec \"$0\" \"$@\""
			${CMAKE_CPACK_COMMAND} -G ${generator} --config ${build}/CPackConfig.cmake -B ${output}
		OUTPUT_QUIET
		RESULT_VARIABLE failed)
	if(failed)
		bin2dec_fail("cpack -G ${generator} failed in ${build}")
	endif()
endfunction()

# The archives: the same names, modes, times and order in every build.

# The zip FILE of one folder holding FILES, every file 644.
function(bin2dec_zip file)
	string(REGEX REPLACE "\\.zip$" "" folder_name ${file})
	set(work ${BIN2DEC_DIST_WORK}/zip)
	bin2dec_archive_folder(${work}/${folder_name} "" ${ARGN})
	file(GLOB_RECURSE entries RELATIVE ${work} ${work}/${folder_name}/*)
	list(SORT entries)
	bin2dec_run(touch -d @${BIN2DEC_SOURCE_DATE_EPOCH} ${work}/${folder_name})
	execute_process(COMMAND touch -d @${BIN2DEC_SOURCE_DATE_EPOCH} ${entries}
		WORKING_DIRECTORY ${work} RESULT_VARIABLE failed)
	if(NOT failed)
		execute_process(
			COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${BIN2DEC_ZIP} -X -D -q ${BIN2DEC_DIST_DIR}/${file} ${entries}
			WORKING_DIRECTORY ${work} RESULT_VARIABLE failed)
	endif()
	if(failed)
		bin2dec_fail("zip failed")
	endif()
endfunction()

# FOLDER, in PARENT, as the tar.gz ARCHIVE.
function(bin2dec_tar_gz parent folder archive)
	execute_process(
		COMMAND sh -c "tar --sort=name --owner=0 --group=0 --numeric-owner --format=gnu --mtime=@$0 -cf - \"$1\" | gzip -9n > \"$2\""
			${BIN2DEC_SOURCE_DATE_EPOCH} ${folder} ${archive}
		WORKING_DIRECTORY ${parent}
		RESULT_VARIABLE failed)
	if(failed)
		bin2dec_fail("tar failed")
	endif()
endfunction()

# Every member of the tar.gz ARCHIVE is owned by 0/0.
function(bin2dec_check_tar_owners archive)
	bin2dec_output(listing tar tvzf ${archive} --numeric-owner)
	string(REGEX MATCHALL "(^|\n)[^ ]+ +[^ ]+" owners "${listing}")
	list(TRANSFORM owners REPLACE "^\n?[^ ]+ +" "")
	list(REMOVE_DUPLICATES owners)
	if(NOT owners STREQUAL "0/0")
		bin2dec_fail("owners ${owners}")
	endif()
endfunction()

# The test tables of PLATFORM run on its program as it is downloaded:
# taken out of the zip FILE by a test that the tables' fixture starts
# with, into BIN2DEC_<platform>_DOWNLOADED_PROGRAM.
function(bin2dec_unzip_for_tests platform file)
	string(REGEX REPLACE "\\.zip$" "" folder ${file})
	set(unzipped ${CMAKE_CURRENT_BINARY_DIR}/unzipped-${platform})
	file(MAKE_DIRECTORY ${unzipped})
	cmake_path(GET BIN2DEC_${platform}_PROGRAM FILENAME program)
	add_test(NAME ${platform}.unzip COMMAND ${CMAKE_COMMAND} -E tar xf ${BIN2DEC_DIST_DIR}/${file}
		WORKING_DIRECTORY ${unzipped})
	set_tests_properties(${platform}.unzip PROPERTIES FIXTURES_SETUP ${platform})
	set(BIN2DEC_${platform}_DOWNLOADED_PROGRAM ${unzipped}/${folder}/${program} PARENT_SCOPE)
endfunction()
