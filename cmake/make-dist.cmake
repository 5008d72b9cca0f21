# Run by the `dist` target (see Dist.cmake): makes DIST anew with the Debian
# packages of DEB_BUILDS, the Windows zip ZIP_NAME.zip of ZIP_FILES, and
# SHA256SUMS.  Lists come with | between their items.
string(REPLACE "|" ";" DEB_BUILDS "${DEB_BUILDS}")
string(REPLACE "|" ";" ZIP_FILES "${ZIP_FILES}")
file(REMOVE_RECURSE ${DIST} ${WORK})
file(MAKE_DIRECTORY ${DIST} ${WORK})
set(ENV{SOURCE_DATE_EPOCH} ${SOURCE_DATE_EPOCH})

# cpack gives the folders it makes, and the members of the .deb, the modes
# the umask leaves: make that the same for everyone.
foreach(build IN LISTS DEB_BUILDS)
	execute_process(
		COMMAND sh -c "umask 022 && exec \"$0\" \"$@\""
			${CPACK} -G DEB --config ${build}/CPackConfig.cmake -B ${WORK}/deb
		OUTPUT_QUIET
		COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(GLOB debs ${WORK}/deb/*.deb)
file(COPY ${debs} DESTINATION ${DIST})

if(ZIP_NAME)
	# Same names, modes, times and order in every build; zip -X leaves out
	# the owner and the extra time fields, and zip's local time is UTC.
	set(folder ${WORK}/zip/${ZIP_NAME})
	file(COPY ${ZIP_FILES} DESTINATION ${folder})
	set(entries)
	foreach(path IN LISTS ZIP_FILES)
		cmake_path(GET path FILENAME name)
		list(APPEND entries ${ZIP_NAME}/${name})
	endforeach()
	list(SORT entries)
	file(CHMOD_RECURSE ${folder} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
	execute_process(
		COMMAND touch -d @${SOURCE_DATE_EPOCH} ${folder} ${entries}
		WORKING_DIRECTORY ${WORK}/zip
		COMMAND_ERROR_IS_FATAL ANY)
	execute_process(
		COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${ZIP} -X -D -q ${DIST}/${ZIP_NAME}.zip ${entries}
		WORKING_DIRECTORY ${WORK}/zip
		COMMAND_ERROR_IS_FATAL ANY)
endif()

file(GLOB artifacts RELATIVE ${DIST} ${DIST}/*)
list(SORT artifacts)
set(sums "")
foreach(artifact IN LISTS artifacts)
	file(SHA256 ${DIST}/${artifact} sum)
	string(APPEND sums "${sum}  ${artifact}\n")
endforeach()
file(WRITE ${DIST}/SHA256SUMS "${sums}")
