cmake_minimum_required(VERSION 3.25)
# Run by the `dist` target (see Dist.cmake), with CONFIG its dist-config:
# makes BIN2DEC_DIST_DIR anew with every artifact of the release, each by
# its kind's module from its record, and SHA256SUMS.
include(${CONFIG})
include(${PROJECT_SOURCE_DIR}/cmake/Artifacts.cmake)
file(REMOVE_RECURSE ${BIN2DEC_DIST_DIR} ${BIN2DEC_DIST_WORK})
file(MAKE_DIRECTORY ${BIN2DEC_DIST_DIR} ${BIN2DEC_DIST_WORK})
set(ENV{SOURCE_DATE_EPOCH} ${BIN2DEC_SOURCE_DATE_EPOCH})

foreach(record IN LISTS BIN2DEC_RECORDS)
	include(${record})
	bin2dec_artifact_kind(${BIN2DEC_ARTIFACT_KIND})
	cmake_language(CALL bin2dec_${BIN2DEC_ARTIFACT_KIND}_make)
	if(NOT EXISTS ${BIN2DEC_DIST_DIR}/${BIN2DEC_ARTIFACT})
		bin2dec_fail("was not made")
	endif()
endforeach()

file(GLOB artifacts RELATIVE ${BIN2DEC_DIST_DIR} ${BIN2DEC_DIST_DIR}/*)
list(SORT artifacts)
set(sums "")
foreach(artifact IN LISTS artifacts)
	file(SHA256 ${BIN2DEC_DIST_DIR}/${artifact} sum)
	string(APPEND sums "${sum}  ${artifact}\n")
endforeach()
file(WRITE ${BIN2DEC_DIST_DIR}/SHA256SUMS "${sums}")
