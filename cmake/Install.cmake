# Installation, in two components: `program` (the program, its man page
# and its menu entry: what `cmake --install` installs) and `debian` (the changelog and
# copyright a Debian package carries, installed only into packages).  And
# the Debian package made from both by `cpack -G DEB`.
include(GNUInstallDirs)

# Directories made by the installation are 755 whatever the umask, so that
# a package is the same wherever it is built.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
	OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS bin2dec RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)

configure_file(doc/bin2dec.1.in bin2dec.1 @ONLY)

# The DEP-5 copyright, with the licence as LICENSE has it.
file(READ LICENSE license_text)
string(REGEX REPLACE "^.*\nCopyright \\(c\\)[^\n]*\n\n" "" license_text "${license_text}")
string(STRIP "${license_text}" license_text)
string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " license_text " ${license_text}")
configure_file(packaging/debian/copyright.in copyright @ONLY)

# Debian wants the man page and changelog compressed with gzip -9n (no name,
# no timestamp).  Without gzip, a plain installation takes the man page as
# it is.
find_program(GZIP gzip)
set(man_page ${CMAKE_CURRENT_BINARY_DIR}/bin2dec.1)
if(GZIP)
	set(compressed)
	foreach(text ${CMAKE_CURRENT_BINARY_DIR}/bin2dec.1 ${BIN2DEC_CHANGELOG})
		cmake_path(GET text FILENAME name)
		set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
		add_custom_command(OUTPUT ${output}
			COMMAND sh -c "\"$0\" -9n < \"$1\" > \"$2\"" ${GZIP} ${text} ${output}
			DEPENDS ${text}
			VERBATIM)
		list(APPEND compressed ${output})
	endforeach()
	add_custom_target(bin2dec_docs ALL DEPENDS ${compressed})
	set(man_page ${CMAKE_CURRENT_BINARY_DIR}/bin2dec.1.gz)
	install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${CMAKE_CURRENT_BINARY_DIR}/copyright
		DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
endif()
install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)

# The applications menu: an entry that opens the program in a terminal, its
# icon, and the AppStream metainfo software centres read.
configure_file(packaging/linux/bin2dec.metainfo.xml.in invalid.bin2dec.bin2dec.metainfo.xml @ONLY)
install(FILES packaging/linux/bin2dec.desktop
	DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)
install(FILES packaging/bin2dec.svg
	DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT program)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/invalid.bin2dec.bin2dec.metainfo.xml
	DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT program)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bin2dec)
set(CPACK_PACKAGE_VENDOR "${BIN2DEC_VENDOR}")
set(CPACK_PACKAGE_CONTACT "${BIN2DEC_VENDOR} <bin2dec@packages.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert eight binary digits to a decimal number")
set(description "\
bin2dec asks at the console for the eight digits of a binary number,
leftmost first, and shows its decimal value. It then waits for a key, so
that a console window opened for it stays open, and exits.

Bad input gives no error: reading stops at the first thing that is not a
number and the digits read so far are added up.")
# Debian writes a blank line of a description as a lone point.
string(REPLACE "\n\n" "\n.\n" CPACK_PACKAGE_DESCRIPTION "${description}")
set(CPACK_STRIP_FILES ON)
# One package of both components.
set(CPACK_COMPONENTS_ALL program debian)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends is worked out from the libraries and symbols the binary uses.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(CMAKE_CROSSCOMPILING)
	# dpkg would name the machine's own architecture, and look for the
	# libraries among its own.
	if(NOT BIN2DEC_HOST_PLATFORM OR NOT BIN2DEC_${BIN2DEC_HOST_PLATFORM}_DEB)
		message(FATAL_ERROR "No Debian architecture in cmake/Platforms.cmake for ${CMAKE_SYSTEM_PROCESSOR}")
	endif()
	set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${BIN2DEC_${BIN2DEC_HOST_PLATFORM}_DEB})
	set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
	set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CrossDepends.cmake)
	set(CPACK_BIN2DEC_READELF ${CMAKE_READELF})
	set(CPACK_BIN2DEC_PROGRAM ${CMAKE_BINARY_DIR}/bin2dec)
endif()

# The RPM package (`cpack -G RPM`), from the same components: real metadata,
# a changelog made from the Debian one, no relocatable prefix, and nothing
# of the build host or time but SOURCE_DATE_EPOCH.
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_URL ${PROJECT_HOMEPAGE_URL})
set(CPACK_RPM_PACKAGE_SUMMARY "Convert eight binary digits to a decimal number")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${description}")
set(CPACK_RPM_PACKAGE_GROUP "Applications/Engineering")
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_COMPONENT_INSTALL ON)
if(BIN2DEC_HOST_PLATFORM AND BIN2DEC_${BIN2DEC_HOST_PLATFORM}_RPM)
	set(CPACK_RPM_PACKAGE_ARCHITECTURE ${BIN2DEC_${BIN2DEC_HOST_PLATFORM}_RPM})
endif()
# Folders that the distributions' base packages own.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
	/usr/share/applications /usr/share/icons /usr/share/icons/hicolor
	/usr/share/icons/hicolor/scalable /usr/share/icons/hicolor/scalable/apps
	/usr/share/metainfo /usr/share/man /usr/share/man/man1 /usr/share/doc)
# rpmbuild's own post-install scripts are left out: the files are already
# compressed and stripped, and Debian's copies of them need bash.  In their
# place every file gets SOURCE_DATE_EPOCH as its time (rpmbuild would only
# lower the newer ones to it).
set(CPACK_RPM_SPEC_MORE_DEFINE "\
%define packager ${CPACK_PACKAGE_CONTACT}
%define __os_install_post find %{buildroot} -exec touch -h -d @$SOURCE_DATE_EPOCH {} +
%define debug_package %{nil}
%define _buildhost reproducible
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1")

# The Debian changelog, in RPM's form.
set(rpm_changelog "")
set(items "")
file(STRINGS ${BIN2DEC_CHANGELOG} lines)
foreach(line IN LISTS lines)
	if(line MATCHES "^bin2dec \\(([^)]+)\\)")
		set(version ${CMAKE_MATCH_1})
	elseif(line MATCHES "^  \\* (.*)$")
		string(APPEND items "- ${CMAKE_MATCH_1}\n")
	elseif(line MATCHES "^    (.*)$")
		string(APPEND items "  ${CMAKE_MATCH_1}\n")
	elseif(line MATCHES "^ -- (.+)  ([A-Z][a-z][a-z]), ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
		string(APPEND rpm_changelog
			"* ${CMAKE_MATCH_2} ${CMAKE_MATCH_4} ${CMAKE_MATCH_3} ${CMAKE_MATCH_5} ${CMAKE_MATCH_1} - ${version}-1\n${items}\n")
		set(items "")
	endif()
endforeach()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/rpm-changelog "${rpm_changelog}")
set(CPACK_RPM_CHANGELOG_FILE ${CMAKE_CURRENT_BINARY_DIR}/rpm-changelog)
include(CPack)
