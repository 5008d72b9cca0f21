# page: the program for the web host on a page of its own: a console of
# page text and a native text field (web/: index.html, page.css, and the
# page's scripts by concern: texts.js, console.js, cells.js, updates.js,
# and run.js,
# which runs the program on them, served as one, page.js, so that the
# page's requests fit the six connections a browser opens to a host over
# HTTP/1.1: one more would cost a round trip; and every text the page
# shows or says, in French, in one catalogue, texts.json, which its tests
# read too),
# the program (bin2dec.js, bin2dec.wasm, and the same bytes in
# bin2dec.wasm.js, for Chromium, which fetches no file beside a page
# opened from file://, nor does any browser in a sandboxed frame; and
# compiled to JavaScript alone, bin2dec-nowasm.js, for a browser that
# refuses WebAssembly), what makes it an app that works offline over HTTP
# (manifest.webmanifest, the worker sw.js, the icon as SVG and as PNGs
# made from it), a README in English and in each of BIN2DEC_LANGUAGES
# (README.txt, LISEZMOI.txt, written for Notepad, since teachers unpack
# the zip on Windows too) and the licence, in one folder of a zip, to open
# as it is or to put on any web server.  Its Content-Security-Policy lets
# it load nothing but its own files.  Over HTTP(S) the page links its
# manifest and registers its worker; from file:// it does neither.  Its
# index.html loads each file by an address that names its content, and
# its worker keeps each by its digest, so that a version installs whole or
# not at all and takes over no open page (packaging/web/name-page-files.cmake
# writes both as the zip is made; web/sw.js.in says how the worker
# updates).
# Tested unpacked: its program is the one built, and bin2dec.wasm.js holds
# it too; and in Chromium, Firefox and WebKit, by tests/page_test.js,
# tests/page_update_test.js, tests/screen_reader_test.js and
# tests/webkit_test.js (each says what it shows in its header).
#
# The page's files, each named once: those index.html loads or names,
# each named for its content in the zip; of those, what only some browsers
# ask for (the program without WebAssembly), which the worker keeps once
# one has; what the worker keeps for offline use as it installs, all the
# page runs on; then the rest of the zip (a page opened from its file
# loads bin2dec.wasm.js; the PNG icons are fetched only by an install,
# which fetches them itself).
set(BIN2DEC_PAGE_SCRIPTS texts.js console.js cells.js updates.js run.js)
set(BIN2DEC_PAGE_DIGESTED page.css page.js bin2dec.js bin2dec.wasm bin2dec-nowasm.js bin2dec.svg)
set(BIN2DEC_PAGE_ON_DEMAND bin2dec-nowasm.js)
set(BIN2DEC_PAGE_CACHED index.html ${BIN2DEC_PAGE_DIGESTED} missing-files.js manifest.webmanifest)
list(REMOVE_ITEM BIN2DEC_PAGE_CACHED ${BIN2DEC_PAGE_ON_DEMAND})
set(BIN2DEC_PAGE_ICON_SIZES 192 512)

