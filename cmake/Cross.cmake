# Every platform a build makes, this machine's own and each one in
# BIN2DEC_CROSS_PLATFORMS, has its build folder BIN2DEC_<name>_BUILD, its
# program BIN2DEC_<name>_PROGRAM, BIN2DEC_<name>_MADE, a stamp newer than
# everything that build makes for the release's artifacts (CMakeLists.txt),
# on which those artifacts depend, and the launcher that runs its programs
# here, BIN2DEC_<name>_LAUNCHER (- for this machine's own; else
# tests/launcher.in, made for the platform).  The other platforms are the same sources built with the
# platform's toolchain, each in a build of its own under this one, with
# the same choices as this one.
include(ExternalProject)

# Writes FILE, a launcher (tests/launcher.in) that runs programs built for
# PROCESSOR as RUN says, with the C library in SYSROOT for qemu, or in the
# wine prefix WINEPREFIX.
function(bin2dec_write_launcher file RUN PROCESSOR SYSROOT WINEPREFIX)
	set(TESTS ${PROJECT_SOURCE_DIR}/tests)
	configure_file(${PROJECT_SOURCE_DIR}/tests/launcher.in ${file} @ONLY
		FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()

if(BIN2DEC_THIS_PLATFORM)
	set(name ${BIN2DEC_THIS_PLATFORM})
	set(BIN2DEC_${name}_BUILD ${CMAKE_BINARY_DIR})
	set(BIN2DEC_${name}_PROGRAM ${CMAKE_BINARY_DIR}/${BIN2DEC_${name}_PROGRAM_NAME})
	set(BIN2DEC_${name}_MADE ${CMAKE_BINARY_DIR}/made.stamp)
	set(BIN2DEC_${name}_LAUNCHER "-")
endif()

foreach(name IN LISTS BIN2DEC_CROSS_PLATFORMS)
	if(NOT BIN2DEC_${name}_TOOLCHAIN)
		message(FATAL_ERROR "Platform ${name} has no toolchain to cross-build it")
	endif()
	set(build ${CMAKE_BINARY_DIR}/${name})
	set(program ${build}/${BIN2DEC_${name}_PROGRAM_NAME})
	ExternalProject_Add(bin2dec_${name}
		SOURCE_DIR ${PROJECT_SOURCE_DIR}
		BINARY_DIR ${build}
		CMAKE_ARGS
			-DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchains/${BIN2DEC_${name}_TOOLCHAIN}.cmake
			-DBIN2DEC_PLATFORM=${name}
			-DBIN2DEC_CROSS_PROCESSOR=${BIN2DEC_${name}_PROCESSOR}
			-DBIN2DEC_CROSS_TRIPLET=${BIN2DEC_${name}_TRIPLET}
			-DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
			-DBIN2DEC_STATIC_RUNTIME=${BIN2DEC_STATIC_RUNTIME}
			-DBIN2DEC_RELEASE=${BIN2DEC_RELEASE}
			-DBIN2DEC_DEVELOPER_MODE=${BIN2DEC_DEVELOPER_MODE}
			-DBUILD_TESTING=OFF
		INSTALL_COMMAND ""
		BUILD_ALWAYS TRUE
		BUILD_BYPRODUCTS ${program} ${build}/made.stamp)
	set(BIN2DEC_${name}_BUILD ${build})
	set(BIN2DEC_${name}_PROGRAM ${program})
	set(BIN2DEC_${name}_MADE ${build}/made.stamp)

	set(BIN2DEC_${name}_LAUNCHER ${CMAKE_BINARY_DIR}/run-${name})
	bin2dec_write_launcher(${BIN2DEC_${name}_LAUNCHER} "${BIN2DEC_${name}_RUN}" ${BIN2DEC_${name}_PROCESSOR}
		"${BIN2DEC_${name}_SYSROOT}" ${CMAKE_BINARY_DIR}/wineprefix)
endforeach()
