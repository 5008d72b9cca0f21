# The release: every artifact a user downloads, for this platform and each
# cross-built one, as their rows list them, in BIN2DEC_DIST_DIR with their
# SHA256SUMS, made by the `dist` target.  Each kind of artifact is one
# function, bin2dec_<kind>(PLATFORM OUT) in cmake/artifacts/<kind>.cmake,
# called for each row that names the kind: it adds its artifact to the
# build, a command whose output is BIN2DEC_DIST_DIR/<file>, with its inputs
# and tools as arguments; it adds its tests; and it sets OUT to its file.
# The same commit gives the same bytes wherever and whenever it is built:
# every timestamp is SOURCE_DATE_EPOCH, or else the time of the changelog's
# top entry, as Debian's tools take it (Version.cmake), so that no git is
# needed.
set(BIN2DEC_DIST_DIR ${CMAKE_BINARY_DIR}/dist CACHE PATH "Where the dist target puts the release")
# What the artifacts are made of, beyond the platforms' builds, and where
# the tests unpack them.
set(BIN2DEC_RELEASE_WORK ${CMAKE_BINARY_DIR}/dist-work)

if(DEFINED ENV{SOURCE_DATE_EPOCH})
	set(BIN2DEC_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
	set(BIN2DEC_SOURCE_DATE_EPOCH ${BIN2DEC_RELEASE_EPOCH})
endif()
if(NOT BIN2DEC_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
	message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a number of seconds, not '${BIN2DEC_SOURCE_DATE_EPOCH}'")
endif()

# At configure time: the program NAME, which making FILE needs (Debian's
# PACKAGE has it), into VAR.
function(bin2dec_needs_program var name package file)
	find_program(${var} ${name})
	if(NOT ${var})
		message(FATAL_ERROR "${name} (Debian: ${package}) is needed for ${file}")
	endif()
endfunction()

# The file name of each kind's artifact, one pattern per kind, which the
# kinds and their tests read (bin2dec_artifact_name): the names are
# published, and links rely on them.  A row fills in <version>,
# <platform> (its name), <system> (lower case), <processor>, and
# <DEB-architecture> or <RPM-architecture>, as those formats name the
# processor (Packages.cmake).
set(BIN2DEC_ARTIFACT_NAMES
	deb=bin2dec_<version>_<DEB-architecture>.deb
	rpm=bin2dec-<version>-1.<RPM-architecture>.rpm
	tarball=bin2dec-<version>-<processor>-<system>.tar.gz
	zip=bin2dec-<version>-<system>-<processor>.zip
	installer=bin2dec-<version>-<system>-<processor>-setup.exe
	msi=bin2dec-<version>-<system>-<processor>.msi
	page=bin2dec-<version>-<platform>.zip
	source=bin2dec-<version>.tar.gz)

# The file name of KIND's artifact for PLATFORM (any, for the sources),
# into VAR.
function(bin2dec_artifact_name kind platform var)
	list(FILTER BIN2DEC_ARTIFACT_NAMES INCLUDE REGEX "^${kind}=")
	if(NOT BIN2DEC_ARTIFACT_NAMES)
		message(FATAL_ERROR "No name for the kind ${kind} in BIN2DEC_ARTIFACT_NAMES")
	endif()
	string(REGEX REPLACE "^[^=]*=" "" name "${BIN2DEC_ARTIFACT_NAMES}")
	string(TOLOWER "${BIN2DEC_${platform}_SYSTEM}" system)
	string(REPLACE "<version>" "${PROJECT_VERSION}" name "${name}")
	string(REPLACE "<platform>" "${platform}" name "${name}")
	string(REPLACE "<system>" "${system}" name "${name}")
	string(REPLACE "<processor>" "${BIN2DEC_${platform}_PROCESSOR}" name "${name}")
	foreach(format DEB RPM)
		if(name MATCHES "<${format}-architecture>")
			bin2dec_architecture(${format} ${BIN2DEC_${platform}_PROCESSOR} architecture)
			string(REPLACE "<${format}-architecture>" "${architecture}" name "${name}")
		endif()
	endforeach()
	set(${var} ${name} PARENT_SCOPE)
endfunction()

# The commands the kinds make and test their artifacts with.
set(BIN2DEC_ARCHIVE sh ${PROJECT_SOURCE_DIR}/packaging/archive.sh)
set(BIN2DEC_ARTIFACT_TEST sh ${PROJECT_SOURCE_DIR}/tests/artifact_test.sh)

# The READMEs users read are translated too, beside README.txt
# (Translate.cmake).
if(NOT BIN2DEC_CAN_TRANSLATE)
	message(FATAL_ERROR "po4a and gettext (Debian: po4a) are needed for the release's translated texts")
endif()

# For Windows users, LICENSE.txt with Windows line ends, and the README
# in English and in each of BIN2DEC_LANGUAGES, written for Notepad
# (bin2dec_readmes): what every Windows artifact holds beside the
# program, the Windows Installer package too, since the pupils whom IT
# deploys it to read them in their own language.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${BIN2DEC_RELEASE_WORK}/windows/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
bin2dec_readmes(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${BIN2DEC_RELEASE_WORK}/windows windows readmes)
set(BIN2DEC_WINDOWS_TEXTS ${BIN2DEC_RELEASE_WORK}/windows/LICENSE.txt ${readmes})

# The package FILE that cpack's GENERATOR makes of PLATFORM's build, with
# the modes that a umask of 022 gives (see Packages.cmake).
function(bin2dec_cpack_artifact generator platform file)
	set(work ${BIN2DEC_RELEASE_WORK}/${generator}-${platform})
	add_custom_command(OUTPUT ${BIN2DEC_DIST_DIR}/${file}
		COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${BIN2DEC_SOURCE_DATE_EPOCH}
			sh -c "umask 022 && exec \"$0\" \"$@\" > /dev/null"
			${CMAKE_CPACK_COMMAND} -G ${generator} --config ${BIN2DEC_${platform}_BUILD}/CPackConfig.cmake -B ${work}
		COMMAND ${CMAKE_COMMAND} -E copy ${work}/${file} ${BIN2DEC_DIST_DIR}
		DEPENDS ${BIN2DEC_${platform}_MADE}
		COMMENT "Making ${file}"
		VERBATIM)
endfunction()

# The test dist.FILE: PLATFORM's program, at PATH in the artifact FILE, is
# the one built, byte for byte; what the built program does, and how it is
# linked, the platform's own tests show.
function(bin2dec_test_program file path platform)
	add_test(NAME dist.${file} COMMAND ${BIN2DEC_ARTIFACT_TEST} ${BIN2DEC_DIST_DIR}/${file} program ${path}
		${BIN2DEC_${platform}_PROGRAM})
endfunction()

# The test NAME.tables: the TABLES named (tests/CMakeLists.txt) run on
# PROGRAM, a program that installing made anew, under LAUNCHER (- for
# none), within the fixtures FIXTURES.  tests/CMakeLists.txt builds their
# test program, for that program.
function(bin2dec_test_tables name launcher program fixtures)
	set_property(GLOBAL APPEND PROPERTY BIN2DEC_TABLE_RUNS ${name})
	foreach(field launcher program fixtures)
		set_property(GLOBAL PROPERTY BIN2DEC_TABLE_RUN_${name}_${field} "${${field}}")
	endforeach()
	set_property(GLOBAL PROPERTY BIN2DEC_TABLE_RUN_${name}_tables "${ARGN}")
endfunction()

# Each release program linked as its row says (LINK): hardened.PLATFORM.
foreach(platform IN LISTS BIN2DEC_THIS_PLATFORM BIN2DEC_CROSS_PLATFORMS)
	if(BIN2DEC_${platform}_LINK)
		add_test(NAME hardened.${platform} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/hardened_test.sh
			${BIN2DEC_${platform}_PROGRAM} ${BIN2DEC_${platform}_LINK})
	endif()
endforeach()

# The archive FILE unpacked by the test FILE.unpack, which sets up the
# fixture FILE, into the folder VAR.
function(bin2dec_unpack file var)
	set(unpacked ${BIN2DEC_RELEASE_WORK}/unpacked/${file})
	add_test(NAME ${file}.unpack COMMAND sh -c "rm -rf \"$0\" && mkdir -p \"$0\" && cd \"$0\" && \"$1\" -E tar xf \"$2\""
		${unpacked} ${CMAKE_COMMAND} ${BIN2DEC_DIST_DIR}/${file})
	set_tests_properties(${file}.unpack PROPERTIES FIXTURES_SETUP ${file})
	set(${var} ${unpacked} PARENT_SCOPE)
endfunction()

# The browser driver of the tests of every page the release holds
# (puppeteer-core, pinned by tests/package-lock.json), installed as the
# lock file has it, in the build's own folder, with the rest of the build.
set(pages)
foreach(platform IN LISTS BIN2DEC_THIS_PLATFORM BIN2DEC_CROSS_PLATFORMS)
	if(page IN_LIST BIN2DEC_${platform}_ARTIFACTS)
		list(APPEND pages ${platform})
	endif()
endforeach()
if(pages)
	bin2dec_needs_program(NPM npm npm "the tests of the web page")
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
	set(BIN2DEC_NODE_MODULES ${npm}/node_modules)
endif()

# The artifacts of no one platform, given to their kind as platform `any`:
# the sources.
set(BIN2DEC_any_ARTIFACTS source)
set(files)
foreach(platform IN LISTS BIN2DEC_THIS_PLATFORM BIN2DEC_CROSS_PLATFORMS ITEMS any)
	foreach(kind IN LISTS BIN2DEC_${platform}_ARTIFACTS)
		include(${PROJECT_SOURCE_DIR}/cmake/artifacts/${kind}.cmake)
		cmake_language(CALL bin2dec_${kind} ${platform} file)
		list(APPEND files ${file})
	endforeach()
endforeach()

# Every kind can be made for a second row of its system, and carries a
# second language.
add_test(NAME release.second_rows COMMAND sh ${PROJECT_SOURCE_DIR}/tests/second_rows_test.sh
	${PROJECT_SOURCE_DIR} ${CMAKE_COMMAND})
add_test(NAME release.second_language COMMAND sh ${PROJECT_SOURCE_DIR}/tests/second_language_test.sh
	${PROJECT_SOURCE_DIR} ${CMAKE_COMMAND})

# SHA256SUMS, of the artifacts in the order of their names; and nothing
# else is left in BIN2DEC_DIST_DIR, as the artifacts of an older version.
list(SORT files)
list(TRANSFORM files PREPEND ${BIN2DEC_DIST_DIR}/ OUTPUT_VARIABLE artifacts)
add_custom_command(OUTPUT ${BIN2DEC_DIST_DIR}/SHA256SUMS
	COMMAND sh -c "cd \"$0\" && for file in *; do case \" $* \" in *\" $file \"*) ;; *) rm -rf \"./$file\" ;; esac; done && sha256sum \"$@\" > SHA256SUMS"
		${BIN2DEC_DIST_DIR} ${files}
	DEPENDS ${artifacts}
	COMMENT "Summing the release in ${BIN2DEC_DIST_DIR}"
	VERBATIM)
add_custom_target(dist DEPENDS ${BIN2DEC_DIST_DIR}/SHA256SUMS)
