# installer: a 64-bit NSIS installer of the Windows program: Program Files,
# a Start-menu shortcut, an uninstaller registered with Windows; /S for
# silent installs and uninstalls.  Its script is made from
# packaging/windows/installer.nsi.in; it is checked under wine in a fresh
# prefix (tests/installer_test.sh), and for its own version resource.
function(bin2dec_installer_file platform out)
	string(TOLOWER ${BIN2DEC_${platform}_SYSTEM} system)
	set(${out} bin2dec-${PROJECT_VERSION}-${system}-${BIN2DEC_${platform}_PROCESSOR}-setup.exe PARENT_SCOPE)
endfunction()

# The NSIS script, with every path in it: the program, the texts the zip
# has, the icon made by the platform's build.
function(bin2dec_installer_dist platform file)
	bin2dec_windows_texts()
	set(BIN2DEC_INSTALLER ${BIN2DEC_DIST_DIR}/${file})
	set(BIN2DEC_WINDOWS_PROGRAM ${BIN2DEC_${platform}_PROGRAM})
	set(BIN2DEC_ICON ${BIN2DEC_${platform}_BUILD}/icon/bin2dec.ico)
	set(script ${CMAKE_BINARY_DIR}/installer-${platform}.nsi)
	configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/installer.nsi.in ${script} @ONLY)
	bin2dec_dist_setting(BIN2DEC_INSTALLER_SCRIPT_${platform} ${script})
	bin2dec_needs_program(MAKENSIS makensis nsis ${file})
	bin2dec_dist_setting(BIN2DEC_MAKENSIS ${MAKENSIS})
endfunction()

function(bin2dec_installer_make)
	bin2dec_run(${BIN2DEC_MAKENSIS} -V2 -NOCD ${BIN2DEC_INSTALLER_SCRIPT_${BIN2DEC_ARTIFACT_PLATFORM}})
endfunction()

# What installer_test.sh does not see: its own version resource.
function(bin2dec_installer_check)
	bin2dec_check_version_resource(${BIN2DEC_DIST_DIR}/${BIN2DEC_ARTIFACT})
endfunction()

function(bin2dec_installer_tests platform file)
	add_test(NAME installer COMMAND sh ${PROJECT_SOURCE_DIR}/tests/installer_test.sh
		${BIN2DEC_DIST_DIR}/${file} ${BIN2DEC_DIST_DIR}/${BIN2DEC_${platform}_zip_FILE})
endfunction()
