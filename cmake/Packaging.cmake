# Installation of the program, its man page and its Debian documentation,
# and the Debian package made from them by `cpack -G DEB`.
include(GNUInstallDirs)

# Directories made by the installation are 755 whatever the umask, so that
# the package is the same wherever it is built.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
	OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS bin2dec RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Debian wants these compressed with gzip -9n (no name, no timestamp).
find_program(GZIP gzip REQUIRED)
set(compressed_docs)
foreach(doc doc/bin2dec.1 packaging/debian/changelog)
	cmake_path(GET doc FILENAME name)
	set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
	add_custom_command(OUTPUT ${output}
		COMMAND sh -c "\"$0\" -9n < \"$1\" > \"$2\"" ${GZIP} ${PROJECT_SOURCE_DIR}/${doc} ${output}
		DEPENDS ${PROJECT_SOURCE_DIR}/${doc}
		VERBATIM)
	list(APPEND compressed_docs ${output})
endforeach()
add_custom_target(bin2dec_docs ALL DEPENDS ${compressed_docs})

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/bin2dec.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz packaging/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends is worked out from the libraries and symbols the binary uses.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(CMAKE_CROSSCOMPILING)
	# dpkg would name the machine's own architecture, and look for the
	# libraries among its own.
	set(debian_architectures x86_64 amd64 aarch64 arm64)
	list(FIND debian_architectures ${CMAKE_SYSTEM_PROCESSOR} at)
	if(at EQUAL -1)
		message(FATAL_ERROR "No Debian architecture known for ${CMAKE_SYSTEM_PROCESSOR}")
	endif()
	math(EXPR at "${at} + 1")
	list(GET debian_architectures ${at} CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
	set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
	set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CrossDepends.cmake)
	set(CPACK_BIN2DEC_READELF ${CMAKE_READELF})
	set(CPACK_BIN2DEC_PROGRAM ${CMAKE_BINARY_DIR}/bin2dec)
endif()
include(CPack)
