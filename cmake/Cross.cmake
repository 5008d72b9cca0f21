# Every platform a build makes, this machine's own and each one in
# BIN2DEC_CROSS_PLATFORMS, has its build folder BIN2DEC_<name>_BUILD, its
# program BIN2DEC_<name>_PROGRAM made by the target BIN2DEC_<name>_TARGET,
# and the launcher that runs its programs here, BIN2DEC_<name>_LAUNCHER
# (- for this machine's own; else tests/launcher.in, made for the
# platform).  The other platforms are the same sources built with the
# platform's toolchain, each in a build of its own under this one.  With
# BIN2DEC_DIST, each platform of the release that has a fully static
# program gets one more build for it, BIN2DEC_<name>_STATIC_BUILD.
include(ExternalProject)

if(BIN2DEC_HOST_PLATFORM)
	set(BIN2DEC_${BIN2DEC_HOST_PLATFORM}_BUILD ${CMAKE_BINARY_DIR})
	set(BIN2DEC_${BIN2DEC_HOST_PLATFORM}_PROGRAM ${CMAKE_BINARY_DIR}/bin2dec)
	set(BIN2DEC_${BIN2DEC_HOST_PLATFORM}_TARGET bin2dec)
	set(BIN2DEC_${BIN2DEC_HOST_PLATFORM}_LAUNCHER "-")
endif()

function(bin2dec_sub_build target build toolchain)
	set(toolchain_argument)
	if(toolchain)
		set(toolchain_argument -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/${toolchain}.cmake)
	endif()
	ExternalProject_Add(${target}
		SOURCE_DIR ${PROJECT_SOURCE_DIR}
		BINARY_DIR ${build}
		CMAKE_ARGS
			${toolchain_argument}
			-DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
			-DBIN2DEC_STATIC_RUNTIME=${BIN2DEC_STATIC_RUNTIME}
			-DBIN2DEC_RELEASE=${BIN2DEC_RELEASE}
			-DBUILD_TESTING=OFF
			${ARGN}
		INSTALL_COMMAND ""
		BUILD_ALWAYS TRUE
		BUILD_BYPRODUCTS ${build}/bin2dec ${build}/bin2dec.exe)
endfunction()

if(BIN2DEC_DIST)
	foreach(name IN LISTS BIN2DEC_HOST_PLATFORM BIN2DEC_CROSS_PLATFORMS)
		if(BIN2DEC_${name}_STATIC)
			set(toolchain ${BIN2DEC_${name}_TOOLCHAIN})
			if(name STREQUAL BIN2DEC_HOST_PLATFORM)
				set(toolchain)
			endif()
			set(BIN2DEC_${name}_STATIC_BUILD ${CMAKE_BINARY_DIR}/${name}-static)
			bin2dec_sub_build(bin2dec_${name}_static ${BIN2DEC_${name}_STATIC_BUILD} "${toolchain}"
				-DBIN2DEC_FULLY_STATIC=${BIN2DEC_${name}_STATIC})
		endif()
	endforeach()
endif()

foreach(name IN LISTS BIN2DEC_CROSS_PLATFORMS)
	if(NOT BIN2DEC_${name}_TOOLCHAIN)
		message(FATAL_ERROR "Platform ${name} has no toolchain to cross-build it")
	endif()
	set(build ${CMAKE_BINARY_DIR}/${name})
	set(program ${build}/bin2dec)
	if(BIN2DEC_${name}_SYSTEM STREQUAL "Windows")
		set(program ${build}/bin2dec.exe)
	endif()
	bin2dec_sub_build(bin2dec_${name} ${build} ${BIN2DEC_${name}_TOOLCHAIN})
	set(BIN2DEC_${name}_BUILD ${build})
	set(BIN2DEC_${name}_PROGRAM ${program})
	set(BIN2DEC_${name}_TARGET bin2dec_${name})

	set(RUN ${BIN2DEC_${name}_RUN})
	set(PROCESSOR ${BIN2DEC_${name}_PROCESSOR})
	set(SYSROOT ${BIN2DEC_${name}_SYSROOT})
	set(WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
	set(BIN2DEC_${name}_LAUNCHER ${CMAKE_BINARY_DIR}/run-${name})
	configure_file(tests/launcher.in ${BIN2DEC_${name}_LAUNCHER} @ONLY
		FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
