# source: the sources of the release, for every other system and for
# distributions: one folder bin2dec-<version>/ in a tar.gz, holding exactly
# the files of the release's commit (from a git checkout, what `git
# archive` gives; elsewhere, as from an unpacked source release, every file
# of the source tree but the folders .gitignore names), with owners and
# times fixed as in the other archives.  Checked for its names, and built
# and tested from a fresh folder with no git (tests/source_test.sh).
function(bin2dec_source_file platform out)
	set(${out} bin2dec-${PROJECT_VERSION}.tar.gz PARENT_SCOPE)
endfunction()

# Whether the sources are a git checkout, and git to read them.
function(bin2dec_source_dist platform file)
	find_package(Git QUIET)
	set(git)
	if(GIT_FOUND)
		execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
			WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
			OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
			RESULT_VARIABLE failed ERROR_QUIET)
		if(NOT failed AND top STREQUAL PROJECT_SOURCE_DIR)
			set(git ${GIT_EXECUTABLE})
		endif()
	endif()
	bin2dec_dist_setting(BIN2DEC_SOURCE_GIT "${git}")
endfunction()

# The release's files, relative to the top of the sources, into VAR.
function(bin2dec_source_files var)
	if(BIN2DEC_SOURCE_GIT)
		bin2dec_output(files ${BIN2DEC_SOURCE_GIT} -C ${PROJECT_SOURCE_DIR} ls-tree -r --name-only HEAD)
		string(REPLACE "\n" ";" files "${files}")
	else()
		file(GLOB_RECURSE files RELATIVE ${PROJECT_SOURCE_DIR} LIST_DIRECTORIES false
			${PROJECT_SOURCE_DIR}/*)
		list(FILTER files EXCLUDE REGEX "^\\.git/")
		file(STRINGS ${PROJECT_SOURCE_DIR}/.gitignore ignored REGEX "^/[^/]+/$")
		foreach(folder IN LISTS ignored)
			string(REGEX REPLACE "^/(.*)/$" "\\\\1" folder ${folder})
			list(FILTER files EXCLUDE REGEX "^${folder}/")
		endforeach()
	endif()
	list(SORT files)
	set(${var} ${files} PARENT_SCOPE)
endfunction()

# Files 644, folders 755, and 755 for the programs.
function(bin2dec_source_make)
	string(REGEX REPLACE "\\.tar\\.gz$" "" folder_name ${BIN2DEC_ARTIFACT})
	set(work ${BIN2DEC_DIST_WORK}/source)
	set(folder ${work}/${folder_name})
	file(REMOVE_RECURSE ${work})
	file(MAKE_DIRECTORY ${folder})
	if(BIN2DEC_SOURCE_GIT)
		execute_process(COMMAND ${BIN2DEC_SOURCE_GIT} -C ${PROJECT_SOURCE_DIR} archive --format=tar HEAD
			COMMAND tar -xf - -C ${folder}
			RESULT_VARIABLE failed)
		if(failed)
			bin2dec_fail("git archive failed")
		endif()
	else()
		bin2dec_source_files(files)
		foreach(path IN LISTS files)
			cmake_path(GET path PARENT_PATH parent)
			file(COPY ${PROJECT_SOURCE_DIR}/${path} DESTINATION ${folder}/${parent})
		endforeach()
	endif()
	bin2dec_run(sh -c "find \"$0\" -type d -exec chmod 755 {} + &&
		find \"$0\" -type f -perm -100 -exec chmod 755 {} + &&
		find \"$0\" -type f ! -perm -100 -exec chmod 644 {} +" ${folder})
	bin2dec_tar_gz(${work} ${folder_name} ${BIN2DEC_DIST_DIR}/${BIN2DEC_ARTIFACT})
endfunction()

# Exactly the release's files, in one folder, owned by 0/0.
function(bin2dec_source_check)
	set(artifact ${BIN2DEC_DIST_DIR}/${BIN2DEC_ARTIFACT})
	string(REGEX REPLACE "\\.tar\\.gz$" "" folder ${BIN2DEC_ARTIFACT})
	bin2dec_output(names tar tzf ${artifact} --no-recursion)
	string(REPLACE "\n" ";" names "${names}")
	list(FILTER names EXCLUDE REGEX "/$")
	bin2dec_source_files(files)
	list(TRANSFORM files PREPEND ${folder}/)
	if(NOT names STREQUAL files)
		list(REMOVE_ITEM names ${files})
		bin2dec_fail("it does not hold the release's files; more: ${names}")
	endif()
	bin2dec_check_tar_owners(${artifact})
endfunction()

# Built and tested from the tarball as someone without git would.
function(bin2dec_source_tests platform file)
	add_test(NAME source COMMAND sh ${PROJECT_SOURCE_DIR}/tests/source_test.sh ${BIN2DEC_DIST_DIR}/${file})
endfunction()