function(bin2dec_page platform out)
	bin2dec_artifact_name(page ${platform} file)
	string(REGEX REPLACE "\\.zip$" "" folder ${file})
	bin2dec_needs_program(ZIP zip zip ${file})
	bin2dec_needs_program(RSVG_CONVERT rsvg-convert librsvg2-bin ${file})

	set(program ${BIN2DEC_${platform}_PROGRAM})
	string(REGEX REPLACE "\\.js$" ".wasm" wasm ${program})
	string(REGEX REPLACE "\\.js$" "-nowasm.js" nowasm ${program})
	set(web ${PROJECT_SOURCE_DIR}/web)
	set(sources index.html page.css missing-files.js manifest.webmanifest)
	list(TRANSFORM sources PREPEND ${web}/)
	set(scripts ${BIN2DEC_PAGE_SCRIPTS})
	list(TRANSFORM scripts PREPEND ${web}/)
	set(texts ${web}/texts.json)
	set(svg ${PROJECT_SOURCE_DIR}/packaging/bin2dec.svg)
	set(work ${BIN2DEC_RELEASE_WORK}/page-${platform})
	bin2dec_readmes(${PROJECT_SOURCE_DIR}/packaging/web/README.txt.in ${work}/text ${platform} readmes)
	# The page's files under their plain names, as the tests take them to
	# make a version of their own; then named for their content, zipped.
	set(plain ${work}/plain)
	set(made ${work}/named)
	set(icons)
	foreach(size IN LISTS BIN2DEC_PAGE_ICON_SIZES)
		list(APPEND icons COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${plain}/bin2dec-${size}.png ${svg})
	endforeach()
	string(REPLACE ";" "," digested "${BIN2DEC_PAGE_DIGESTED}")
	string(REPLACE ";" "," cached "${BIN2DEC_PAGE_CACHED}")
	string(REPLACE ";" "," on_demand "${BIN2DEC_PAGE_ON_DEMAND}")
	# The command that names the files in a folder, after its folder and
	# version (-DFOLDER, -DVERSION).
	set(name_files -DTEMPLATE=${web}/sw.js.in -DDIGESTED=${digested} -DCACHED=${cached} -DON_DEMAND=${on_demand}
		-P ${PROJECT_SOURCE_DIR}/packaging/web/name-page-files.cmake)
	add_custom_command(OUTPUT ${BIN2DEC_DIST_DIR}/${file}
		COMMAND ${CMAKE_COMMAND} -E rm -rf ${plain} ${made}
		COMMAND ${CMAKE_COMMAND} -E make_directory ${plain}
		COMMAND ${CMAKE_COMMAND} -E copy ${sources} ${program} ${wasm} ${nowasm} ${svg} ${PROJECT_SOURCE_DIR}/LICENSE ${readmes}
			${plain}
		COMMAND ${CMAKE_COMMAND} -DTEXTS=${texts} -DFOLDER=${plain} -DSCRIPT=${work}/catalogue.js
			-P ${PROJECT_SOURCE_DIR}/packaging/web/fill-page-texts.cmake
		COMMAND sh -c "cat \"$@\" > \"$0\"" ${plain}/page.js ${work}/catalogue.js ${scripts}
		COMMAND ${CMAKE_COMMAND} -DFILES=${plain}/index.html,${plain}/page.css,${plain}/page.js,${plain}/missing-files.js
			-P ${PROJECT_SOURCE_DIR}/packaging/web/drop-comments.cmake
		# The .wasm as base64, in a script a page opened from its file can load.
		COMMAND sh -c "{ printf 'window.bin2decWasm = \"' && base64 < \"$0\" | tr -d '\\n' && printf '\";\\n'; } > \"$1\""
			${wasm} ${plain}/bin2dec.wasm.js
		${icons}
		COMMAND ${CMAKE_COMMAND} -E copy_directory ${plain} ${made}
		COMMAND ${CMAKE_COMMAND} -DFOLDER=${made} -DVERSION=${PROJECT_VERSION} ${name_files}
		COMMAND ${CMAKE_COMMAND} -DFILES=${made}/sw.js -P ${PROJECT_SOURCE_DIR}/packaging/web/drop-comments.cmake
		COMMAND ${BIN2DEC_ARCHIVE} ${BIN2DEC_DIST_DIR}/${file} ${BIN2DEC_SOURCE_DATE_EPOCH} ${made}/
		DEPENDS ${sources} ${scripts} ${texts} ${web}/sw.js.in ${BIN2DEC_${platform}_MADE} ${svg} ${PROJECT_SOURCE_DIR}/LICENSE ${readmes}
			${PROJECT_SOURCE_DIR}/packaging/web/fill-page-texts.cmake ${PROJECT_SOURCE_DIR}/packaging/web/name-page-files.cmake
			${PROJECT_SOURCE_DIR}/packaging/web/drop-comments.cmake
			${PROJECT_SOURCE_DIR}/packaging/archive.sh
		COMMENT "Making ${file}"
		VERBATIM)

	# Its program is the one built, under the names of its content; the
	# cross tables test that.
	bin2dec_test_program(${file} "${folder}/bin2dec.[0-9a-f]*.js" ${platform})
	add_test(NAME dist.${file}.wasm COMMAND ${BIN2DEC_ARTIFACT_TEST} ${BIN2DEC_DIST_DIR}/${file} program
		"${folder}/bin2dec.[0-9a-f]*.wasm" ${wasm})
	list(TRANSFORM readmes REPLACE "^.*/" "${folder}/" OUTPUT_VARIABLE held)
	add_test(NAME dist.${file}.holds COMMAND ${BIN2DEC_ARTIFACT_TEST} ${BIN2DEC_DIST_DIR}/${file} holds ${held})
	add_test(NAME dist.${file}.embedded COMMAND ${BIN2DEC_ARTIFACT_TEST} ${BIN2DEC_DIST_DIR}/${file} embedded
		${folder}/bin2dec.wasm.js "${folder}/bin2dec.[0-9a-f]*.wasm")
	bin2dec_unpack(${file} unpacked)

	# The page as it is downloaded, in each browser, opened from the file
	# and over HTTP; as it is hosted, over HTTP, with a version B that the
	# test makes from the plain files as the build names them; as Orca, a
	# screen reader, speaks it, and takes a pupil's keys (xdotool's); and
	# in WebKit, through WebKitWebDriver, where Orca speaks none of it.
	# Those that open windows do so under an X server of their own.
	bin2dec_needs_program(DBUS_RUN_SESSION dbus-run-session dbus ${file})
	bin2dec_needs_program(ORCA orca orca ${file})
	bin2dec_needs_program(OPENBOX openbox openbox ${file})
	bin2dec_needs_program(SPEECH_DISPATCHER speech-dispatcher speech-dispatcher ${file})
	bin2dec_needs_program(XVFB Xvfb xvfb ${file})
	bin2dec_needs_program(XDOTOOL xdotool xdotool ${file})
	set(tests)
	foreach(browser chromium firefox)
		find_program(browser_${browser} NAMES ${browser} ${browser}-esr)
		if(NOT browser_${browser})
			message(FATAL_ERROR "${browser} (Debian: ${browser}, or ${browser}-esr) is needed to test ${file}")
		endif()
		foreach(opened file http)
			add_test(NAME page.${platform}.${browser}.${opened} COMMAND node ${PROJECT_SOURCE_DIR}/tests/page_test.js
				${browser_${browser}} ${opened} ${unpacked}/${folder})
			list(APPEND tests page.${platform}.${browser}.${opened})
		endforeach()
		add_test(NAME page.${platform}.${browser}.update COMMAND node ${PROJECT_SOURCE_DIR}/tests/page_update_test.js
			${browser_${browser}} ${unpacked}/${folder} ${plain} ${CMAKE_COMMAND} ${name_files})
		add_test(NAME page.${platform}.${browser}.screen-reader COMMAND ${DBUS_RUN_SESSION} --
			node ${PROJECT_SOURCE_DIR}/tests/screen_reader_test.js ${browser_${browser}} ${unpacked}/${folder})
		list(APPEND tests page.${platform}.${browser}.update page.${platform}.${browser}.screen-reader)
	endforeach()
	bin2dec_needs_program(WEBKIT_WEBDRIVER WebKitWebDriver webkit2gtk-driver ${file})
	add_test(NAME page.${platform}.webkit COMMAND node ${PROJECT_SOURCE_DIR}/tests/webkit_test.js ${unpacked}/${folder})
	add_test(NAME page.${platform}.webkit.screen-reader COMMAND ${DBUS_RUN_SESSION} --
		node ${PROJECT_SOURCE_DIR}/tests/screen_reader_test.js webkit ${unpacked}/${folder})
	list(APPEND tests page.${platform}.webkit page.${platform}.webkit.screen-reader)
	set_tests_properties(${tests} PROPERTIES FIXTURES_REQUIRED ${file} ENVIRONMENT NODE_PATH=${BIN2DEC_NODE_MODULES})
	set(${out} ${file} PARENT_SCOPE)
endfunction()
