# rpm: an RPM package of the platform's program, with the same files as the
# Debian package and a changelog made from the Debian one, made by cpack in
# the platform's build (Packages.cmake).  Tested unpacked: its program, its
# two manuals, and that it requires nothing an RPM distribution could lack;
# and by rpmlint.
function(bin2dec_rpm platform out)
	bin2dec_architecture(RPM ${BIN2DEC_${platform}_PROCESSOR} architecture)
	set(file bin2dec-${PROJECT_VERSION}-1.${architecture}.rpm)
	set(artifact ${BIN2DEC_DIST_DIR}/${file})
	bin2dec_cpack_artifact(RPM ${platform} ${file})
	bin2dec_test_program(${file} usr/bin/bin2dec ${platform})
	add_test(NAME dist.${file}.holds COMMAND ${BIN2DEC_ARTIFACT_TEST} ${artifact} holds
		usr/share/man/man1/bin2dec.1.gz usr/share/man/fr/man1/bin2dec.1.gz)
	add_test(NAME dist.${file}.requires COMMAND ${BIN2DEC_ARTIFACT_TEST} ${artifact} requires)
	add_test(NAME rpmlint.${file} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/rpmlint_test.sh
		${PROJECT_SOURCE_DIR}/packaging/rpm/rpmlint.toml ${artifact})
	set(${out} ${file} PARENT_SCOPE)
endfunction()
