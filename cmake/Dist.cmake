# The release: every artifact a user downloads, made in dist/ at the top of
# the source tree by the `dist` target, which a release build makes with
# everything else.  The same commit gives the same bytes wherever and
# whenever it is built: every timestamp is SOURCE_DATE_EPOCH, taken from the
# last commit unless the caller sets it.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
	set(source_date_epoch $ENV{SOURCE_DATE_EPOCH})
else()
	find_package(Git REQUIRED)
	execute_process(
		COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
		WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
		OUTPUT_VARIABLE source_date_epoch
		OUTPUT_STRIP_TRAILING_WHITESPACE
		RESULT_VARIABLE git_failed)
	if(git_failed)
		message(FATAL_ERROR "A release outside a git checkout needs SOURCE_DATE_EPOCH set")
	endif()
endif()
if(NOT source_date_epoch MATCHES "^[0-9]+$")
	message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a number of seconds, not '${source_date_epoch}'")
endif()

# Lists go to the script with | between items: a ; would split the command.
set(BIN2DEC_DIST ${PROJECT_SOURCE_DIR}/dist)
set(deb_builds ${CMAKE_BINARY_DIR})
set(dist_dependencies bin2dec bin2dec_docs)
set(zip_arguments)

if(BIN2DEC_ARM64)
	string(APPEND deb_builds "|${CMAKE_BINARY_DIR}/arm64")
	list(APPEND dist_dependencies bin2dec_arm64)
endif()

if(BIN2DEC_WINDOWS)
	find_program(ZIP zip REQUIRED)
	# For Windows users, text files with Windows line ends.
	set(windows_text ${CMAKE_BINARY_DIR}/windows-text)
	configure_file(packaging/windows/README.txt.in ${windows_text}/README.txt @ONLY NEWLINE_STYLE CRLF)
	configure_file(LICENSE ${windows_text}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
	set(BIN2DEC_ZIP_NAME bin2dec-${PROJECT_VERSION}-windows-x86_64)
	set(zip_arguments
		-DZIP=${ZIP}
		-DZIP_NAME=${BIN2DEC_ZIP_NAME}
		"-DZIP_FILES=${BIN2DEC_windows_PROGRAM}|${windows_text}/LICENSE.txt|${windows_text}/README.txt")
	list(APPEND dist_dependencies bin2dec_windows)
endif()

add_custom_target(dist ALL
	COMMAND ${CMAKE_COMMAND}
		-DDIST=${BIN2DEC_DIST}
		-DWORK=${CMAKE_BINARY_DIR}/dist-work
		-DSOURCE_DATE_EPOCH=${source_date_epoch}
		-DCPACK=${CMAKE_CPACK_COMMAND}
		-DDEB_BUILDS=${deb_builds}
		${zip_arguments}
		-P ${PROJECT_SOURCE_DIR}/cmake/make-dist.cmake
	COMMENT "Making the release in ${BIN2DEC_DIST}"
	VERBATIM)
add_dependencies(dist ${dist_dependencies})
