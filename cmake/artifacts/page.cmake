# page: the program for the web host on a page of its own: a console of
# page text and a native text field (web/: index.html, page.css, page.js),
# the program (bin2dec.js, bin2dec.wasm, and the same bytes in
# bin2dec.wasm.js, for Chromium, which fetches no file beside a page
# opened from file://), what makes it an app that works offline over HTTP
# (manifest.webmanifest, the worker sw.js, the icon as SVG and as PNGs
# made from it), a README in English and in French (README.txt,
# LISEZMOI.txt) and the licence, in one folder of a zip, to open
# as it is or to put on any web server.  Its Content-Security-Policy lets
# it load nothing but its own files.  Over HTTP(S) the page links its
# manifest and registers its worker; from file:// it does neither.  Its
# index.html loads each file by an address that names its content, and
# its worker keeps each by its digest, so that a version installs whole or
# not at all and takes over no open page (packaging/web/name-page-files.cmake
# writes both as the zip is made; web/sw.js.in says how the worker
# updates).
# Tested unpacked: its program is the one built, and bin2dec.wasm.js holds
# it too; in Chromium and Firefox, driven by puppeteer-core from npm
# (pinned by tests/package-lock.json): opened from file:// and over HTTP
# (tests/page_test.js), and hosted as it is really hosted, over HTTP:
# updated to a new version, uploaded file by file, two copies on one host
# (tests/page_update_test.js); and in WebKit, Safari's engine, driven
# through WebKitWebDriver (tests/webkit_test.js).
#
# The page's files, each named once: those index.html loads, each named
# for its content in the zip; what the worker keeps for offline use, all
# the page runs on; then the rest of the zip (a page opened from its file
# loads bin2dec.wasm.js; the PNG icons are fetched only by an install,
# which fetches them itself).
set(BIN2DEC_PAGE_DIGESTED page.css page.js bin2dec.js bin2dec.wasm bin2dec.svg)
set(BIN2DEC_PAGE_CACHED index.html ${BIN2DEC_PAGE_DIGESTED} missing-files.js manifest.webmanifest)
set(BIN2DEC_PAGE_ICON_SIZES 192 512)

