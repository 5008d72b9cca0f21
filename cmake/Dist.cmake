# The release: every artifact a user downloads, for this platform and each
# cross-built one, as their rows list them, made in BIN2DEC_DIST_DIR by the
# `dist` target (make-dist.cmake) and checked by the tests.  What each kind
# of artifact is called, how it is made and how it is checked is its
# module's (see Artifacts.cmake).  The same commit gives the same bytes
# wherever and whenever it is built: every timestamp is SOURCE_DATE_EPOCH,
# unless the caller sets it the time of the changelog's top entry, as
# Debian's tools take it (Version.cmake), so that no git is needed.
set(BIN2DEC_DIST_DIR ${CMAKE_BINARY_DIR}/dist CACHE PATH "Where the dist target puts the release")
set(BIN2DEC_DIST_WORK ${CMAKE_BINARY_DIR}/dist-work)
set(BIN2DEC_CHECK_WORK ${CMAKE_BINARY_DIR}/dist-check)

if(DEFINED ENV{SOURCE_DATE_EPOCH})
	set(BIN2DEC_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
	set(BIN2DEC_SOURCE_DATE_EPOCH ${BIN2DEC_RELEASE_EPOCH})
endif()
if(NOT BIN2DEC_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
	message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a number of seconds, not '${BIN2DEC_SOURCE_DATE_EPOCH}'")
endif()

include(cmake/Artifacts.cmake)
# The artifacts of no one platform, given to their kind as platform `any`:
# the sources.
set(BIN2DEC_any_ARTIFACTS source)
# One record per artifact (see Artifacts.cmake), in BIN2DEC_RECORDS; the
# file of each kind of a platform in BIN2DEC_<platform>_<kind>_FILE.
set(BIN2DEC_RECORDS)
set(BIN2DEC_DIST_SETTINGS)
set(BIN2DEC_DIST_DEPENDS)
foreach(platform IN LISTS BIN2DEC_THIS_PLATFORM BIN2DEC_CROSS_PLATFORMS ITEMS any)
	list(APPEND BIN2DEC_DIST_DEPENDS ${BIN2DEC_${platform}_TARGETS})
	foreach(kind IN LISTS BIN2DEC_${platform}_ARTIFACTS)
		bin2dec_artifact_kind(${kind})
		cmake_language(CALL bin2dec_${kind}_file ${platform} file)
		bin2dec_artifact_hook(${kind} dist ${platform} ${file})
		set(BIN2DEC_${platform}_${kind}_FILE ${file})
		set(packed "")
		bin2dec_artifact_hook(${kind} packed_program ${platform} ${file} packed)
		set(record ${CMAKE_BINARY_DIR}/dist-records/${file}.cmake)
		bin2dec_write_record(${record} ${kind} ${platform} ${file} "${packed}")
		list(APPEND BIN2DEC_RECORDS ${record})
	endforeach()
endforeach()

# What the scripts that make and check the release know of this build
# beside each artifact's record: the project's version and sources, where
# the release is made, its time, and what the kinds made ready for them.
list(REMOVE_DUPLICATES BIN2DEC_DIST_SETTINGS)
set(BIN2DEC_DIST_CONFIG ${CMAKE_BINARY_DIR}/dist-config.cmake)
set(config "")
foreach(variable PROJECT_VERSION PROJECT_SOURCE_DIR BIN2DEC_DIST_DIR BIN2DEC_DIST_WORK BIN2DEC_CHECK_WORK
		BIN2DEC_SOURCE_DATE_EPOCH BIN2DEC_COPYRIGHT BIN2DEC_RECORDS ${BIN2DEC_DIST_SETTINGS})
	string(APPEND config "set(${variable} [==[${${variable}}]==])\n")
endforeach()
file(WRITE ${BIN2DEC_DIST_CONFIG} "${config}")

add_custom_target(dist
	COMMAND ${CMAKE_COMMAND} -DCONFIG=${BIN2DEC_DIST_CONFIG} -P ${PROJECT_SOURCE_DIR}/cmake/make-dist.cmake
	COMMENT "Making the release in ${BIN2DEC_DIST_DIR}"
	VERBATIM)
add_dependencies(dist ${BIN2DEC_DIST_DEPENDS})
