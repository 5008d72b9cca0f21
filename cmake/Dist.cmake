# The release: every artifact a user downloads, for this platform and each
# cross-built one, as cmake/Platforms.cmake lists them, made in
# BIN2DEC_DIST_DIR by the `dist` target.  The list of what it holds, one
# artifact a line, is dist-manifest.txt in the build: the `dist` target
# makes what it lists and the dist test checks it.  The same commit gives
# the same bytes wherever and whenever it is built: every timestamp is
# SOURCE_DATE_EPOCH, taken from the last commit unless the caller sets it.
set(BIN2DEC_DIST_DIR ${CMAKE_BINARY_DIR}/dist CACHE PATH "Where the dist target puts the release")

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

# For Windows users, text files with Windows line ends.
set(windows_text ${CMAKE_BINARY_DIR}/windows-text)
configure_file(packaging/windows/README.txt.in ${windows_text}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(LICENSE ${windows_text}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)

set(v ${PROJECT_VERSION})
set(manifest "")
set(dist_dependencies)
if(TARGET bin2dec_docs)
	list(APPEND dist_dependencies bin2dec_docs)
endif()
foreach(name IN LISTS BIN2DEC_HOST_PLATFORM BIN2DEC_CROSS_PLATFORMS)
	list(APPEND dist_dependencies ${BIN2DEC_${name}_TARGET})
	set(processor ${BIN2DEC_${name}_PROCESSOR})
	set(static_build ${BIN2DEC_${name}_STATIC_BUILD})
	if(static_build)
		list(APPEND dist_dependencies bin2dec_${name}_static)
	endif()
	foreach(kind IN LISTS BIN2DEC_${name}_ARTIFACTS)
		set(build ${BIN2DEC_${name}_BUILD})
		set(program ${BIN2DEC_${name}_PROGRAM})
		if(kind STREQUAL "deb")
			set(file bin2dec_${v}_${BIN2DEC_${name}_DEB}.deb)
			set(detail ${BIN2DEC_${name}_DEB})
		elseif(kind STREQUAL "rpm")
			# The fully static program: it runs on every RPM distribution.
			set(file bin2dec-${v}-1.${BIN2DEC_${name}_RPM}.rpm)
			set(detail ${BIN2DEC_${name}_RPM})
			set(build ${static_build})
			set(program ${static_build}/bin2dec)
		elseif(kind STREQUAL "tarball")
			set(file bin2dec-${v}-${processor}-linux.tar.gz)
			set(detail "${static_build}/bin2dec|${static_build}/bin2dec.1|${PROJECT_SOURCE_DIR}/README.md|${PROJECT_SOURCE_DIR}/LICENSE")
			set(build ${static_build})
			set(program ${static_build}/bin2dec)
		elseif(kind STREQUAL "installer")
			# An NSIS script, made here from the template, with every path in it.
			set(file bin2dec-${v}-windows-${processor}-setup.exe)
			set(BIN2DEC_INSTALLER ${BIN2DEC_DIST_DIR}/${file})
			set(BIN2DEC_WINDOWS_PROGRAM ${program})
			set(BIN2DEC_WINDOWS_TEXT ${windows_text})
			set(BIN2DEC_ICON ${build}/icon/bin2dec.ico)
			set(detail ${CMAKE_BINARY_DIR}/installer-${name}.nsi)
			configure_file(packaging/windows/installer.nsi.in ${detail} @ONLY)
		elseif(kind STREQUAL "zip")
			set(file bin2dec-${v}-windows-${processor}.zip)
			set(detail "${program}|${windows_text}/LICENSE.txt|${windows_text}/README.txt")
		else()
			message(FATAL_ERROR "Platform ${name}: no artifact of kind '${kind}'")
		endif()
		# The tests find each artifact by its platform and kind.
		set(BIN2DEC_${name}_${kind}_FILE ${file})
		# The columns of cmake/Manifest.cmake.
		string(APPEND manifest "${kind}\t${file}\t${name}\t${build}\t${program}\t${BIN2DEC_${name}_LAUNCHER}\t${processor}\t${BIN2DEC_${name}_STATIC}\t${detail}\n")
	endforeach()
endforeach()
set(BIN2DEC_DIST_MANIFEST ${CMAKE_BINARY_DIR}/dist-manifest.txt)
file(WRITE ${BIN2DEC_DIST_MANIFEST} "${manifest}")

find_program(ZIP zip)
find_program(MAKENSIS makensis)
add_custom_target(dist
	COMMAND ${CMAKE_COMMAND}
		-DMANIFEST=${BIN2DEC_DIST_MANIFEST}
		-DDIST=${BIN2DEC_DIST_DIR}
		-DWORK=${CMAKE_BINARY_DIR}/dist-work
		-DSOURCE_DATE_EPOCH=${source_date_epoch}
		-DCPACK=${CMAKE_CPACK_COMMAND}
		-DZIP=${ZIP}
		-DMAKENSIS=${MAKENSIS}
		-P ${PROJECT_SOURCE_DIR}/cmake/make-dist.cmake
	COMMENT "Making the release in ${BIN2DEC_DIST_DIR}"
	VERBATIM)
add_dependencies(dist ${dist_dependencies})
