cmake_minimum_required(VERSION 3.25)
# A test: a translation falls behind its English, and the check the
# configure makes (cmake/Translate.cmake) names what it left behind.  The
# English of MASTER, a text in po4a's FORMAT, is changed in a copy: one
# paragraph reworded, one added at the end; the catalogue of LANGUAGE beside MASTER
# must then leave exactly those two untranslated, where as it stands it
# leaves nothing.  For FORMAT gettext, MASTER is a menu entry, whose
# comment is reworded, and OTHERS the metainfo its catalogue translates
# too, to which a paragraph is added.  Run in a folder of its own.
include(${SOURCE}/cmake/Translate.cmake)
bin2dec_catalogue(${MASTER} ${LANGUAGE} po)
string(REPLACE "," ";" others "${OTHERS}")

bin2dec_untranslated(${FORMAT} ${MASTER} ${po} left ${others})
if(left)
	message(FATAL_ERROR "${po} is behind ${MASTER} as it stands:\n${left}")
endif()

cmake_path(GET MASTER FILENAME name)
set(changed ${CMAKE_CURRENT_BINARY_DIR}/${name})
set(changed_others)
if(FORMAT STREQUAL "gettext")
	# The menu entry with its comment reworded, the metainfo with one
	# paragraph more.
	file(READ ${MASTER} entry)
	string(REGEX REPLACE "\nComment=" "\nComment=Reworded " entry "${entry}")
	file(WRITE ${changed} "${entry}")
	list(GET others 0 metainfo)
	file(READ ${metainfo} text)
	string(REPLACE "</description>" "<p>A paragraph added at the end.</p>\n  </description>" text "${text}")
	cmake_path(GET metainfo FILENAME metainfo_name)
	set(changed_others ${CMAKE_CURRENT_BINARY_DIR}/${metainfo_name})
	file(WRITE ${changed_others} "${text}")
else()
	# The text with its last line that begins with a capital letter (a
	# line of prose, not a request or an example) reworded, and one
	# paragraph more.
	file(STRINGS ${MASTER} lines REGEX "^[A-Z]")
	list(POP_BACK lines last)
	file(READ ${MASTER} english)
	string(FIND "${english}" "\n${last}\n" at REVERSE)
	string(REPLACE ";" "\\;" last "${last}")
	string(SUBSTRING "${english}" 0 ${at} before)
	math(EXPR at "${at} + 1")
	string(SUBSTRING "${english}" ${at} -1 after)
	string(REPLACE "${last}" "Reworded ${last}" after "${after}")
	if(FORMAT STREQUAL "man")
		string(APPEND after ".PP\nA paragraph added at the end.\n")
	else()
		string(APPEND after "\nA paragraph added at the end.\n")
	endif()
	file(WRITE ${changed} "${before}\n${after}")
endif()

bin2dec_untranslated(${FORMAT} ${changed} ${po} left ${changed_others})
foreach(piece IN ITEMS "Reworded " "A paragraph added at the end.")
	string(FIND "${left}" "${piece}" found)
	if(found EQUAL -1)
		message(FATAL_ERROR "The check does not name '${piece}' of a changed ${name}; it names:\n${left}")
	endif()
endforeach()
string(REGEX MATCHALL "\nmsgid " entries "\n${left}")
list(LENGTH entries count)
if(NOT count EQUAL 2)
	message(FATAL_ERROR "The check names ${count} entries of a ${name} changed in two:\n${left}")
endif()
message(STATUS "${po}: up to date; the two entries of a changed ${name} named:\n${left}")
