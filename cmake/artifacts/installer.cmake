# installer: a 64-bit NSIS installer of the Windows program: Program Files,
# a Start-menu shortcut, an uninstaller registered with Windows; /S for
# silent installs and uninstalls; its pages and the shortcut's description
# in the Windows display language where it is one of BIN2DEC_LANGUAGES
# that NSIS has pages for (French), in English otherwise.  Its script is made from
# packaging/windows/installer.nsi.in, with every path in it.  Tested under
# wine in a fresh prefix (installer.<platform>, tests/installer_test.sh),
# and for its own version resource.
function(bin2dec_installer platform out)
	bin2dec_artifact_name(installer ${platform} file)
	bin2dec_needs_program(MAKENSIS makensis nsis ${file})
	set(BIN2DEC_INSTALLER ${BIN2DEC_DIST_DIR}/${file})
	bin2dec_architecture(NSIS ${BIN2DEC_${platform}_PROCESSOR} BIN2DEC_NSIS_TARGET)
	set(BIN2DEC_WINDOWS_PROGRAM ${BIN2DEC_${platform}_PROGRAM})
	set(BIN2DEC_WINDOWS_TEXT ${BIN2DEC_RELEASE_WORK}/windows)
	set(BIN2DEC_ICON ${BIN2DEC_${platform}_BUILD}/icon/bin2dec.ico)
	# Its pages, in English and in each of BIN2DEC_LANGUAGES that NSIS has
	# pages for, by the English name that the language's Windows README
	# catalogue gives it (Languages.cmake); in each, the shortcut described
	# by the menu entry's comment, the one line that says what the program
	# does.  It installs every README.
	set(entry ${CMAKE_BINARY_DIR}/bin2dec.desktop)
	bin2dec_entry_value(${entry} Comment description)
	set(BIN2DEC_NSIS_LANGUAGES "!insertmacro MUI_LANGUAGE \"English\"\nLangString description \${LANG_ENGLISH} \"${description}\"")
	execute_process(COMMAND ${MAKENSIS} -HDRINFO OUTPUT_VARIABLE header)
	string(REGEX MATCH "NSISDIR=[^,\n]*" nsis "${header}")
	string(REPLACE "NSISDIR=" "" nsis "${nsis}")
	foreach(language IN LISTS BIN2DEC_LANGUAGES)
		bin2dec_catalogue(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${language} po)
		bin2dec_catalogue_header(${po} Language-Team team)
		string(REGEX REPLACE " *<.*$" "" name "${team}")
		if(name AND EXISTS "${nsis}/Contrib/Language files/${name}.nlf")
			bin2dec_entry_value(${entry} "Comment[${language}]" description)
			string(TOUPPER ${name} constant)
			string(APPEND BIN2DEC_NSIS_LANGUAGES "\n!insertmacro MUI_LANGUAGE \"${name}\""
				"\nLangString description \${LANG_${constant}} \"${description}\"")
		endif()
	endforeach()
	set(BIN2DEC_NSIS_FILES)
	set(BIN2DEC_NSIS_DELETES)
	foreach(text IN LISTS BIN2DEC_WINDOWS_TEXTS)
		cmake_path(GET text FILENAME name)
		string(APPEND BIN2DEC_NSIS_FILES "\n\tFile \"${text}\"")
		string(APPEND BIN2DEC_NSIS_DELETES "\n\tDelete \"$INSTDIR\\${name}\"")
	endforeach()
	set(script ${BIN2DEC_RELEASE_WORK}/installer-${platform}.nsi)
	configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/installer.nsi.in ${script} @ONLY)
	add_custom_command(OUTPUT ${BIN2DEC_DIST_DIR}/${file}
		COMMAND ${MAKENSIS} -V2 -NOCD ${script}
		DEPENDS ${script} ${entry} ${BIN2DEC_${platform}_MADE} ${BIN2DEC_WINDOWS_TEXTS}
		COMMENT "Making ${file}"
		VERBATIM)
	add_test(NAME dist.${file}.resource COMMAND ${BIN2DEC_ARTIFACT_TEST} ${BIN2DEC_DIST_DIR}/${file} resource
		. ${PROJECT_VERSION} ${BIN2DEC_COPYRIGHT})
	add_test(NAME installer.${platform} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/installer_test.sh
		${BIN2DEC_DIST_DIR}/${file} ${PROJECT_VERSION} ${BIN2DEC_WINDOWS_PROGRAM} ${entry} ${BIN2DEC_WINDOWS_TEXTS})
	set(${out} ${file} PARENT_SCOPE)
endfunction()
