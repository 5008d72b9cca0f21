cmake_minimum_required(VERSION 3.25)
# Run by the `dist` target (see Dist.cmake): makes DIST anew with every
# artifact MANIFEST lists, and SHA256SUMS.
file(REMOVE_RECURSE ${DIST} ${WORK})
file(MAKE_DIRECTORY ${DIST} ${WORK})
set(ENV{SOURCE_DATE_EPOCH} ${SOURCE_DATE_EPOCH})

# cpack gives the folders it makes, and the members of its packages, the
# modes the umask leaves: make that the same for everyone.
function(run_cpack generator config output)
	execute_process(
		COMMAND sh -c "umask 022 && exec \"$0\" \"$@\""
			${CPACK} -G ${generator} --config ${config} -B ${output}
		OUTPUT_QUIET
		COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# Same names, modes, times and order in every build; zip -X leaves out the
# owner and the extra time fields, and zip's local time is UTC.
function(make_zip file files)
	if(NOT ZIP)
		message(FATAL_ERROR "zip is needed for ${file}")
	endif()
	string(REGEX REPLACE "\\.zip$" "" folder_name ${file})
	set(folder ${WORK}/zip/${folder_name})
	file(COPY ${files} DESTINATION ${folder})
	set(entries)
	foreach(path IN LISTS files)
		cmake_path(GET path FILENAME name)
		list(APPEND entries ${folder_name}/${name})
	endforeach()
	list(SORT entries)
	file(CHMOD_RECURSE ${folder} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
	execute_process(
		COMMAND touch -d @${SOURCE_DATE_EPOCH} ${folder} ${entries}
		WORKING_DIRECTORY ${WORK}/zip
		COMMAND_ERROR_IS_FATAL ANY)
	execute_process(
		COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${ZIP} -X -D -q ${DIST}/${file} ${entries}
		WORKING_DIRECTORY ${WORK}/zip
		COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# A folder of FILES in a tar.gz: owner 0/0, names sorted, every time
# SOURCE_DATE_EPOCH, no name or time in the gzip header.
function(make_tarball file files)
	string(REGEX REPLACE "\\.tar\\.gz$" "" folder_name ${file})
	set(folder ${WORK}/tar/${folder_name})
	file(COPY ${files} DESTINATION ${folder})
	file(CHMOD_RECURSE ${folder} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
		DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
	file(CHMOD ${folder}/bin2dec PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
	execute_process(
		COMMAND sh -c "tar --sort=name --owner=0 --group=0 --numeric-owner --format=gnu --mtime=@$0 -cf - \"$1\" | gzip -9n > \"$2\""
			${SOURCE_DATE_EPOCH} ${folder_name} ${DIST}/${file}
		WORKING_DIRECTORY ${WORK}/tar
		COMMAND_ERROR_IS_FATAL ANY)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/Manifest.cmake)
file(STRINGS ${MANIFEST} rows)
foreach(row IN LISTS rows)
	bin2dec_read_manifest_row("${row}")
	string(REPLACE "|" ";" detail "${row_detail}")
	if(row_kind STREQUAL "deb")
		run_cpack(DEB ${row_build}/CPackConfig.cmake ${WORK}/deb-${row_platform})
		file(COPY ${WORK}/deb-${row_platform}/${row_file} DESTINATION ${DIST})
	elseif(row_kind STREQUAL "rpm")
		run_cpack(RPM ${row_build}/CPackConfig.cmake ${WORK}/rpm-${row_platform})
		file(COPY ${WORK}/rpm-${row_platform}/${row_file} DESTINATION ${DIST})
	elseif(row_kind STREQUAL "tarball")
		make_tarball(${row_file} "${detail}")
	elseif(row_kind STREQUAL "installer")
		if(NOT MAKENSIS)
			message(FATAL_ERROR "makensis (nsis) is needed for ${row_file}")
		endif()
		execute_process(COMMAND ${MAKENSIS} -V2 -NOCD ${detail} COMMAND_ERROR_IS_FATAL ANY)
	elseif(row_kind STREQUAL "zip")
		make_zip(${row_file} "${detail}")
	endif()
	if(NOT EXISTS ${DIST}/${row_file})
		message(FATAL_ERROR "${row_file} was not made")
	endif()
endforeach()

file(GLOB artifacts RELATIVE ${DIST} ${DIST}/*)
list(SORT artifacts)
set(sums "")
foreach(artifact IN LISTS artifacts)
	file(SHA256 ${DIST}/${artifact} sum)
	string(APPEND sums "${sum}  ${artifact}\n")
endforeach()
file(WRITE ${DIST}/SHA256SUMS "${sums}")
