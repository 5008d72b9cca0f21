# The platforms of a release: one row each.  Nothing else in the build
# names a platform, a system or a processor: what differs from one platform
# to the next is a column here, or its host's own file.  Columns:
#   SYSTEM, PROCESSOR  as CMake names them.  A build whose own system and
#               processor are a row's is that platform's build; any other
#               row is cross-built, in a build of its own under it.
#   HOST        the seam behind src/host.hpp that it compiles: posix,
#               windows or web.  cmake/hosts/<HOST>.cmake adds it, with all
#               that only that host needs.
#   PROGRAM_NAME  the program's file name (default bin2dec).
#   TOOLCHAIN   cmake/toolchains/<TOOLCHAIN>.cmake cross-builds for the
#               platform: debian-cross-linux for a Linux processor Debian
#               has a cross compiler for, g++-<TRIPLET>.
#   TRIPLET     that compiler's GNU triplet, where it is not
#               <PROCESSOR>-linux-gnu.
#   RUN         how its programs run on this machine: qemu-<its processor,
#               as qemu names it> (qemu's user-mode emulation, with the C
#               library in SYSROOT, by default that of the compiler,
#               /usr/<TRIPLET>), wine, or node (a program for the web
#               host, outside a page).
#   TABLES      the test tables its cross-built program runs (see
#               tests/CMakeLists.txt): dialogue, io_error.
#   LINK        how its release program is linked: static-pie, or static
#               where the C library has no static-PIE start file.
#   HARDEN, HARDEN_LINK  compile and link options that only this
#               platform's compiler takes, for its release program.
#   ARTIFACTS   what the release holds for it: a kind of artifact each,
#               cmake/artifacts/<kind>.cmake.
set(BIN2DEC_PLATFORM_COLUMNS
	SYSTEM PROCESSOR HOST PROGRAM_NAME TOOLCHAIN TRIPLET RUN SYSROOT TABLES LINK HARDEN HARDEN_LINK ARTIFACTS)
set(BIN2DEC_ALL_PLATFORMS)
function(bin2dec_platform name)
	cmake_parse_arguments(PARSE_ARGV 1 row ""
		"SYSTEM;PROCESSOR;HOST;PROGRAM_NAME;TOOLCHAIN;TRIPLET;RUN;SYSROOT;LINK"
		"TABLES;HARDEN;HARDEN_LINK;ARTIFACTS")
	if(NOT row_PROGRAM_NAME)
		set(row_PROGRAM_NAME bin2dec)
	endif()
	if(row_TOOLCHAIN STREQUAL "debian-cross-linux" AND NOT row_TRIPLET)
		set(row_TRIPLET ${row_PROCESSOR}-linux-gnu)
	endif()
	if(row_TRIPLET AND NOT row_SYSROOT)
		set(row_SYSROOT /usr/${row_TRIPLET})
	endif()
	foreach(column IN LISTS BIN2DEC_PLATFORM_COLUMNS)
		set(BIN2DEC_${name}_${column} "${row_${column}}" PARENT_SCOPE)
	endforeach()
	set(BIN2DEC_ALL_PLATFORMS ${BIN2DEC_ALL_PLATFORMS} ${name} PARENT_SCOPE)
endfunction()

bin2dec_platform(amd64 SYSTEM Linux PROCESSOR x86_64 HOST posix
	LINK static-pie HARDEN -fcf-protection HARDEN_LINK LINKER:-z,pack-relative-relocs
	ARTIFACTS deb rpm tarball)
bin2dec_platform(arm64 SYSTEM Linux PROCESSOR aarch64 HOST posix TOOLCHAIN debian-cross-linux
	RUN qemu-aarch64 TABLES dialogue LINK static-pie ARTIFACTS deb rpm tarball)
# Debian 12's riscv64 and armhf cross C libraries have no static-PIE start
# file (rcrt1.o): those programs are plain static, at a fixed address.
# Debian's armhf is ARMv7: its program runs on the Pi 2 and later under a
# 32-bit Raspberry Pi OS, not on the ARMv6 Pi 1 and Pi Zero, for which
# Debian has no C library.
bin2dec_platform(riscv64 SYSTEM Linux PROCESSOR riscv64 HOST posix TOOLCHAIN debian-cross-linux
	RUN qemu-riscv64 TABLES dialogue LINK static ARTIFACTS deb tarball)
bin2dec_platform(armhf SYSTEM Linux PROCESSOR armv7l HOST posix TOOLCHAIN debian-cross-linux
	TRIPLET arm-linux-gnueabihf RUN qemu-arm TABLES dialogue LINK static ARTIFACTS deb tarball)
bin2dec_platform(windows SYSTEM Windows PROCESSOR x86_64 HOST windows TOOLCHAIN mingw-w64-x86_64
	PROGRAM_NAME bin2dec.exe RUN wine TABLES dialogue io_error ARTIFACTS zip installer msi)
bin2dec_platform(web SYSTEM Emscripten PROCESSOR x86 HOST web TOOLCHAIN emscripten
	PROGRAM_NAME bin2dec.js RUN node TABLES dialogue ARTIFACTS page)

# This build's own row: the one a cross build is made for, or else the one
# whose system and processor are this build's.  A build that is none of the
# release's platforms (a Mac, a BSD) is an ordinary build for a host of its
# system's kind, with nothing to release.
set(BIN2DEC_PLATFORM "" CACHE STRING "This build's platform, a row of cmake/Platforms.cmake (found from the system and processor when empty)")
set(BIN2DEC_THIS_PLATFORM ${BIN2DEC_PLATFORM})
if(NOT BIN2DEC_THIS_PLATFORM)
	foreach(name IN LISTS BIN2DEC_ALL_PLATFORMS)
		if(BIN2DEC_${name}_SYSTEM STREQUAL CMAKE_SYSTEM_NAME AND
		   BIN2DEC_${name}_PROCESSOR STREQUAL CMAKE_SYSTEM_PROCESSOR)
			set(BIN2DEC_THIS_PLATFORM ${name})
		endif()
	endforeach()
elseif(NOT BIN2DEC_THIS_PLATFORM IN_LIST BIN2DEC_ALL_PLATFORMS)
	message(FATAL_ERROR "No platform '${BIN2DEC_THIS_PLATFORM}' in cmake/Platforms.cmake")
endif()
if(BIN2DEC_THIS_PLATFORM)
	set(BIN2DEC_HOST ${BIN2DEC_${BIN2DEC_THIS_PLATFORM}_HOST})
elseif(CMAKE_SYSTEM_NAME STREQUAL "Windows")
	set(BIN2DEC_HOST windows)
else()
	set(BIN2DEC_HOST posix)
endif()