function(bin2dec_page platform out)
	set(folder bin2dec-${PROJECT_VERSION}-${platform})
	set(file ${folder}.zip)
	bin2dec_needs_program(ZIP zip zip ${file})
	bin2dec_needs_program(RSVG_CONVERT rsvg-convert librsvg2-bin ${file})
	bin2dec_needs_program(NPM npm npm ${file})

	set(program ${BIN2DEC_${platform}_PROGRAM})
	string(REGEX REPLACE "\\.js$" ".wasm" wasm ${program})
	set(web ${PROJECT_SOURCE_DIR}/web)
	set(svg ${PROJECT_SOURCE_DIR}/packaging/bin2dec.svg)
	set(readmes ${BIN2DEC_RELEASE_WORK}/page-text/README.txt ${BIN2DEC_RELEASE_WORK}/page-text/LISEZMOI.txt)
	configure_file(${PROJECT_SOURCE_DIR}/packaging/web/README.txt.in ${BIN2DEC_RELEASE_WORK}/page-text/README.txt @ONLY)
	bin2dec_translate(text ${PROJECT_SOURCE_DIR}/packaging/web/README.txt.in fr
		${BIN2DEC_RELEASE_WORK}/page-text/LISEZMOI.txt)
	set(made ${BIN2DEC_RELEASE_WORK}/page)
	set(icons)
	foreach(size IN LISTS BIN2DEC_PAGE_ICON_SIZES)
		list(APPEND icons COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${made}/bin2dec-${size}.png ${svg})
	endforeach()
	string(REPLACE ";" "," digested "${BIN2DEC_PAGE_DIGESTED}")
	string(REPLACE ";" "," cached "${BIN2DEC_PAGE_CACHED}")
	add_custom_command(OUTPUT ${BIN2DEC_DIST_DIR}/${file}
		COMMAND ${CMAKE_COMMAND} -E rm -rf ${made}
		COMMAND ${CMAKE_COMMAND} -E make_directory ${made}
		COMMAND ${CMAKE_COMMAND} -E copy ${web}/page.css ${web}/page.js ${web}/missing-files.js ${web}/manifest.webmanifest
			${program} ${wasm} ${svg} ${PROJECT_SOURCE_DIR}/LICENSE ${readmes} ${made}
		# The .wasm as base64, in a script a page opened from its file can load.
		COMMAND sh -c "{ printf 'window.bin2decWasm = \"' && base64 < \"$0\" | tr -d '\\n' && printf '\";\\n'; } > \"$1\""
			${wasm} ${made}/bin2dec.wasm.js
		${icons}
		COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DFOLDER=${made} -DVERSION=${PROJECT_VERSION}
			-DDIGESTED=${digested} -DCACHED=${cached} -P ${PROJECT_SOURCE_DIR}/packaging/web/name-page-files.cmake
		COMMAND ${BIN2DEC_ARCHIVE} ${BIN2DEC_DIST_DIR}/${file} ${BIN2DEC_SOURCE_DATE_EPOCH} ${made}/
		DEPENDS ${web}/index.html ${web}/page.css ${web}/page.js ${web}/missing-files.js ${web}/manifest.webmanifest ${web}/sw.js.in
			${BIN2DEC_${platform}_MADE} ${svg} ${PROJECT_SOURCE_DIR}/LICENSE ${readmes}
			${PROJECT_SOURCE_DIR}/packaging/web/name-page-files.cmake ${PROJECT_SOURCE_DIR}/packaging/archive.sh
		COMMENT "Making ${file}"
		VERBATIM)

	# Its program is the one built, under the names of its content; the
	# cross tables test that.
	bin2dec_test_program(${file} "${folder}/bin2dec.[0-9a-f]*.js" ${platform})
	add_test(NAME dist.${file}.wasm COMMAND ${BIN2DEC_ARTIFACT_TEST} ${BIN2DEC_DIST_DIR}/${file} program
		"${folder}/bin2dec.[0-9a-f]*.wasm" ${wasm})
	add_test(NAME dist.${file}.holds COMMAND ${BIN2DEC_ARTIFACT_TEST} ${BIN2DEC_DIST_DIR}/${file} holds
		${folder}/README.txt ${folder}/LISEZMOI.txt)
	add_test(NAME dist.${file}.embedded COMMAND ${BIN2DEC_ARTIFACT_TEST} ${BIN2DEC_DIST_DIR}/${file} embedded
		${folder}/bin2dec.wasm.js "${folder}/bin2dec.[0-9a-f]*.wasm")
	bin2dec_unpack(${file} unpacked)

	# The browser driver of the page's tests, installed as the lock file has
	# it, with the rest of the build.
	set(npm ${CMAKE_BINARY_DIR}/npm)
	configure_file(${PROJECT_SOURCE_DIR}/tests/package.json ${npm}/package.json COPYONLY)
	configure_file(${PROJECT_SOURCE_DIR}/tests/package-lock.json ${npm}/package-lock.json COPYONLY)
	add_custom_command(OUTPUT ${npm}/node_modules/.package-lock.json
		COMMAND ${NPM} ci --ignore-scripts --no-audit --no-fund --loglevel=error
		WORKING_DIRECTORY ${npm}
		DEPENDS ${npm}/package.json ${npm}/package-lock.json
		COMMENT "npm ci: the browser driver of the page's tests"
		VERBATIM)
	add_custom_target(bin2dec_npm ALL DEPENDS ${npm}/node_modules/.package-lock.json)
	# The page as it is downloaded, in each browser, opened from the file
	# and over HTTP; and an update to a new version over HTTP.
	foreach(browser chromium firefox)
		find_program(browser_${browser} NAMES ${browser} ${browser}-esr)
		if(NOT browser_${browser})
			message(FATAL_ERROR "${browser} (Debian: ${browser}, or ${browser}-esr) is needed to test ${file}")
		endif()
		set(tests)
		foreach(opened file http)
			add_test(NAME page.${browser}.${opened} COMMAND node ${PROJECT_SOURCE_DIR}/tests/page_test.js
				${browser_${browser}} ${opened} ${unpacked}/${folder})
			list(APPEND tests page.${browser}.${opened})
		endforeach()
		add_test(NAME page.${browser}.update COMMAND node ${PROJECT_SOURCE_DIR}/tests/page_update_test.js
			${browser_${browser}} ${unpacked}/${folder})
		set_tests_properties(${tests} page.${browser}.update PROPERTIES
			FIXTURES_REQUIRED ${file}
			ENVIRONMENT NODE_PATH=${npm}/node_modules)
	endforeach()
	# In WebKit, through WebKitWebDriver, under an X server of its own.
	bin2dec_needs_program(WEBKIT_WEBDRIVER WebKitWebDriver webkit2gtk-driver ${file})
	bin2dec_needs_program(XVFB Xvfb xvfb ${file})
	add_test(NAME page.webkit COMMAND node ${PROJECT_SOURCE_DIR}/tests/webkit_test.js ${unpacked}/${folder})
	set_tests_properties(page.webkit PROPERTIES FIXTURES_REQUIRED ${file} ENVIRONMENT NODE_PATH=${npm}/node_modules)
	set(${out} ${file} PARENT_SCOPE)
endfunction()
