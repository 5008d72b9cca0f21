# page: the program for the web host on a page with a terminal: index.html
# and page.js (web/), the terminal (xterm.js and its css, from npm, pinned
# by web/package-lock.json), the program (bin2dec.js, bin2dec.wasm, and the
# same bytes in bin2dec.wasm.js for a page opened from a file), the icon,
# a README and the licences, in one folder of a zip, to open as it is or
# to put on any web server.  Checked unpacked, and in Chromium and Firefox,
# from file:// and over HTTP (tests/page_test.js); the platform's tables
# run on the program taken out of it.
include(${CMAKE_CURRENT_LIST_DIR}/zip.cmake)

function(bin2dec_page_file platform out)
	set(${out} bin2dec-${PROJECT_VERSION}-${platform}.zip PARENT_SCOPE)
endfunction()

# The npm packages, installed as the lock file has them in the build's
# BIN2DEC_NODE_MODULES, and the README.
function(bin2dec_page_dist platform file)
	bin2dec_needs_program(NPM npm npm ${file})
	bin2dec_needs_program(ZIP zip zip ${file})
	set(npm ${CMAKE_BINARY_DIR}/npm)
	configure_file(${PROJECT_SOURCE_DIR}/web/package.json ${npm}/package.json COPYONLY)
	configure_file(${PROJECT_SOURCE_DIR}/web/package-lock.json ${npm}/package-lock.json COPYONLY)
	set(installed ${npm}/node_modules/.package-lock.json)
	add_custom_command(OUTPUT ${installed}
		COMMAND ${NPM} ci --ignore-scripts --no-audit --no-fund --loglevel=error
		WORKING_DIRECTORY ${npm}
		DEPENDS ${npm}/package.json ${npm}/package-lock.json
		COMMENT "npm ci: the page's terminal and the browser driver"
		VERBATIM)
	add_custom_target(bin2dec_npm DEPENDS ${installed})
	set(BIN2DEC_DIST_DEPENDS ${BIN2DEC_DIST_DEPENDS} bin2dec_npm PARENT_SCOPE)
	set(BIN2DEC_NODE_MODULES ${npm}/node_modules PARENT_SCOPE)
	set(BIN2DEC_ZIP ${ZIP} PARENT_SCOPE)
	configure_file(${PROJECT_SOURCE_DIR}/packaging/web/README.txt.in ${CMAKE_BINARY_DIR}/page-text/README.txt @ONLY)
	set(BIN2DEC_PAGE_README ${CMAKE_BINARY_DIR}/page-text/README.txt PARENT_SCOPE)
endfunction()

# The platform's .wasm, beside its program, into VAR.
function(bin2dec_page_wasm platform var)
	string(REGEX REPLACE "\\.js$" ".wasm" wasm ${BIN2DEC_${platform}_PROGRAM})
	set(${var} ${wasm} PARENT_SCOPE)
endfunction()

# bin2dec.wasm.js, which holds WASM as base64, into VAR.
function(bin2dec_page_embedded wasm var)
	bin2dec_output(base64 sh -c "base64 < \"$0\" | tr -d '\\n'" ${wasm})
	set(${var} "window.bin2decWasm = \"${base64}\";\n" PARENT_SCOPE)
endfunction()

function(bin2dec_page_make platform file)
	bin2dec_page_wasm(${platform} wasm)
	set(made ${BIN2DEC_DIST_WORK}/page-made)
	file(REMOVE_RECURSE ${made})
	file(MAKE_DIRECTORY ${made})
	set(xterm ${BIN2DEC_NODE_MODULES}/@xterm/xterm)
	configure_file(${xterm}/LICENSE ${made}/LICENSE.xterm COPYONLY)
	bin2dec_page_embedded(${wasm} embedded)
	file(WRITE ${made}/bin2dec.wasm.js "${embedded}")
	bin2dec_zip(${file}
		${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/web/page.js
		${xterm}/lib/xterm.js ${xterm}/css/xterm.css ${made}/LICENSE.xterm
		${BIN2DEC_${platform}_PROGRAM} ${wasm} ${made}/bin2dec.wasm.js
		${PROJECT_SOURCE_DIR}/packaging/bin2dec.svg
		${PROJECT_SOURCE_DIR}/LICENSE ${BIN2DEC_PAGE_README})
endfunction()

function(bin2dec_page_check platform file)
	set(artifact ${BIN2DEC_DIST_DIR}/${file})
	string(REGEX REPLACE "\\.zip$" "" folder ${file})
	bin2dec_output(names ${CMAKE_COMMAND} -E tar tf ${artifact})
	string(REPLACE "\n" ";" names "${names}")
	set(expected)
	foreach(name LICENSE LICENSE.xterm README.txt bin2dec.js bin2dec.svg bin2dec.wasm bin2dec.wasm.js
			index.html page.js xterm.css xterm.js)
		list(APPEND expected ${folder}/${name})
	endforeach()
	if(NOT names STREQUAL expected)
		bin2dec_fail("it holds ${names}")
	endif()
	bin2dec_check_folder(unpacked unpacked)
	execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${artifact} WORKING_DIRECTORY ${unpacked})
	set(page ${unpacked}/${folder})
	bin2dec_page_wasm(${platform} wasm)
	execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${page}/bin2dec.wasm ${wasm} RESULT_VARIABLE differs)
	if(differs)
		bin2dec_fail("bin2dec.wasm is not the one built for ${platform}")
	endif()
	# The embedded copy is the same program.
	file(READ ${page}/bin2dec.wasm.js found)
	bin2dec_page_embedded(${wasm} embedded)
	if(NOT found STREQUAL embedded)
		bin2dec_fail("bin2dec.wasm.js does not hold bin2dec.wasm")
	endif()
	file(READ ${page}/index.html html)
	if(NOT html MATCHES "Content-Security-Policy" OR NOT html MATCHES "<html lang=\"fr\">")
		bin2dec_fail("index.html has no Content-Security-Policy, or is not in French")
	endif()
	# The script is the program built, and runs with the .wasm beside it.
	bin2dec_check_program(${platform} ${page}/bin2dec.js)
endfunction()

# The page as it is downloaded, unzipped as a zip's tests unzip it: the
# platform's tables on its program, and in each browser, opened from the
# file and over HTTP.
function(bin2dec_page_tests platform file)
	bin2dec_zip_tests(${platform} ${file})
	set(program ${BIN2DEC_${platform}_DOWNLOADED_PROGRAM})
	set(BIN2DEC_${platform}_DOWNLOADED_PROGRAM ${program} PARENT_SCOPE)
	cmake_path(GET program PARENT_PATH page)
	foreach(browser chromium firefox)
		find_program(browser_${browser} NAMES ${browser} ${browser}-esr)
		if(NOT browser_${browser})
			message(FATAL_ERROR "${browser} (Debian: ${browser}, or ${browser}-esr) is needed to test ${file}")
		endif()
		foreach(opened file http)
			set(test page.${browser}.${opened})
			add_test(NAME ${test} COMMAND node ${PROJECT_SOURCE_DIR}/tests/page_test.js
				${browser_${browser}} ${opened} ${page})
			set_tests_properties(${test} PROPERTIES
				FIXTURES_REQUIRED ${platform}
				ENVIRONMENT NODE_PATH=${BIN2DEC_NODE_MODULES})
		endforeach()
	endforeach()
endfunction()
