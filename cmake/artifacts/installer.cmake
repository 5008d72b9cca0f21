# installer: a 64-bit NSIS installer of the Windows program: Program Files,
# a Start-menu shortcut, an uninstaller registered with Windows; /S for
# silent installs and uninstalls; its pages in French on a French Windows,
# in English on any other.  Its script is made from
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
	set(script ${BIN2DEC_RELEASE_WORK}/installer-${platform}.nsi)
	configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/installer.nsi.in ${script} @ONLY)
	add_custom_command(OUTPUT ${BIN2DEC_DIST_DIR}/${file}
		COMMAND ${MAKENSIS} -V2 -NOCD ${script}
		DEPENDS ${script} ${BIN2DEC_${platform}_MADE} ${BIN2DEC_WINDOWS_USER_TEXTS}
		COMMENT "Making ${file}"
		VERBATIM)
	add_test(NAME dist.${file}.resource COMMAND ${BIN2DEC_ARTIFACT_TEST} ${BIN2DEC_DIST_DIR}/${file} resource
		. ${PROJECT_VERSION} ${BIN2DEC_COPYRIGHT})
	add_test(NAME installer.${platform} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/installer_test.sh
		${BIN2DEC_DIST_DIR}/${file} ${PROJECT_VERSION} ${BIN2DEC_WINDOWS_PROGRAM})
	set(${out} ${file} PARENT_SCOPE)
endfunction()
