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

# The files of the page, but those the build makes at its own time.
function(bin2dec_page_files platform var)
	set(program ${BIN2DEC_${platform}_PROGRAM})
	string(REGEX REPLACE "\\.js$" ".wasm" wasm ${program})
	set(xterm ${BIN2DEC_NODE_MODULES}/@xterm/xterm)
	set(${var}
		${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/web/page.js
		${xterm}/lib/xterm.js ${xterm}/css/xterm.css
		${program} ${wasm} ${PROJECT_SOURCE_DIR}/packaging/bin2dec.svg
		${PROJECT_SOURCE_DIR}/LICENSE ${BIN2DEC_PAGE_README}
		PARENT_SCOPE)
endfunction()

function(bin2dec_page_make platform file)
	bin2dec_page_files(${platform} files)
	set(made ${BIN2DEC_DIST_WORK}/page-made)
	file(REMOVE_RECURSE ${made})
	file(MAKE_DIRECTORY ${made})
	configure_file(${BIN2DEC_NODE_MODULES}/@xterm/xterm/LICENSE ${made}/LICENSE.xterm COPYONLY)
	string(REGEX REPLACE "\\.js$" ".wasm" wasm ${BIN2DEC_${platform}_PROGRAM})
	execute_process(
		COMMAND sh -c "printf 'window.bin2decWasm = \"%s\";\\n' \"$(base64 < \"$0\" | tr -d '\\n')\" > \"$1\""
			${wasm} ${made}/bin2dec.wasm.js
		RESULT_VARIABLE failed)
	if(failed)
		bin2dec_fail("cannot write bin2dec.wasm.js")
	endif()
	bin2dec_zip(${file} ${files} ${made}/LICENSE.xterm ${made}/bin2dec.wasm.js)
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
	string(REGEX REPLACE "\\.js$" ".wasm" wasm ${BIN2DEC_${platform}_PROGRAM})
	foreach(built ${BIN2DEC_${platform}_PROGRAM} ${wasm})
		cmake_path(GET built FILENAME name)
		execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${page}/${name} ${built} RESULT_VARIABLE differs)
		if(differs)
			bin2dec_fail("${name} is not the program built for ${platform}")
		endif()
	endforeach()
	# The embedded copy is the same program.
	file(READ ${page}/bin2dec.wasm.js embedded)
	bin2dec_output(base64 sh -c "base64 < \"$0\" | tr -d '\\n'" ${wasm})
	if(NOT embedded STREQUAL "window.bin2decWasm = \"${base64}\";\n")
		bin2dec_fail("bin2dec.wasm.js does not hold bin2dec.wasm")
	endif()
	file(READ ${page}/index.html html)
	if(NOT html MATCHES "Content-Security-Policy" OR NOT html MATCHES "<html lang=\"fr\">")
		bin2dec_fail("index.html has no Content-Security-Policy, or is not in French")
	endif()
	bin2dec_converts_right(${BIN2DEC_${platform}_LAUNCHER} ${page}/bin2dec.js)
endfunction()

# The page as it is downloaded, unzipped by a test that every other test of
# the platform needs: in each browser, opened from the file and over HTTP;
# and the platform's tables on its program.
function(bin2dec_page_tests platform file)
	string(REGEX REPLACE "\\.zip$" "" folder ${file})
	set(unzipped ${CMAKE_CURRENT_BINARY_DIR}/unzipped-${platform})
	file(MAKE_DIRECTORY ${unzipped})
	add_test(NAME ${platform}.unzip COMMAND ${CMAKE_COMMAND} -E tar xf ${BIN2DEC_DIST_DIR}/${file}
		WORKING_DIRECTORY ${unzipped})
	set_tests_properties(${platform}.unzip PROPERTIES FIXTURES_SETUP ${platform})
	cmake_path(GET BIN2DEC_${platform}_PROGRAM FILENAME program)
	set(BIN2DEC_${platform}_DOWNLOADED_PROGRAM ${unzipped}/${folder}/${program} PARENT_SCOPE)
	foreach(browser chromium firefox)
		find_program(browser_${browser} NAMES ${browser} ${browser}-esr)
		if(NOT browser_${browser})
			message(FATAL_ERROR "${browser} (Debian: ${browser}, or ${browser}-esr) is needed to test ${file}")
		endif()
		foreach(opened file http)
			set(test page.${browser}.${opened})
			add_test(NAME ${test} COMMAND node ${PROJECT_SOURCE_DIR}/tests/page_test.js
				${browser_${browser}} ${opened} ${unzipped}/${folder})
			set_tests_properties(${test} PROPERTIES
				FIXTURES_REQUIRED ${platform}
				ENVIRONMENT NODE_PATH=${BIN2DEC_NODE_MODULES})
		endforeach()
	endforeach()
endfunction()
