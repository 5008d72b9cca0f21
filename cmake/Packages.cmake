# This platform's packages, as its row lists them (deb, rpm), made by cpack
# in its build (`cpack -G DEB`, `cpack -G RPM`).  Each holds the `program`
# component and the `debian` one (changelog and copyright), and whatever
# components its generator adds, listed in CPACK_BIN2DEC_<generator>_COMPONENTS.

# Each package format's name of each processor, as CMake names it (the
# Windows installers' too).
set(BIN2DEC_DEB_ARCHITECTURES x86_64=amd64 aarch64=arm64 riscv64=riscv64 armv7l=armhf)
set(BIN2DEC_RPM_ARCHITECTURES x86_64=x86_64 aarch64=aarch64)
set(BIN2DEC_MSI_ARCHITECTURES x86_64=x64 i686=x86)
# NSIS's name of the processor and character set its installer targets.
set(BIN2DEC_NSIS_ARCHITECTURES x86_64=amd64-unicode i686=x86-unicode)

# FORMAT's name of PROCESSOR, from BIN2DEC_<FORMAT>_ARCHITECTURES, into VAR.
function(bin2dec_architecture format processor var)
	set(found)
	foreach(pair IN LISTS BIN2DEC_${format}_ARCHITECTURES)
		if(pair MATCHES "^${processor}=(.+)$")
			set(found ${CMAKE_MATCH_1})
		endif()
	endforeach()
	if(NOT found)
		message(FATAL_ERROR "${format} has no name for the processor ${processor}: add "
			"${processor}=<${format}'s name for it> to BIN2DEC_${format}_ARCHITECTURES in cmake/Packages.cmake")
	endif()
	set(${var} ${found} PARENT_SCOPE)
endfunction()

set(BIN2DEC_PACKAGE_GENERATORS)
foreach(kind deb rpm)
	if(kind IN_LIST BIN2DEC_${BIN2DEC_THIS_PLATFORM}_ARTIFACTS)
		string(TOUPPER ${kind} generator)
		list(APPEND BIN2DEC_PACKAGE_GENERATORS ${generator})
	endif()
endforeach()
if(NOT BIN2DEC_PACKAGE_GENERATORS)
	return()
endif()

set(CPACK_GENERATOR ${BIN2DEC_PACKAGE_GENERATORS})
set(CPACK_PACKAGE_NAME bin2dec)
set(CPACK_PACKAGE_VENDOR "${BIN2DEC_VENDOR}")
set(CPACK_PACKAGE_CONTACT "${BIN2DEC_VENDOR} <bin2dec@packages.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert eight binary digits to a decimal number")
set(BIN2DEC_DESCRIPTION "\
bin2dec asks at the console for the eight digits of a binary number,
leftmost first, and shows its decimal value. It then waits for a key, so
that a console window opened for it stays open, and exits.

Bad input gives no error: reading stops at the first thing that is not a
number and the digits read so far are added up.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL program debian)
# Read by cpack for each generator: that package's components.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack-components.cmake)

# Debian.  The release's program is fully static: it depends on no package
# at all, and installs on any Debian or Ubuntu of its architecture.
# lintian takes a static program for a mistake, so the package says why it
# is not one, for each way of linking.  An ordinary build's program gets
# its Depends from dpkg-shlibdeps.
set(lintian_overrides_static "\
# bin2dec is static on purpose: one package installs on every Debian and
# Ubuntu release of its architecture, whatever its C library.
bin2dec: statically-linked-binary [usr/bin/bin2dec]
")
set(lintian_overrides_static-pie "\
# bin2dec is static on purpose: one package installs on every Debian and
# Ubuntu release of its architecture, whatever its C library.  A static
# position-independent program looks to lintian like a shared library that
# names none of the libraries it needs: it needs none.
bin2dec: shared-library-lacks-prerequisites [usr/bin/bin2dec]
")
if(DEB IN_LIST BIN2DEC_PACKAGE_GENERATORS)
	set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
	bin2dec_architecture(DEB ${BIN2DEC_${BIN2DEC_THIS_PLATFORM}_PROCESSOR} CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
	set(CPACK_DEBIAN_PACKAGE_SECTION utils)
	set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
	# Debian writes a blank line of a description as a lone point.
	string(REPLACE "\n\n" "\n.\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${BIN2DEC_DESCRIPTION}")
	set(CPACK_DEB_COMPONENT_INSTALL ON)
	if(BIN2DEC_FULLY_STATIC)
		set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
		file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/lintian-overrides "${lintian_overrides_${BIN2DEC_FULLY_STATIC}}")
		bin2dec_install(FILES ${CMAKE_CURRENT_BINARY_DIR}/lintian-overrides
			DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME bin2dec
			COMPONENT lintian EXCLUDE_FROM_ALL)
		set(CPACK_BIN2DEC_DEB_COMPONENTS lintian)
	else()
		set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
	endif()
endif()

# RPM: real metadata, no relocatable prefix, and nothing of the build host
# or time but SOURCE_DATE_EPOCH.  The program is fully static, so that it
# requires nothing but rtld(GNU_HASH) and runs on every RPM distribution
# still supported (RHEL 8 has glibc 2.28).
if(RPM IN_LIST BIN2DEC_PACKAGE_GENERATORS)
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
	foreach(language IN LISTS BIN2DEC_LANGUAGES)
		list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man/${language}
			/usr/share/man/${language}/man1)
	endforeach()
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
	# The Debian changelog, in RPM's form.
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
	file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/rpm-changelog "${rpm_changelog}")
	set(CPACK_RPM_CHANGELOG_FILE ${CMAKE_CURRENT_BINARY_DIR}/rpm-changelog)
	set_property(GLOBAL APPEND PROPERTY BIN2DEC_MADE ${CPACK_RPM_CHANGELOG_FILE})
endif()

include(CPack)
set_property(GLOBAL APPEND PROPERTY BIN2DEC_MADE ${CMAKE_BINARY_DIR}/CPackConfig.cmake ${CPACK_PROJECT_CONFIG_FILE})
