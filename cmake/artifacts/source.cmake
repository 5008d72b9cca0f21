# source: the sources of the release, for every other system and for
# distributions: one folder bin2dec-<version>/ in a tar.gz, holding exactly
# the files of the release's commit (packaging/source.sh).  Made anew on
# every build, as the commit can change without this build knowing.  Tested
# by building it and running its tests from a fresh folder with no git
# (tests/source_test.sh); and as a Debian packager builds it, through
# debhelper with a debian/ of the test's own, once plainly (its program
# then runs the dialogue and error tables) and once with the tests on
# (tests/debian_test.sh).
function(bin2dec_source platform out)
	set(file bin2dec-${PROJECT_VERSION}.tar.gz)
	add_custom_command(OUTPUT ${BIN2DEC_DIST_DIR}/${file}
		COMMAND sh ${PROJECT_SOURCE_DIR}/packaging/source.sh ${PROJECT_SOURCE_DIR} ${BIN2DEC_DIST_DIR}/${file}
			${BIN2DEC_SOURCE_DATE_EPOCH}
		DEPENDS ${PROJECT_SOURCE_DIR}/packaging/source.sh ${PROJECT_SOURCE_DIR}/packaging/archive.sh ${BIN2DEC_ANEW}
		COMMENT "Making ${file}"
		VERBATIM)
	add_test(NAME source COMMAND sh ${PROJECT_SOURCE_DIR}/tests/source_test.sh ${BIN2DEC_DIST_DIR}/${file})
	foreach(variant plain testing)
		add_test(NAME source.debian.${variant} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/debian_test.sh
			${BIN2DEC_DIST_DIR}/${file} ${BIN2DEC_RELEASE_WORK}/debian-${variant} ${variant})
	endforeach()
	set_tests_properties(source.debian.plain PROPERTIES FIXTURES_SETUP source.debian)
	if(BIN2DEC_NATIVE_TESTS)
		add_test(NAME source.debian.tables COMMAND bin2dec_tests --gtest_filter=Input/Dialogue.*:Io/IoError.*)
		set_tests_properties(source.debian.tables PROPERTIES
			ENVIRONMENT BIN2DEC_TESTED_PROGRAM=${BIN2DEC_RELEASE_WORK}/debian-plain/unpacked/usr/bin/bin2dec
			FIXTURES_REQUIRED source.debian)
	endif()
	set(${out} ${file} PARENT_SCOPE)
endfunction()
