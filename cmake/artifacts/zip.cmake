# zip: the Windows program with LICENSE.txt and README.txt, texts with
# Windows line ends, in one folder of a zip, to unpack anywhere and run.
# Checked unpacked: its names, line ends and version resource; the
# platform's test tables run on the program taken out of it.

function(bin2dec_zip_file platform out)
	string(TOLOWER ${BIN2DEC_${platform}_SYSTEM} system)
	set(${out} bin2dec-${PROJECT_VERSION}-${system}-${BIN2DEC_${platform}_PROCESSOR}.zip PARENT_SCOPE)
endfunction()

function(bin2dec_zip_dist platform file)
	bin2dec_windows_texts()
	bin2dec_needs_program(ZIP zip zip ${file})
	bin2dec_dist_setting(BIN2DEC_ZIP ${ZIP})
endfunction()

# Same names, modes, times and order in every build; zip -X leaves out the
# owner and the extra time fields, and zip's local time is UTC.
function(bin2dec_zip_make)
	bin2dec_zip(${BIN2DEC_ARTIFACT} ${BIN2DEC_ARTIFACT_PROGRAM}
		${BIN2DEC_WINDOWS_TEXT}/LICENSE.txt ${BIN2DEC_WINDOWS_TEXT}/README.txt)
endfunction()

function(bin2dec_zip_check)
	set(artifact ${BIN2DEC_DIST_DIR}/${BIN2DEC_ARTIFACT})
	string(REGEX REPLACE "\\.zip$" "" folder ${BIN2DEC_ARTIFACT})
	bin2dec_output(names ${CMAKE_COMMAND} -E tar tf ${artifact})
	set(expected "${folder}/LICENSE.txt\n${folder}/README.txt\n${BIN2DEC_ARTIFACT_PACKED_PROGRAM}")
	if(NOT names STREQUAL expected)
		bin2dec_fail("it holds:\n${names}")
	endif()
	bin2dec_check_folder(unpacked unpacked)
	execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${artifact} WORKING_DIRECTORY ${unpacked})
	foreach(text LICENSE.txt README.txt)
		# Byte by byte, as hexadecimal pairs: CMake reads a text's line
		# ends as LF alone.
		file(READ ${unpacked}/${folder}/${text} bytes HEX)
		string(REGEX REPLACE "(..)" "\\1 " bytes "${bytes}")
		string(REPLACE "0d 0a " "" stray "${bytes}")
		if(NOT bytes MATCHES "0d 0a $" OR stray MATCHES "(^| )0[ad] ")
			bin2dec_fail("${text} is empty, or has a line end that is not CR LF")
		endif()
	endforeach()
	bin2dec_check_version_resource(${unpacked}/${BIN2DEC_ARTIFACT_PACKED_PROGRAM} FileVersion)
endfunction()

# The platform's test tables run on the program as it is downloaded.
function(bin2dec_zip_packed_program platform file out)
	bin2dec_program_in_folder(${platform} ${file} program)
	set(${out} ${program} PARENT_SCOPE)
endfunction()
