cmake_minimum_required(VERSION 3.25)
# Run by the page's command (cmake/artifacts/page.cmake) on FOLDER, which
# holds the page's files under their plain names: puts the page's texts,
# from the catalogue TEXTS (web/texts.json), where index.html and
# manifest.webmanifest name them, {{name}}, and writes those of plain
# text for the page's scripts into SCRIPT, window.bin2decPage.texts, which
# page.js begins with.  The page's tests read the same catalogue.
#
# A text whose name ends in Html is markup, and may name other texts; any
# other is plain text, escaped for where it goes.  A name that the
# catalogue lacks fails the build, named.
file(READ ${TEXTS} catalogue)
string(JSON count LENGTH "${catalogue}")
math(EXPR last "${count} - 1")

function(fill file escape)
	file(READ ${FOLDER}/${file} content)
	# Twice: a text of markup may name others.
	foreach(pass 1 2)
		foreach(index RANGE ${last})
			string(JSON name MEMBER "${catalogue}" ${index})
			string(JSON text GET "${catalogue}" ${name})
			if(escape STREQUAL "html" AND NOT name MATCHES "Html$")
				string(REPLACE "&" "&amp;" text "${text}")
				string(REPLACE "<" "&lt;" text "${text}")
				string(REPLACE ">" "&gt;" text "${text}")
				string(REPLACE "\"" "&quot;" text "${text}")
			elseif(escape STREQUAL "json")
				string(REPLACE "\\" "\\\\" text "${text}")
				string(REPLACE "\"" "\\\"" text "${text}")
			endif()
			string(REPLACE "{{${name}}}" "${text}" content "${content}")
		endforeach()
	endforeach()
	if(content MATCHES "{{([^}]*)}}")
		message(FATAL_ERROR "${file} names the text ${CMAKE_MATCH_1}, which ${TEXTS} lacks")
	endif()
	file(WRITE ${FOLDER}/${file} "${mark}${content}")
endfunction()

# index.html begins with a byte order mark, which a browser believes
# before the charset a host's header may give (iso-8859-1, say), and so do
# the scripts, which are read in the page's encoding.
string(ASCII 239 187 191 mark)
fill(index.html html)
set(mark "")
fill(manifest.webmanifest json)
# The scripts show plain text only.  CMake writes the JSON it edits with
# every character past ASCII as an escape, so that no charset a host gives
# can change these texts.
set(plain "${catalogue}")
foreach(index RANGE ${last})
	string(JSON name MEMBER "${catalogue}" ${index})
	if(name MATCHES "Html$")
		string(JSON plain REMOVE "${plain}" ${name})
	endif()
endforeach()
file(WRITE ${SCRIPT} "window.bin2decPage = window.bin2decPage || {};\nwindow.bin2decPage.texts = ${plain};\n")
