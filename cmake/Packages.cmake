# This platform's packages, as its row lists them, made by cpack in its
# build (`cpack -G DEB`, `cpack -G RPM`): what they share is here, what
# each kind has of its own is its module's (cmake/artifacts/<kind>.cmake).
# Each holds the `program` component and the `debian` one (changelog and
# copyright), and whatever components the kind adds for itself, listed in
# CPACK_BIN2DEC_<generator>_COMPONENTS.
include(cmake/Artifacts.cmake)
set(package_kinds)
foreach(kind IN LISTS BIN2DEC_${BIN2DEC_THIS_PLATFORM}_ARTIFACTS)
	bin2dec_artifact_kind(${kind})
	if(COMMAND bin2dec_${kind}_package)
		list(APPEND package_kinds ${kind})
	endif()
endforeach()
if(NOT package_kinds)
	return()
endif()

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
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack-components.cmake)

foreach(kind IN LISTS package_kinds)
	cmake_language(CALL bin2dec_${kind}_package)
endforeach()
set(CPACK_GENERATOR ${BIN2DEC_PACKAGE_GENERATORS})
include(CPack)
