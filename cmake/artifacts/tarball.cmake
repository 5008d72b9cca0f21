# tarball: the platform's program for any system of its kind and processor,
# needing no library at all, with its man page in English and in each of
# BIN2DEC_LANGUAGES (bin2dec.1, bin2dec.fr.1), README.md and LICENSE, in
# one folder of a tar.gz.  Tested unpacked: its program, its manuals, and
# that program run with nothing of the system (in an empty root, or for
# another processor under an emulator given no C library).
function(bin2dec_tarball platform out)
	bin2dec_artifact_name(tarball ${platform} file)
	string(REGEX REPLACE "\\.tar\\.gz$" "" folder ${file})
	set(program ${BIN2DEC_${platform}_PROGRAM})
	set(manuals bin2dec.1)
	foreach(language IN LISTS BIN2DEC_LANGUAGES)
		list(APPEND manuals bin2dec.${language}.1)
	endforeach()
	list(TRANSFORM manuals PREPEND ${BIN2DEC_${platform}_BUILD}/ OUTPUT_VARIABLE texts)
	list(APPEND texts ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE)
	add_custom_command(OUTPUT ${BIN2DEC_DIST_DIR}/${file}
		COMMAND ${BIN2DEC_ARCHIVE} ${BIN2DEC_DIST_DIR}/${file} ${BIN2DEC_SOURCE_DATE_EPOCH} ${program} ${texts}
		DEPENDS ${BIN2DEC_${platform}_MADE} ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
			${PROJECT_SOURCE_DIR}/packaging/archive.sh
		COMMENT "Making ${file}"
		VERBATIM)
	bin2dec_test_program(${file} ${folder}/bin2dec ${platform})
	list(TRANSFORM manuals PREPEND ${folder}/)
	add_test(NAME dist.${file}.holds COMMAND ${BIN2DEC_ARTIFACT_TEST} ${BIN2DEC_DIST_DIR}/${file} holds ${manuals})
	add_test(NAME dist.${file}.alone COMMAND ${BIN2DEC_ARTIFACT_TEST} ${BIN2DEC_DIST_DIR}/${file} alone
		${folder}/bin2dec ${BIN2DEC_${platform}_RUN})
	set(${out} ${file} PARENT_SCOPE)
endfunction()
