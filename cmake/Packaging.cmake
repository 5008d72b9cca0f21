# Installation of the program, its man page and its Debian documentation,
# and the Debian package made from them by `cpack -G DEB`.
include(GNUInstallDirs)

install(TARGETS bin2dec RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Debian wants these compressed with gzip -9n (no name, no timestamp).
find_program(GZIP gzip REQUIRED)
set(compressed_docs)
foreach(doc bin2dec.1 changelog)
	set(output ${CMAKE_CURRENT_BINARY_DIR}/${doc}.gz)
	add_custom_command(OUTPUT ${output}
		COMMAND sh -c "\"$0\" -9n < \"$1\" > \"$2\"" ${GZIP} ${PROJECT_SOURCE_DIR}/doc/${doc} ${output}
		DEPENDS ${PROJECT_SOURCE_DIR}/doc/${doc}
		VERBATIM)
	list(APPEND compressed_docs ${output})
endforeach()
add_custom_target(bin2dec_docs ALL DEPENDS ${compressed_docs})

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/bin2dec.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz doc/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bin2dec)
set(CPACK_PACKAGE_VENDOR "The bin2dec developers")
set(CPACK_PACKAGE_CONTACT "The bin2dec developers <bin2dec@packages.invalid>")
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
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
