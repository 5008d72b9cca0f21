# A package of a distribution's format (cpack's GENERATOR: DEB, RPM) of
# the platform's program, with its man page in English and in each of
# BIN2DEC_LANGUAGES, menu entry, icon, metainfo, changelog and copyright,
# made by cpack in the platform's build (Packages.cmake, which also says
# why lintian's overrides for a static program are there; an RPM's
# changelog is made from the Debian one).  Tested unpacked: its program,
# its manuals, and that it needs no package a distribution of its format
# could lack (artifact_test.sh's check that the format names: a .deb
# depends on nothing, an .rpm requires only what rpm and glibc provide);
# and by the format's own linter.  What the formats differ in, by
# generator: NEEDS, the check of what it needs; LINTER, the linter, which
# names its test; LINT, the linter's command, before the package.
include_guard(GLOBAL)
set(BIN2DEC_PACKAGE_DEB_NEEDS depends)
set(BIN2DEC_PACKAGE_DEB_LINTER lintian)
set(BIN2DEC_PACKAGE_DEB_LINT lintian --fail-on error,warning --display-info)
set(BIN2DEC_PACKAGE_RPM_NEEDS requires)
set(BIN2DEC_PACKAGE_RPM_LINTER rpmlint)
set(BIN2DEC_PACKAGE_RPM_LINT sh ${PROJECT_SOURCE_DIR}/tests/rpmlint_test.sh
	${PROJECT_SOURCE_DIR}/packaging/rpm/rpmlint.toml)

# GENERATOR's package for PLATFORM, of the artifact kind KIND, its file
# name into OUT.
function(bin2dec_package generator kind platform out)
	bin2dec_artifact_name(${kind} ${platform} file)
	set(artifact ${BIN2DEC_DIST_DIR}/${file})
	bin2dec_cpack_artifact(${generator} ${platform} ${file})
	bin2dec_test_program(${file} usr/bin/bin2dec ${platform})
	set(manuals usr/share/man/man1/bin2dec.1.gz)
	foreach(language IN LISTS BIN2DEC_LANGUAGES)
		list(APPEND manuals usr/share/man/${language}/man1/bin2dec.1.gz)
	endforeach()
	add_test(NAME dist.${file}.holds COMMAND ${BIN2DEC_ARTIFACT_TEST} ${artifact} holds ${manuals})
	set(needs ${BIN2DEC_PACKAGE_${generator}_NEEDS})
	add_test(NAME dist.${file}.${needs} COMMAND ${BIN2DEC_ARTIFACT_TEST} ${artifact} ${needs})
	add_test(NAME ${BIN2DEC_PACKAGE_${generator}_LINTER}.${file} COMMAND ${BIN2DEC_PACKAGE_${generator}_LINT} ${artifact})
	set(${out} ${file} PARENT_SCOPE)
endfunction()
