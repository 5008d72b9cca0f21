# deb: a Debian package of the platform's program, with its man page, menu
# entry, icon, metainfo, changelog and copyright.  Made by cpack in the
# platform's build; checked unpacked, and by lintian.

# Debian's name of each processor, as CMake names it.
set(BIN2DEC_DEB_ARCHITECTURES x86_64=amd64 aarch64=arm64 riscv64=riscv64 armv7l=armhf)

function(bin2dec_deb_file platform out)
	bin2dec_architecture(DEB ${BIN2DEC_${platform}_PROCESSOR} architecture)
	set(${out} bin2dec_${PROJECT_VERSION}_${architecture}.deb PARENT_SCOPE)
endfunction()

# The release's program is fully static: it depends on no package at all,
# and installs on any Debian or Ubuntu of its architecture.  lintian takes
# a static program for a mistake, so the package says why it is not one.
# An ordinary build's program gets its Depends from dpkg-shlibdeps.
macro(bin2dec_deb_package)
	list(APPEND BIN2DEC_PACKAGE_GENERATORS DEB)
	set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
	bin2dec_architecture(DEB ${BIN2DEC_${BIN2DEC_THIS_PLATFORM}_PROCESSOR} CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
	set(CPACK_DEBIAN_PACKAGE_SECTION utils)
	set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
	# Debian writes a blank line of a description as a lone point.
	string(REPLACE "\n\n" "\n.\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${BIN2DEC_DESCRIPTION}")
	set(CPACK_DEB_COMPONENT_INSTALL ON)
	if(BIN2DEC_FULLY_STATIC)
		set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
		bin2dec_deb_lintian_overrides(${CMAKE_CURRENT_BINARY_DIR}/lintian-overrides)
		install(FILES ${CMAKE_CURRENT_BINARY_DIR}/lintian-overrides
			DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME bin2dec
			COMPONENT lintian EXCLUDE_FROM_ALL)
		set(CPACK_BIN2DEC_DEB_COMPONENTS lintian)
	else()
		set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
	endif()
endmacro()

# What lintian says of a static program, each with the reason it is meant.
set(bin2dec_deb_static "\
# bin2dec is static on purpose: one package installs on every Debian and
# Ubuntu release of its architecture, whatever its C library.
bin2dec: statically-linked-binary [usr/bin/bin2dec]
")
set(bin2dec_deb_static-pie "\
# bin2dec is static on purpose: one package installs on every Debian and
# Ubuntu release of its architecture, whatever its C library.  A static
# position-independent program looks to lintian like a shared library that
# names none of the libraries it needs: it needs none.
bin2dec: shared-library-lacks-prerequisites [usr/bin/bin2dec]
")
function(bin2dec_deb_lintian_overrides file)
	file(WRITE ${file} "${bin2dec_deb_${BIN2DEC_FULLY_STATIC}}")
endfunction()

function(bin2dec_deb_make)
	bin2dec_cpack(DEB ${BIN2DEC_ARTIFACT_BUILD} ${BIN2DEC_DIST_WORK}/deb-${BIN2DEC_ARTIFACT_PLATFORM})
	file(COPY ${BIN2DEC_DIST_WORK}/deb-${BIN2DEC_ARTIFACT_PLATFORM}/${BIN2DEC_ARTIFACT} DESTINATION ${BIN2DEC_DIST_DIR})
endfunction()

function(bin2dec_deb_check)
	set(artifact ${BIN2DEC_DIST_DIR}/${BIN2DEC_ARTIFACT})
	bin2dec_output(architecture dpkg-deb --field ${artifact} Architecture)
	bin2dec_architecture(DEB ${BIN2DEC_ARTIFACT_PROCESSOR} expected)
	if(NOT architecture STREQUAL expected)
		bin2dec_fail("architecture ${architecture}")
	endif()
	bin2dec_output(depends dpkg-deb --field ${artifact} Depends)
	if(NOT depends STREQUAL "")
		bin2dec_fail("Depends: ${depends}")
	endif()
	bin2dec_check_folder(unpacked unpacked)
	bin2dec_run(dpkg-deb --extract ${artifact} ${unpacked})
	foreach(path usr/share/man/man1/bin2dec.1.gz usr/share/doc/bin2dec/copyright usr/share/doc/bin2dec/changelog.gz
		usr/share/applications/bin2dec.desktop usr/share/lintian/overrides/bin2dec)
		if(NOT EXISTS ${unpacked}/${path})
			bin2dec_fail("no ${path}")
		endif()
	endforeach()
	bin2dec_check_program(${unpacked}/usr/bin/bin2dec)
endfunction()

# lintian, with no error and no warning; and the package of this machine's
# own platform opened from the desktop's menu.
function(bin2dec_deb_tests platform file)
	add_test(NAME lintian.${file} COMMAND lintian --fail-on error,warning --display-info
		${BIN2DEC_DIST_DIR}/${file})
	if(platform STREQUAL BIN2DEC_THIS_PLATFORM)
		add_test(NAME desktop COMMAND sh ${PROJECT_SOURCE_DIR}/tests/desktop_test.sh
			${BIN2DEC_DIST_DIR}/${file})
	endif()
endfunction()
