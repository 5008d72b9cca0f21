# zip: the Windows program with LICENSE.txt, README.txt and the README in
# each of BIN2DEC_LANGUAGES (LISEZMOI.txt), texts with
# Windows line ends, in one folder of a zip, to unpack anywhere and run.
# Tested unpacked: its program is the one built.
function(bin2dec_zip platform out)
	bin2dec_artifact_name(zip ${platform} file)
	string(REGEX REPLACE "\\.zip$" "" folder ${file})
	set(program ${BIN2DEC_${platform}_PROGRAM})
	set(packed ${folder}/${BIN2DEC_${platform}_PROGRAM_NAME})
	bin2dec_needs_program(ZIP zip zip ${file})
	add_custom_command(OUTPUT ${BIN2DEC_DIST_DIR}/${file}
		COMMAND ${BIN2DEC_ARCHIVE} ${BIN2DEC_DIST_DIR}/${file} ${BIN2DEC_SOURCE_DATE_EPOCH} ${program} ${BIN2DEC_WINDOWS_TEXTS}
		DEPENDS ${BIN2DEC_${platform}_MADE} ${BIN2DEC_WINDOWS_TEXTS} ${PROJECT_SOURCE_DIR}/packaging/archive.sh
		COMMENT "Making ${file}"
		VERBATIM)
	bin2dec_test_program(${file} ${packed} ${platform})
	list(TRANSFORM BIN2DEC_WINDOWS_TEXTS REPLACE "^.*/" "${folder}/" OUTPUT_VARIABLE held)
	add_test(NAME dist.${file}.holds COMMAND ${BIN2DEC_ARTIFACT_TEST} ${BIN2DEC_DIST_DIR}/${file} holds ${held})
	set(${out} ${file} PARENT_SCOPE)
endfunction()
