# source: the sources of the release, for every other system and for
# distributions: one folder bin2dec-<version>/ in a tar.gz, holding exactly
# the files of the release's commit (packaging/source.sh).  Made again when
# the commit changes: git writes its log of HEAD then; or, outside a git
# checkout (an unpacked source release), when any file does.  Tested
# by building it and running its tests from a fresh folder with no git
# (tests/source_test.sh); and as a Debian packager builds it, through
# debhelper with a debian/ of the test's own, once plainly (its program
# then runs the dialogue and error tables) and once with the tests on
# (tests/debian_test.sh).
function(bin2dec_source platform out)
	bin2dec_artifact_name(source ${platform} file)
	find_package(Git QUIET)
	set(sources)
	if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
		execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
			WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE git OUTPUT_STRIP_TRAILING_WHITESPACE)
		foreach(written HEAD logs/HEAD)
			if(EXISTS ${git}/${written})
				list(APPEND sources ${git}/${written})
			endif()
		endforeach()
	else()
		file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/*)
		list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/(build|dist)/|/node_modules/")
	endif()
	add_custom_command(OUTPUT ${BIN2DEC_DIST_DIR}/${file}
		COMMAND sh ${PROJECT_SOURCE_DIR}/packaging/source.sh ${PROJECT_SOURCE_DIR} ${BIN2DEC_DIST_DIR}/${file}
			${BIN2DEC_SOURCE_DATE_EPOCH}
		DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/packaging/source.sh ${PROJECT_SOURCE_DIR}/packaging/archive.sh
		COMMENT "Making ${file}"
		VERBATIM)
	add_test(NAME source COMMAND sh ${PROJECT_SOURCE_DIR}/tests/source_test.sh ${BIN2DEC_DIST_DIR}/${file})
	foreach(variant plain testing)
		add_test(NAME source.debian.${variant} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/debian_test.sh
			${BIN2DEC_DIST_DIR}/${file} ${BIN2DEC_RELEASE_WORK}/debian-${variant} ${variant})
	endforeach()
	set_tests_properties(source.debian.plain PROPERTIES FIXTURES_SETUP source.debian)
	bin2dec_test_tables(source.debian - ${BIN2DEC_RELEASE_WORK}/debian-plain/unpacked/usr/bin/bin2dec source.debian
		dialogue io_error)
	set(${out} ${file} PARENT_SCOPE)
endfunction()
