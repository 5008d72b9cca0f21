# Installation, in two components: `program` (the program and its man
# page: what `cmake --install` installs) and `debian` (the changelog and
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

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bin2dec)
set(CPACK_PACKAGE_VENDOR "${BIN2DEC_VENDOR}")
set(CPACK_PACKAGE_CONTACT "${BIN2DEC_VENDOR} <bin2dec@packages.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert eight binary digits to a decimal number")
set(CPACK_PACKAGE_DESCRIPTION "\
bin2dec asks at the console for the eight digits of a binary number,
leftmost first, and shows its decimal value. It then waits for a key, so
that a console window opened for it stays open, and exits.
.
Bad input gives no error: reading stops at the first thing that is not a
number and the digits read so far are added up.")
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
include(CPack)
