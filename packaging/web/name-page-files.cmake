cmake_minimum_required(VERSION 3.25)
# Run by the page's command (cmake/artifacts/page.cmake), and by the
# update test on a version of its own, on FOLDER, which holds the page's
# files under their plain names: gives each file that index.html loads
# (DIGESTED, between commas) a name that carries its content's digest
# (page.css becomes page.<digest>.css), writes index.html and
# manifest.webmanifest with those names (and index.html's policy with the
# digest of its one inline script), and writes the worker sw.js, from
# TEMPLATE (web/sw.js.in), for VERSION, keeping the files CACHED as it
# installs, and those of ON_DEMAND once a page has asked for them (plain
# names, between commas).
#
# A file's name, not a query, names its content, since ordinary hosting
# ignores the query: a page whose index.html is newer than the rest of its
# files (an upload half done) then finds a file missing, which it names,
# and never an older file under a newer name, which a cache could keep for
# as long as its server lets it.  The tags carry no integrity: Chromium
# refuses every file so checked on a page opened from its file, which must
# work from a double-click; the worker checks each file it keeps.
file(READ ${FOLDER}/index.html page)
file(READ ${FOLDER}/manifest.webmanifest manifest)
string(REPLACE "," ";" DIGESTED "${DIGESTED}")
string(REPLACE "," ";" CACHED "${CACHED}")
string(REPLACE "," ";" ON_DEMAND "${ON_DEMAND}")
set(BIN2DEC_PAGE_LOADS "")
foreach(file IN LISTS DIGESTED)
	file(SHA256 ${FOLDER}/${file} digest)
	string(SUBSTRING ${digest} 0 16 digest)
	string(REGEX REPLACE "^([^.]*)\\.(.*)$" "\\1.${digest}.\\2" named ${file})
	string(APPEND BIN2DEC_PAGE_LOADS "\t'${named}',\n")
	string(FIND "${page}" "\"${file}\"" at)
	if(at EQUAL -1)
		message(FATAL_ERROR "index.html does not load ${file}")
	endif()
	file(RENAME ${FOLDER}/${file} ${FOLDER}/${named})
	string(REPLACE "\"${file}\"" "\"${named}\"" page "${page}")
	string(REPLACE "\"${file}\"" "\"${named}\"" manifest "${manifest}")
	string(REPLACE "." "\\." pattern ${file})
	list(TRANSFORM CACHED REPLACE "^${pattern}$" "${named}")
	list(TRANSFORM ON_DEMAND REPLACE "^${pattern}$" "${named}")
endforeach()

# A SHA-256 digest as Subresource Integrity and Content-Security-Policy
# write it, sha256-<the digest in base64>: of HEX, its 64 hex digits, into
# VAR.
function(sha256_source hex var)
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

# The page's one inline script, which starts the program's download, runs
# because its policy names it by its digest.
if(NOT page MATCHES "<script id=\"program\"[^>]*>([^<]*)</script>")
	message(FATAL_ERROR "index.html has no script that starts the program's download")
endif()
string(SHA256 hex "${CMAKE_MATCH_1}")
sha256_source(${hex} BIN2DEC_PAGE_SCRIPT_DIGEST)
string(CONFIGURE "${page}" page @ONLY)
file(WRITE ${FOLDER}/index.html "${page}")
file(WRITE ${FOLDER}/manifest.webmanifest "${manifest}")

# The worker knows each file it keeps by its integrity, and names its
# version for the version and for those files.
set(digests "")
foreach(kept CACHED ON_DEMAND)
	set(BIN2DEC_PAGE_${kept} "")
	foreach(file IN LISTS ${kept})
		file(SHA256 ${FOLDER}/${file} hex)
		sha256_source(${hex} integrity)
		string(APPEND BIN2DEC_PAGE_${kept} "\t'${file}': '${integrity}',\n")
		string(APPEND digests "${integrity}\n")
	endforeach()
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 12 digest)
set(BIN2DEC_PAGE_VERSION ${VERSION}-${digest})
configure_file(${TEMPLATE} ${FOLDER}/sw.js @ONLY)
