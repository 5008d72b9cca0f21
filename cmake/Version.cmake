# The version is project(... VERSION ...); everything else that shows it
# takes it from there.  The copyright holder and year are the LICENSE's,
# and the release date is the top entry's of the changelog: each is
# written in one place only.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyright_line REGEX "^Copyright \\(c\\) " LIMIT_COUNT 1)
if(NOT copyright_line MATCHES "^Copyright \\(c\\) ([0-9]+) (.+)$")
	message(FATAL_ERROR "LICENSE has no line 'Copyright (c) YEAR HOLDER'")
endif()
set(BIN2DEC_COPYRIGHT_YEAR ${CMAKE_MATCH_1})
set(BIN2DEC_VENDOR "${CMAKE_MATCH_2}")
set(BIN2DEC_COPYRIGHT "Copyright (c) ${BIN2DEC_COPYRIGHT_YEAR} ${BIN2DEC_VENDOR}")

set(BIN2DEC_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
file(STRINGS ${BIN2DEC_CHANGELOG} trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT trailer MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
	message(FATAL_ERROR "The changelog's first entry has no date: '${trailer}'")
endif()
set(day ${CMAKE_MATCH_1})
set(month_name ${CMAKE_MATCH_2})
set(year ${CMAKE_MATCH_3})
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(month_numbers 01 02 03 04 05 06 07 08 09 10 11 12)
list(FIND month_names ${month_name} index)
list(GET month_numbers ${index} month)
string(REGEX REPLACE "^([0-9])$" "0\\1" day ${day})
set(BIN2DEC_RELEASE_DATE ${year}-${month}-${day})
