# The version is project(... VERSION ...); everything else that shows it
# takes it from there.  The copyright holder and year are the LICENSE's,
# and the release date and time are the top entry's of the changelog: each
# is written in one place only.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyright_line REGEX "^Copyright \\(c\\) " LIMIT_COUNT 1)
if(NOT copyright_line MATCHES "^Copyright \\(c\\) ([0-9]+) (.+)$")
	message(FATAL_ERROR "LICENSE has no line 'Copyright (c) YEAR HOLDER'")
endif()
set(BIN2DEC_COPYRIGHT_YEAR ${CMAKE_MATCH_1})
set(BIN2DEC_VENDOR "${CMAKE_MATCH_2}")
set(BIN2DEC_COPYRIGHT "Copyright (c) ${BIN2DEC_COPYRIGHT_YEAR} ${BIN2DEC_VENDOR}")

set(BIN2DEC_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
file(STRINGS ${BIN2DEC_CHANGELOG} trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT trailer MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])$")
	message(FATAL_ERROR "The changelog's first entry has no date: '${trailer}'")
endif()
set(day ${CMAKE_MATCH_1})
set(month_name ${CMAKE_MATCH_2})
set(year ${CMAKE_MATCH_3})
math(EXPR offset "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
math(EXPR seconds "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6} - ${offset}")
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND month_names ${month_name} month)
math(EXPR month "${month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" padded_month ${month})
string(REGEX REPLACE "^([0-9])$" "0\\1" padded_day ${day})
set(BIN2DEC_RELEASE_DATE ${year}-${padded_month}-${padded_day})

# The release's time in seconds since 1970, as Debian's tools take it for
# SOURCE_DATE_EPOCH: days counted from a year that begins in March, so that
# the leap day comes last.
if(month LESS_EQUAL 2)
	math(EXPR year "${year} - 1")
	math(EXPR month "${month} + 9")
else()
	math(EXPR month "${month} - 3")
endif()
math(EXPR days "${year} * 365 + ${year} / 4 - ${year} / 100 + ${year} / 400 + (153 * ${month} + 2) / 5 + ${day} - 1 - 719468")
math(EXPR BIN2DEC_RELEASE_EPOCH "${days} * 86400 + ${seconds}")
