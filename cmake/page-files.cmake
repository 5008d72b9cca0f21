cmake_minimum_required(VERSION 3.25)
# Run by the page's command (cmake/artifacts/page.cmake) on FOLDER, which
# holds the page's other files: writes its index.html, from web/index.html
# in SOURCE, and its worker sw.js, from web/sw.js.in, for VERSION, keeping
# the files CACHED (their names, between commas).
#
# In index.html, the address of each file the page loads names that file's
# content (page.css?<digest>), so that no cache can give the page a file of
# another version: Firefox, for one, keeps style sheets past the worker for
# as long as their server lets it.  The worker serves each address from the
# file of its own version.
file(READ ${SOURCE}/web/index.html text)
foreach(file page.css page.js bin2dec.js bin2dec.wasm)
	file(SHA256 ${FOLDER}/${file} digest)
	string(SUBSTRING ${digest} 0 16 digest)
	string(FIND "${text}" "=\"${file}\"" at)
	if(at EQUAL -1)
		message(FATAL_ERROR "web/index.html does not load ${file}")
	endif()
	string(REPLACE "=\"${file}\"" "=\"${file}?${digest}\"" text "${text}")
endforeach()
file(WRITE ${FOLDER}/index.html "${text}")

# The Subresource Integrity of FILE, sha256-<its digest in base64>, into VAR.
function(integrity file var)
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

# The worker knows each file it keeps by its integrity, and names its cache
# for the version and for those files.
set(BIN2DEC_PAGE_INTEGRITY "")
set(digests "")
string(REPLACE "," ";" CACHED "${CACHED}")
foreach(file IN LISTS CACHED)
	integrity(${FOLDER}/${file} integrity)
	string(APPEND BIN2DEC_PAGE_INTEGRITY "\t'${file}': '${integrity}',\n")
	string(APPEND digests "${integrity}\n")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 12 digest)
set(BIN2DEC_PAGE_CACHE ${VERSION}-${digest})
configure_file(${SOURCE}/web/sw.js.in ${FOLDER}/sw.js @ONLY)
