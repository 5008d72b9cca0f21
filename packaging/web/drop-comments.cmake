cmake_minimum_required(VERSION 3.25)
# Run by the page's command (cmake/artifacts/page.cmake) on FILES (between
# commas): drops what is there for the page's developers, which every
# visitor would otherwise download: each comment of an HTML page or a
# stylesheet, and each line of a script that is only a comment.  The
# page's sources keep them.
string(REPLACE "," ";" FILES "${FILES}")

# CONTENT without the comments that open with OPENING and close with
# CLOSING, each with the end of its last line where nothing follows it
# there, into VAR.
function(drop_between content opening closing var)
	set(kept "")
	string(FIND "${content}" "${opening}" start)
	while(NOT start EQUAL -1)
		string(SUBSTRING "${content}" 0 ${start} before)
		string(APPEND kept "${before}")
		string(SUBSTRING "${content}" ${start} -1 content)
		string(FIND "${content}" "${closing}" end)
		if(end EQUAL -1)
			message(FATAL_ERROR "${file}: a comment that does not end")
		endif()
		string(LENGTH "${closing}" length)
		math(EXPR end "${end} + ${length}")
		string(SUBSTRING "${content}" ${end} -1 content)
		if(kept MATCHES "(^|\n)([ \t]*)$")
			string(LENGTH "${kept}" all)
			string(LENGTH "${CMAKE_MATCH_2}" indent)
			math(EXPR all "${all} - ${indent}")
			string(SUBSTRING "${kept}" 0 ${all} kept)
			string(REGEX REPLACE "^[ \t]*\n" "" content "${content}")
		endif()
		string(FIND "${content}" "${opening}" start)
	endwhile()
	set(${var} "${kept}${content}" PARENT_SCOPE)
endfunction()

foreach(file IN LISTS FILES)
	file(READ ${file} content)
	if(file MATCHES "\\.html$")
		drop_between("${content}" "<!--" "-->" content)
	elseif(file MATCHES "\\.css$")
		drop_between("${content}" "/*" "*/" content)
	else()
		string(REGEX REPLACE "(^|\n)[ \t]*//[^\n]*" "" content "${content}")
		string(REGEX REPLACE "^\n" "" content "${content}")
	endif()
	file(WRITE ${file} "${content}")
endforeach()
