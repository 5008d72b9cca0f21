# deb: a Debian package of the platform's program, with its man page in
# English and in French, menu entry, icon, metainfo, changelog and
# copyright, made by cpack in the platform's build (Packages.cmake, which
# also says why lintian's overrides for a static program are there).
# Tested unpacked: its program, its two manuals, and that it depends on no
# package; by lintian; and the package of this machine's own platform
# installed and opened from a desktop's menu.
function(bin2dec_deb platform out)
	bin2dec_architecture(DEB ${BIN2DEC_${platform}_PROCESSOR} architecture)
	set(file bin2dec_${PROJECT_VERSION}_${architecture}.deb)
	set(artifact ${BIN2DEC_DIST_DIR}/${file})
	bin2dec_cpack_artifact(DEB ${platform} ${file})
	bin2dec_test_program(${file} usr/bin/bin2dec ${platform})
	add_test(NAME dist.${file}.holds COMMAND ${BIN2DEC_ARTIFACT_TEST} ${artifact} holds
		usr/share/man/man1/bin2dec.1.gz usr/share/man/fr/man1/bin2dec.1.gz)
	add_test(NAME dist.${file}.depends COMMAND ${BIN2DEC_ARTIFACT_TEST} ${artifact} depends)
	add_test(NAME lintian.${file} COMMAND lintian --fail-on error,warning --display-info ${artifact})
	if(platform STREQUAL BIN2DEC_THIS_PLATFORM)
		add_test(NAME desktop.${platform} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/desktop_test.sh ${artifact})
	endif()
	set(${out} ${file} PARENT_SCOPE)
endfunction()
