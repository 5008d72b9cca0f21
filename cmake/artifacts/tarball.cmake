# tarball: the platform's program for any system of its kind and processor,
# needing no library at all, with its man page, README.md and LICENSE, in
# one folder of a tar.gz.  Checked unpacked: its names and owners, and its
# program run in an empty root (or, for another processor, under an
# emulator given no C library).

function(bin2dec_tarball_file platform out)
	string(TOLOWER ${BIN2DEC_${platform}_SYSTEM} system)
	set(${out} bin2dec-${PROJECT_VERSION}-${BIN2DEC_${platform}_PROCESSOR}-${system}.tar.gz PARENT_SCOPE)
endfunction()

# Owner 0/0, names sorted, every time SOURCE_DATE_EPOCH, no name or time in
# the gzip header.
function(bin2dec_tarball_make)
	string(REGEX REPLACE "\\.tar\\.gz$" "" folder_name ${BIN2DEC_ARTIFACT})
	set(build ${BIN2DEC_ARTIFACT_BUILD})
	bin2dec_archive_folder(${BIN2DEC_DIST_WORK}/tar/${folder_name} bin2dec
		${BIN2DEC_ARTIFACT_PROGRAM} ${build}/bin2dec.1
		${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE)
	bin2dec_tar_gz(${BIN2DEC_DIST_WORK}/tar ${folder_name} ${BIN2DEC_DIST_DIR}/${BIN2DEC_ARTIFACT})
endfunction()

function(bin2dec_tarball_check)
	set(artifact ${BIN2DEC_DIST_DIR}/${BIN2DEC_ARTIFACT})
	string(REGEX REPLACE "\\.tar\\.gz$" "" folder ${BIN2DEC_ARTIFACT})
	bin2dec_output(names tar tzf ${artifact})
	set(expected "${folder}/\n${folder}/LICENSE\n${folder}/README.md\n${folder}/bin2dec\n${folder}/bin2dec.1")
	if(NOT names STREQUAL expected)
		bin2dec_fail("it holds:\n${names}")
	endif()
	bin2dec_check_tar_owners(${artifact})
	bin2dec_check_folder(unpacked unpacked)
	bin2dec_run(tar xzf ${artifact} -C ${unpacked})
	set(program ${unpacked}/${folder}/bin2dec)
	bin2dec_check_program(${program})
	# It needs nothing from the system: an empty root, or an emulator given
	# no C library.
	if(BIN2DEC_ARTIFACT_RUN MATCHES "^qemu-")
		bin2dec_converts_right(${BIN2DEC_ARTIFACT_RUN} ${program})
	else()
		file(MAKE_DIRECTORY ${unpacked}/root)
		file(COPY ${program} DESTINATION ${unpacked}/root)
		bin2dec_converts_right("chroot;${unpacked}/root" /bin2dec)
	endif()
endfunction()
