# msi: a Windows Installer package of the Windows program, for what a
# school's IT deploys with (Group Policy, and most deployment tools): per
# machine, under Program Files, a Start-menu shortcut, an entry in
# Settings, Apps with its uninstaller, and bin2dec's fixed UpgradeCode, so
# that a newer package replaces an older one; `msiexec /i FILE /qn`
# installs it and `msiexec /x FILE /qn` removes it.  Installed silently,
# it has no pages; it holds the licence and every README, as the zip and
# the installer do (BIN2DEC_WINDOWS_TEXTS).  Made from
# packaging/windows/bin2dec.wxs by packaging/windows/msi.sh.  Tested for
# the program it holds; and under wine in a prefix of its own
# (msi.<platform>, tests/msi_test.sh), for the texts too.
function(bin2dec_msi platform out)
	bin2dec_artifact_name(msi ${platform} file)
	set(artifact ${BIN2DEC_DIST_DIR}/${file})
	foreach(tool wixl:wixl msibuild:msitools faketime:faketime msiextract:msitools msiinfo:msitools)
		string(REPLACE ":" ";" tool ${tool})
		list(GET tool 0 name)
		string(TOUPPER ${name} var)
		bin2dec_needs_program(${var} ${tool} ${file})
	endforeach()
	bin2dec_architecture(MSI ${BIN2DEC_${platform}_PROCESSOR} architecture)
	# The same files, as an older version that the tests replace.
	set(older_version 0.0.1)
	set(older ${BIN2DEC_RELEASE_WORK}/bin2dec-${older_version}-${platform}.msi)
	set(make sh ${PROJECT_SOURCE_DIR}/packaging/windows/msi.sh)
	set(inputs ${BIN2DEC_SOURCE_DATE_EPOCH} ${BIN2DEC_VENDOR} ${PROJECT_DESCRIPTION}
		${PROJECT_SOURCE_DIR}/packaging/windows/bin2dec.wxs ${BIN2DEC_${platform}_PROGRAM}
		${BIN2DEC_${platform}_BUILD}/icon/bin2dec.ico ${BIN2DEC_WINDOWS_TEXTS})
	add_custom_command(OUTPUT ${artifact} ${older}
		COMMAND ${make} ${artifact} ${PROJECT_VERSION} ${architecture} ${inputs}
		COMMAND ${make} ${older} ${older_version} ${architecture} ${inputs}
		DEPENDS ${PROJECT_SOURCE_DIR}/packaging/windows/msi.sh ${PROJECT_SOURCE_DIR}/packaging/windows/bin2dec.wxs
			${BIN2DEC_${platform}_MADE} ${BIN2DEC_WINDOWS_TEXTS}
		COMMENT "Making ${file}"
		VERBATIM)

	bin2dec_test_program(${file} bin2dec/bin2dec.exe ${platform})
	set(prefix ${BIN2DEC_RELEASE_WORK}/msi-prefix-${platform})
	set(launcher ${BIN2DEC_RELEASE_WORK}/run-msi-${platform})
	bin2dec_write_launcher(${launcher} wine ${BIN2DEC_${platform}_PROCESSOR} "" ${prefix})
	add_test(NAME msi.${platform} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/msi_test.sh ${launcher} ${prefix} ${artifact}
		${PROJECT_VERSION} ${BIN2DEC_${platform}_PROGRAM} ${older} ${older_version} ${BIN2DEC_WINDOWS_TEXTS})
	set(${out} ${file} PARENT_SCOPE)
endfunction()
