# page: the program for the web host on a page of its own: a console of
# page text and a native text field (web/: index.html, page.css, page.js),
# the program (bin2dec.js, bin2dec.wasm, and the same bytes in
# bin2dec.wasm.js for a page opened from a file), what makes it an app that
# works offline over HTTP (manifest.webmanifest, the worker sw.js, the icon
# as SVG and as PNGs made from it), a README and the licence, in one folder
# of a zip, to open as it is or to put on any web server.  Checked
# unpacked, and in Chromium and Firefox, from file:// and over HTTP
# (tests/page_test.js), and updated to a new version over HTTP
# (tests/page_update_test.js), driven by puppeteer-core from npm, pinned by
# web/package-lock.json; the platform's tables run on the program taken
# out of it.
#
# The page's files, each named once: what its worker keeps for offline
# use, all the page runs on; then the rest of the zip (a page opened from
# its file loads bin2dec.wasm.js; the PNG icons are fetched only by an
# install, which fetches them itself).
set(BIN2DEC_PAGE_CACHED index.html page.css page.js bin2dec.js bin2dec.wasm bin2dec.svg manifest.webmanifest)
set(BIN2DEC_PAGE_ICON_SIZES 192 512)
set(BIN2DEC_PAGE_FILES ${BIN2DEC_PAGE_CACHED} bin2dec.wasm.js bin2dec-192.png bin2dec-512.png sw.js README.txt LICENSE)

function(bin2dec_page_file platform out)
	set(${out} bin2dec-${PROJECT_VERSION}-${platform}.zip PARENT_SCOPE)
endfunction()

# The browser driver of the tests, installed as the lock file has them in
# the build's BIN2DEC_NODE_MODULES; the README, which carries the version.
function(bin2dec_page_dist platform file)
	bin2dec_needs_program(NPM npm npm ${file})
	bin2dec_needs_program(ZIP zip zip ${file})
	bin2dec_needs_program(RSVG_CONVERT rsvg-convert librsvg2-bin ${file})
	set(npm ${CMAKE_BINARY_DIR}/npm)
	configure_file(${PROJECT_SOURCE_DIR}/web/package.json ${npm}/package.json COPYONLY)
	configure_file(${PROJECT_SOURCE_DIR}/web/package-lock.json ${npm}/package-lock.json COPYONLY)
	set(installed ${npm}/node_modules/.package-lock.json)
	add_custom_command(OUTPUT ${installed}
		COMMAND ${NPM} ci --ignore-scripts --no-audit --no-fund --loglevel=error
		WORKING_DIRECTORY ${npm}
		DEPENDS ${npm}/package.json ${npm}/package-lock.json
		COMMENT "npm ci: the browser driver of the page's tests"
		VERBATIM)
	add_custom_target(bin2dec_npm DEPENDS ${installed})
	set(BIN2DEC_DIST_DEPENDS ${BIN2DEC_DIST_DEPENDS} bin2dec_npm PARENT_SCOPE)
	set(BIN2DEC_NODE_MODULES ${npm}/node_modules PARENT_SCOPE)
	bin2dec_dist_setting(BIN2DEC_ZIP ${ZIP})
	bin2dec_dist_setting(BIN2DEC_RSVG_CONVERT ${RSVG_CONVERT})
	bin2dec_dist_setting(BIN2DEC_PAGE_TEXT ${CMAKE_BINARY_DIR}/page-text)
	configure_file(${PROJECT_SOURCE_DIR}/packaging/web/README.txt.in ${BIN2DEC_PAGE_TEXT}/README.txt @ONLY)
endfunction()

# The platform's tables run on the program as it is downloaded.
function(bin2dec_page_packed_program platform file out)
	bin2dec_program_in_folder(${platform} ${file} program)
	set(${out} ${program} PARENT_SCOPE)
endfunction()

# The .wasm beside the program.
function(bin2dec_page_wasm var)
	string(REGEX REPLACE "\\.js$" ".wasm" wasm ${BIN2DEC_ARTIFACT_PROGRAM})
	set(${var} ${wasm} PARENT_SCOPE)
endfunction()

# The Subresource Integrity of FILE, sha256-<its digest in base64>, into VAR.
function(bin2dec_page_integrity file var)
	file(SHA256 ${file} hex)
	set(alphabet ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/)
	set(base64 "")
	# 32 bytes: ten groups of three, four characters each, then two bytes,
	# which are three characters and a pad.
	foreach(start RANGE 0 60 6)
		string(SUBSTRING ${hex} ${start} 6 group)
		string(LENGTH ${group} digits)
		if(digits EQUAL 6)
			math(EXPR bits "0x${group}")
			set(shifts 18 12 6 0)
		else()
			math(EXPR bits "0x${group} << 2")
			set(shifts 12 6 0)
		endif()
		foreach(shift IN LISTS shifts)
			math(EXPR index "(${bits} >> ${shift}) & 63")
			string(SUBSTRING ${alphabet} ${index} 1 character)
			string(APPEND base64 ${character})
		endforeach()
	endforeach()
	set(${var} "sha256-${base64}=" PARENT_SCOPE)
endfunction()

# The worker, which knows each file it keeps by its integrity, and names
# its cache for the version and for those files.
function(bin2dec_page_worker folder worker)
	set(BIN2DEC_PAGE_INTEGRITY "")
	set(digests "")
	foreach(file IN LISTS BIN2DEC_PAGE_CACHED)
		bin2dec_page_integrity(${folder}/${file} integrity)
		string(APPEND BIN2DEC_PAGE_INTEGRITY "\t'${file}': '${integrity}',\n")
		string(APPEND digests "${integrity}\n")
	endforeach()
	string(SHA256 digest "${digests}")
	string(SUBSTRING ${digest} 0 12 digest)
	set(BIN2DEC_PAGE_CACHE ${PROJECT_VERSION}-${digest})
	configure_file(${PROJECT_SOURCE_DIR}/web/sw.js.in ${worker} @ONLY)
