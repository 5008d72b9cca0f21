# rpm: an RPM package of the platform's program, with the same files as the
# Debian package and a changelog made from the Debian one.  The program is
# fully static, so that it requires nothing but rtld(GNU_HASH) and runs on
# every RPM distribution still supported (RHEL 8 has glibc 2.28).  Made by
# cpack in the platform's build; checked unpacked, and by rpmlint.

# RPM's name of each processor, as CMake names it.
set(BIN2DEC_RPM_ARCHITECTURES x86_64=x86_64 aarch64=aarch64)

function(bin2dec_rpm_file platform out)
	bin2dec_architecture(RPM ${BIN2DEC_${platform}_PROCESSOR} architecture)
	set(${out} bin2dec-${PROJECT_VERSION}-1.${architecture}.rpm PARENT_SCOPE)
endfunction()

# Real metadata, no relocatable prefix, and nothing of the build host or
# time but SOURCE_DATE_EPOCH.
macro(bin2dec_rpm_package)
	list(APPEND BIN2DEC_PACKAGE_GENERATORS RPM)
	set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
	bin2dec_architecture(RPM ${BIN2DEC_${BIN2DEC_THIS_PLATFORM}_PROCESSOR} CPACK_RPM_PACKAGE_ARCHITECTURE)
	set(CPACK_RPM_PACKAGE_LICENSE MIT)
	set(CPACK_RPM_PACKAGE_URL ${PROJECT_HOMEPAGE_URL})
	set(CPACK_RPM_PACKAGE_SUMMARY "Convert eight binary digits to a decimal number")
	set(CPACK_RPM_PACKAGE_DESCRIPTION "${BIN2DEC_DESCRIPTION}")
	set(CPACK_RPM_PACKAGE_GROUP "Applications/Engineering")
	set(CPACK_RPM_PACKAGE_RELEASE 1)
	set(CPACK_RPM_PACKAGE_RELOCATABLE OFF)
	set(CPACK_RPM_COMPONENT_INSTALL ON)
	# Folders that the distributions' base packages own.
	set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
		/usr/share/applications /usr/share/icons /usr/share/icons/hicolor
		/usr/share/icons/hicolor/scalable /usr/share/icons/hicolor/scalable/apps
		/usr/share/metainfo /usr/share/man /usr/share/man/man1 /usr/share/doc)
	# rpmbuild's own post-install scripts are left out: the files are
	# already compressed and stripped, and Debian's copies of them need
	# bash.  In their place every file gets SOURCE_DATE_EPOCH as its time,
	# when it is set (rpmbuild would only lower the newer ones to it).
	set(CPACK_RPM_SPEC_MORE_DEFINE "\
%define packager ${CPACK_PACKAGE_CONTACT}
%define __os_install_post test -z $SOURCE_DATE_EPOCH || find %{buildroot} -exec touch -h -d @$SOURCE_DATE_EPOCH {} +
%define debug_package %{nil}
%define _buildhost reproducible
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1")
	bin2dec_rpm_changelog(${CMAKE_CURRENT_BINARY_DIR}/rpm-changelog)
	set(CPACK_RPM_CHANGELOG_FILE ${CMAKE_CURRENT_BINARY_DIR}/rpm-changelog)
endmacro()

# The Debian changelog, in RPM's form.
function(bin2dec_rpm_changelog file)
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
	file(WRITE ${file} "${rpm_changelog}")
endfunction()

function(bin2dec_rpm_make)
	bin2dec_cpack(RPM ${BIN2DEC_ARTIFACT_BUILD} ${BIN2DEC_DIST_WORK}/rpm-${BIN2DEC_ARTIFACT_PLATFORM})
	file(COPY ${BIN2DEC_DIST_WORK}/rpm-${BIN2DEC_ARTIFACT_PLATFORM}/${BIN2DEC_ARTIFACT} DESTINATION ${BIN2DEC_DIST_DIR})
endfunction()

function(bin2dec_rpm_check)
	set(artifact ${BIN2DEC_DIST_DIR}/${BIN2DEC_ARTIFACT})
	bin2dec_output(architecture rpm -qp --queryformat %{ARCH} ${artifact})
	bin2dec_architecture(RPM ${BIN2DEC_ARTIFACT_PROCESSOR} expected)
	if(NOT architecture STREQUAL expected)
		bin2dec_fail("architecture ${architecture}")
	endif()
	bin2dec_output(prefixes rpm -qp --queryformat %{PREFIXES} ${artifact})
	if(NOT prefixes STREQUAL "(none)")
		bin2dec_fail("relocatable: ${prefixes}")
	endif()
	# Nothing that an RPM distribution of 2018 (glibc 2.28) lacks: no
	# library at all, only what rpm and every glibc provide.
	bin2dec_output(requires rpm -qp --requires ${artifact})
	string(REGEX REPLACE "(^|\n)(rpmlib\\(|rtld\\(GNU_HASH\\))[^\n]*" "" requires "${requires}")
	string(STRIP "${requires}" requires)
	if(NOT requires STREQUAL "")
		bin2dec_fail("requires ${requires}")
	endif()
	foreach(field License URL Summary)
		bin2dec_output(value rpm -qp --queryformat %{${field}} ${artifact})
		if(value STREQUAL "" OR value STREQUAL "(none)")
			bin2dec_fail("no ${field}")
		endif()
	endforeach()
	bin2dec_output(changelog rpm -qp --changelog ${artifact})
	if(NOT changelog MATCHES "(^|\n)\\* [^\n]* - ${PROJECT_VERSION}-1(\n|$)")
		bin2dec_fail("no changelog entry for ${PROJECT_VERSION}")
	endif()
	bin2dec_check_folder(unpacked unpacked)
	execute_process(COMMAND rpm2cpio ${artifact} COMMAND cpio -idm --quiet
		WORKING_DIRECTORY ${unpacked} RESULT_VARIABLE failed)
	if(failed)
		bin2dec_fail("cannot unpack it")
	endif()
	foreach(path usr/bin/bin2dec usr/share/man/man1/bin2dec.1.gz usr/share/applications/bin2dec.desktop
		usr/share/icons/hicolor/scalable/apps/bin2dec.svg usr/share/metainfo/invalid.bin2dec.bin2dec.metainfo.xml)
		if(NOT EXISTS ${unpacked}/${path})
			bin2dec_fail("no ${path}")
		endif()
	endforeach()
	if(EXISTS ${unpacked}/usr/share/lintian)
		bin2dec_fail("it holds lintian's overrides")
	endif()
	bin2dec_check_program(${unpacked}/usr/bin/bin2dec)
endfunction()

# rpmlint with the project's settings: no error and no warning.
function(bin2dec_rpm_tests platform file)
	add_test(NAME rpmlint.${file} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/rpmlint_test.sh
		${PROJECT_SOURCE_DIR}/packaging/rpm/rpmlint.toml ${BIN2DEC_DIST_DIR}/${file})
endfunction()
