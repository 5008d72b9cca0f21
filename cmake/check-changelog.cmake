# A test: the top entry of CHANGELOG is for VERSION.
file(STRINGS ${CHANGELOG} top LIMIT_COUNT 1)
if(NOT top MATCHES "^bin2dec \\(([^)]+)\\)")
	message(FATAL_ERROR "${CHANGELOG}: the first line is not an entry: ${top}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
	message(FATAL_ERROR "${CHANGELOG}: the top entry is ${CMAKE_MATCH_1}, the project is ${VERSION}")
endif()
message(STATUS "${CHANGELOG}: ${VERSION}")