endfunction()

# The page, web/index.html, with the address of each file it loads made
# to name that file's content (page.css?<digest>), so that no cache can
# give the page a file of another version: Firefox, for one, keeps style
# sheets past the worker for as long as their server lets it.  The worker
# serves each address from the file of its own version.
function(bin2dec_page_html folder html)
	file(READ ${PROJECT_SOURCE_DIR}/web/index.html text)
	foreach(file page.css page.js bin2dec.js bin2dec.wasm)
		file(SHA256 ${folder}/${file} digest)
		string(SUBSTRING ${digest} 0 16 digest)
		string(FIND "${text}" "=\"${file}\"" at)
		if(at EQUAL -1)
			bin2dec_fail("web/index.html does not load ${file}")
		endif()
		string(REPLACE "=\"${file}\"" "=\"${file}?${digest}\"" text "${text}")
	endforeach()
	file(WRITE ${html} "${text}")
endfunction()

function(bin2dec_page_make)
	bin2dec_page_wasm(wasm)
	set(made ${BIN2DEC_DIST_WORK}/page-made)
	file(REMOVE_RECURSE ${made})
	file(MAKE_DIRECTORY ${made})
	# The .wasm as base64, in a script a page opened from its file can load.
	bin2dec_output(base64 sh -c "base64 < \"$0\" | tr -d '\\n'" ${wasm})
	file(WRITE ${made}/bin2dec.wasm.js "window.bin2decWasm = \"${base64}\";\n")
	foreach(size IN LISTS BIN2DEC_PAGE_ICON_SIZES)
		bin2dec_run(${BIN2DEC_RSVG_CONVERT} -w ${size} -h ${size} -o ${made}/bin2dec-${size}.png
			${PROJECT_SOURCE_DIR}/packaging/bin2dec.svg)
	endforeach()
	set(web ${PROJECT_SOURCE_DIR}/web)
	foreach(file ${web}/page.css ${web}/page.js ${web}/manifest.webmanifest
			${BIN2DEC_ARTIFACT_PROGRAM} ${wasm} ${PROJECT_SOURCE_DIR}/packaging/bin2dec.svg
			${PROJECT_SOURCE_DIR}/LICENSE ${BIN2DEC_PAGE_TEXT}/README.txt)
		file(COPY ${file} DESTINATION ${made})
	endforeach()
	bin2dec_page_html(${made} ${made}/index.html)
	bin2dec_page_worker(${made} ${made}/sw.js)
	list(TRANSFORM BIN2DEC_PAGE_FILES PREPEND ${made}/ OUTPUT_VARIABLE files)
	bin2dec_zip(${BIN2DEC_ARTIFACT} ${files})
endfunction()

function(bin2dec_page_check)
	set(artifact ${BIN2DEC_DIST_DIR}/${BIN2DEC_ARTIFACT})
	string(REGEX REPLACE "\\.zip$" "" folder ${BIN2DEC_ARTIFACT})
	bin2dec_check_folder(unpacked unpacked)
	execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${artifact} WORKING_DIRECTORY ${unpacked})
	set(page ${unpacked}/${folder})
	bin2dec_page_wasm(wasm)
	execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${page}/bin2dec.wasm ${wasm} RESULT_VARIABLE differs)
	if(differs)
		bin2dec_fail("bin2dec.wasm is not the one built for ${BIN2DEC_ARTIFACT_PLATFORM}")
	endif()
	# The embedded copy, decoded, is the same program.
	file(READ ${page}/bin2dec.wasm.js embedded)
	if(NOT embedded MATCHES "^window\\.bin2decWasm = \"([A-Za-z0-9+/=]+)\";\n$")
		bin2dec_fail("bin2dec.wasm.js is not one base64 string")
	endif()
	file(WRITE ${unpacked}/embedded.base64 "${CMAKE_MATCH_1}")
	bin2dec_run(sh -c "base64 -d < \"$0\" > \"$1\"" ${unpacked}/embedded.base64 ${unpacked}/embedded.wasm)
	execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${unpacked}/embedded.wasm ${wasm} RESULT_VARIABLE differs)
	if(differs)
		bin2dec_fail("bin2dec.wasm.js does not hold bin2dec.wasm")
	endif()
	# The script is the program built, and runs with the .wasm beside it.
	bin2dec_check_program(${unpacked}/${BIN2DEC_ARTIFACT_PACKED_PROGRAM})
endfunction()

# The page as it is downloaded, unpacked where the platform's tables find
# its program, in each browser, opened from the file and over HTTP.
function(bin2dec_page_tests platform file)
	cmake_path(GET BIN2DEC_ARTIFACT_UNPACKED_PROGRAM PARENT_PATH page)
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
		# The installed app, updated to a new version over HTTP.
		add_test(NAME page.${browser}.update COMMAND node ${PROJECT_SOURCE_DIR}/tests/page_update_test.js
			${browser_${browser}} ${page})
		set_tests_properties(page.${browser}.update PROPERTIES
			FIXTURES_REQUIRED ${platform}
			ENVIRONMENT NODE_PATH=${BIN2DEC_NODE_MODULES})
	endforeach()
endfunction()
