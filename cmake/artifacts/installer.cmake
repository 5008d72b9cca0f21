# installer: a 64-bit NSIS installer of the Windows program: Program Files,
# a Start-menu shortcut, an uninstaller registered with Windows; /S for
# silent installs and uninstalls; its pages and the shortcut's description
# in French on a French Windows, in English on any other.  Its script is made from
# packaging/windows/installer.nsi.in, with every path in it.  Tested under
# wine in a fresh prefix (installer.<platform>, tests/installer_test.sh),
# and for its own version resource.
function(bin2dec_installer platform out)
	string(TOLOWER ${BIN2DEC_${platform}_SYSTEM} system)
	set(file bin2dec-${PROJECT_VERSION}-${system}-${BIN2DEC_${platform}_PROCESSOR}-setup.exe)
	bin2dec_needs_program(MAKENSIS makensis nsis ${file})
	set(BIN2DEC_INSTALLER ${BIN2DEC_DIST_DIR}/${file})
	bin2dec_architecture(NSIS ${BIN2DEC_${platform}_PROCESSOR} BIN2DEC_NSIS_TARGET)
	set(BIN2DEC_WINDOWS_PROGRAM ${BIN2DEC_${platform}_PROGRAM})
	set(BIN2DEC_WINDOWS_TEXT ${BIN2DEC_RELEASE_WORK}/windows)
	set(BIN2DEC_ICON ${BIN2DEC_${platform}_BUILD}/icon/bin2dec.ico)
	# The shortcut's description, in each language of its pages: the menu
	# entry's comment, the one line that says what the program does.
	set(entry ${PROJECT_SOURCE_DIR}/packaging/linux/bin2dec.desktop)
	file(STRINGS ${entry} BIN2DEC_SHORTCUT_DESCRIPTION REGEX "^Comment=" ENCODING UTF-8)
	file(STRINGS ${entry} BIN2DEC_SHORTCUT_DESCRIPTION_FR REGEX "^Comment\\[fr\\]=" ENCODING UTF-8)
	string(REGEX REPLACE "^[^=]*=" "" BIN2DEC_SHORTCUT_DESCRIPTION "${BIN2DEC_SHORTCUT_DESCRIPTION}")
	string(REGEX REPLACE "^[^=]*=" "" BIN2DEC_SHORTCUT_DESCRIPTION_FR "${BIN2DEC_SHORTCUT_DESCRIPTION_FR}")
	set(script ${BIN2DEC_RELEASE_WORK}/installer-${platform}.nsi)
	configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/installer.nsi.in ${script} @ONLY)
	add_custom_command(OUTPUT ${BIN2DEC_DIST_DIR}/${file}
		COMMAND ${MAKENSIS} -V2 -NOCD ${script}
		DEPENDS ${script} ${entry} ${BIN2DEC_${platform}_MADE} ${BIN2DEC_WINDOWS_USER_TEXTS}
		COMMENT "Making ${file}"
		VERBATIM)
	add_test(NAME dist.${file}.resource COMMAND ${BIN2DEC_ARTIFACT_TEST} ${BIN2DEC_DIST_DIR}/${file} resource
		. ${PROJECT_VERSION} ${BIN2DEC_COPYRIGHT})
	add_test(NAME installer.${platform} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/installer_test.sh
		${BIN2DEC_DIST_DIR}/${file} ${PROJECT_VERSION} ${BIN2DEC_WINDOWS_PROGRAM} "${BIN2DEC_SHORTCUT_DESCRIPTION_FR}")
	set(${out} ${file} PARENT_SCOPE)
endfunction()
