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
#                                 tools), handed to the scripts below with
#                                 bin2dec_dist_setting; targets to build
#                                 first in BIN2DEC_DIST_DEPENDS.
#   bin2dec_<kind>_packed_program(P FILE OUT)  optional: where in the
#                                 artifact its check finds the program, for
#                                 a kind whose program the platform's test
#                                 tables run as it is downloaded.
#   bin2dec_<kind>_make()         makes it in BIN2DEC_DIST_DIR (script
#                                 mode, from the `dist` target).
#   bin2dec_<kind>_check()        checks it as it is downloaded (script
#                                 mode, the test dist.FILE).
#   bin2dec_<kind>_tests(P FILE)  optional: its tests beyond that check,
#                                 with its record read, and the program the
#                                 tests unpack in BIN2DEC_ARTIFACT_UNPACKED_
#                                 PROGRAM, if the kind has one.
#
# Configure writes one record per artifact (bin2dec_write_record), which
# make and check read, and the tests too: its kind, platform and file
# (BIN2DEC_ARTIFACT_KIND, BIN2DEC_ARTIFACT_PLATFORM, BIN2DEC_ARTIFACT),
# and BIN2DEC_ARTIFACT_<field> for each of BIN2DEC_RECORD_FIELDS: the
# platform's program and build, the launcher its programs run with here,
# its row's system, processor, link and how it runs; and where in the
# artifact its program is (PACKED_PROGRAM).  Beside the record, make and
# check see the project-wide values and the kinds' settings that
# dist-config.cmake holds, and the helpers below.
set(BIN2DEC_RECORD_FIELDS PROGRAM BUILD LAUNCHER SYSTEM PROCESSOR LINK RUN)

# The record of the artifact FILE of KIND for PLATFORM, whose program is at
# PACKED in it (empty: none that the tables run), written to RECORD.
function(bin2dec_write_record record kind platform file packed)
	set(text "set(BIN2DEC_ARTIFACT [==[${file}]==])\nset(BIN2DEC_ARTIFACT_KIND ${kind})\n")
	string(APPEND text "set(BIN2DEC_ARTIFACT_PLATFORM ${platform})\n")
	foreach(field IN LISTS BIN2DEC_RECORD_FIELDS)
		string(APPEND text "set(BIN2DEC_ARTIFACT_${field} [==[${BIN2DEC_${platform}_${field}}]==])\n")
	endforeach()
	string(APPEND text "set(BIN2DEC_ARTIFACT_PACKED_PROGRAM [==[${packed}]==])\n")
	file(WRITE ${record} "${text}")
endfunction()

# In a kind's dist hook: NAME, which its make or check needs, is VALUE, in
# the release's scripts too.
macro(bin2dec_dist_setting name value)
	set(${name} "${value}")
	set(${name} "${value}" PARENT_SCOPE)
	list(APPEND BIN2DEC_DIST_SETTINGS ${name})
	set(BIN2DEC_DIST_SETTINGS ${BIN2DEC_DIST_SETTINGS} PARENT_SCOPE)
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

# A package format's name of PROCESSOR, from the table of PROCESSOR=NAME
# pairs its kind keeps in BIN2DEC_<FORMAT>_ARCHITECTURES, into VAR.
function(bin2dec_architecture format processor var)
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
	bin2dec_dist_setting(BIN2DEC_WINDOWS_TEXT ${CMAKE_BINARY_DIR}/windows-text)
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
	set(ENV{tests} ${PROJECT_SOURCE_DIR}/tests)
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

# PROGRAM, taken out of the artifact, is its platform's release program:
# the same bytes as its build's, linked as its row says, and it converts
# right where it runs here.
function(bin2dec_check_program program)
	execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${program} ${BIN2DEC_ARTIFACT_PROGRAM}
		RESULT_VARIABLE differs)
	if(differs)
		bin2dec_fail("${program} is not the program built for ${BIN2DEC_ARTIFACT_PLATFORM}")
	endif()
	if(BIN2DEC_ARTIFACT_LINK)
		bin2dec_check_static(${program} ${BIN2DEC_ARTIFACT_LINK})
	endif()
	bin2dec_converts_right(${BIN2DEC_ARTIFACT_LAUNCHER} ${program})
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

# The Windows resource of FILE, read as Windows reads it (UTF-16), holds
# the product, its version and copyright, and the strings in ARGN.
function(bin2dec_check_version_resource file)
	bin2dec_output(strings strings -e l ${file})
	string(REPLACE "\n" ";" lines "${strings}")
	foreach(value ProductName bin2dec ProductVersion ${PROJECT_VERSION} LegalCopyright "${BIN2DEC_COPYRIGHT}" ${ARGN})
		if(NOT value IN_LIST lines)
			bin2dec_fail("no '${value}' in its version resource")
		endif()
	endforeach()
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

# The platform's program in the one folder of the archive FILE, which is
# named as the archive, into VAR.
function(bin2dec_program_in_folder platform file var)
	string(REGEX REPLACE "\\.(zip|tar\\.gz)$" "" folder ${file})
	set(${var} ${folder}/${BIN2DEC_${platform}_PROGRAM_NAME} PARENT_SCOPE)
endfunction()

# Where the tests find the program of the artifact whose record is read,
# once they have unpacked it, into VAR: empty when they run none of it.
function(bin2dec_unpacked_program var)
	set(program)
	if(BIN2DEC_ARTIFACT_PACKED_PROGRAM)
		set(program ${PROJECT_BINARY_DIR}/tests/unzipped-${BIN2DEC_ARTIFACT_PLATFORM}/${BIN2DEC_ARTIFACT_PACKED_PROGRAM})
	endif()
	set(${var} "${program}" PARENT_SCOPE)
endfunction()
