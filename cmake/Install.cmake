# Installation on a POSIX host, in two components: `program` (the program,
# its man page and its menu entry: what `cmake --install` installs) and
# `debian` (the changelog and copyright that the packages carry, installed
# only into them; see Packages.cmake).
include(GNUInstallDirs)

# Directories made by the installation are 755 whatever the umask, so that
# a package is the same wherever it is built.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
	OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS bin2dec RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)

# The manual, in English and, where po4a can translate it, in each of
# BIN2DEC_LANGUAGES: each built as bin2dec.<language>.1 but the English
# one, and installed where man looks for its language.
configure_file(doc/bin2dec.1.in bin2dec.1 @ONLY)
set(man_pages bin2dec.1)
set(man_folders man1)
if(BIN2DEC_CAN_TRANSLATE)
	foreach(language IN LISTS BIN2DEC_LANGUAGES)
		bin2dec_translate(man ${PROJECT_SOURCE_DIR}/doc/bin2dec.1.in ${language}
			${CMAKE_CURRENT_BINARY_DIR}/bin2dec.${language}.1)
		list(APPEND man_pages bin2dec.${language}.1)
		list(APPEND man_folders ${language}/man1)
	endforeach()
else()
	message(STATUS "The translations are skipped, the manual's and the menu entry's: po4a or gettext is missing (Debian: po4a)")
endif()
list(TRANSFORM man_pages PREPEND ${CMAKE_CURRENT_BINARY_DIR}/)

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
set(installed_pages ${man_pages})
set(installed_name bin2dec.1)
if(GZIP)
	set(compressed)
	foreach(text IN LISTS man_pages BIN2DEC_CHANGELOG)
		cmake_path(GET text FILENAME name)
		set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
		add_custom_command(OUTPUT ${output}
			COMMAND sh -c "\"$0\" -9n < \"$1\" > \"$2\"" ${GZIP} ${text} ${output}
			DEPENDS ${text}
			VERBATIM)
		list(APPEND compressed ${output})
	endforeach()
	add_custom_target(bin2dec_docs ALL DEPENDS ${compressed})
	list(TRANSFORM installed_pages APPEND .gz)
	string(APPEND installed_name .gz)
	bin2dec_install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${CMAKE_CURRENT_BINARY_DIR}/copyright
		DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
endif()
foreach(page folder IN ZIP_LISTS installed_pages man_folders)
	bin2dec_install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/${folder} RENAME ${installed_name}
		COMPONENT program)
endforeach()

# The applications menu: an entry that opens the program in a terminal, its
# icon, and the AppStream metainfo software centres read, with their
# strings in each of BIN2DEC_LANGUAGES where gettext can translate them.
set(metainfo invalid.bin2dec.bin2dec.metainfo.xml)
if(BIN2DEC_CAN_TRANSLATE)
	bin2dec_translate_entries(${PROJECT_SOURCE_DIR}/packaging/linux/bin2dec.desktop.in
		${PROJECT_SOURCE_DIR}/packaging/linux/bin2dec.metainfo.xml.in
		${CMAKE_CURRENT_BINARY_DIR}/bin2dec.desktop ${CMAKE_CURRENT_BINARY_DIR}/${metainfo})
else()
	configure_file(packaging/linux/bin2dec.desktop.in bin2dec.desktop COPYONLY)
	configure_file(packaging/linux/bin2dec.metainfo.xml.in ${metainfo} @ONLY)
endif()
bin2dec_install(FILES ${CMAKE_CURRENT_BINARY_DIR}/bin2dec.desktop
	DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)
bin2dec_install(FILES packaging/bin2dec.svg
	DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT program)
bin2dec_install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${metainfo}
	DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT program)
# The manuals as the tarballs carry them, uncompressed.
set_property(GLOBAL APPEND PROPERTY BIN2DEC_MADE ${man_pages})
