# The platforms of a release: one row each, and nothing else in the build
# names a platform.  Columns:
#   SYSTEM, PROCESSOR  as CMake names them.  A build whose own system and
#               processor are a row's is that platform's native build; any
#               other row is cross-built, in a build of its own under it.
#   TOOLCHAIN   cmake/<TOOLCHAIN>.cmake cross-builds for the platform.
#   RUN         how its programs run on this machine: qemu (qemu-<PROCESSOR>
#               with the C library in SYSROOT) or wine.
#   DEB, RPM    the architecture's name in Debian and RPM packages.
#   STATIC      how its program for any Linux is linked: static-pie, or
#               static where the C library has no static-PIE start file.
#   ARTIFACTS   what the release holds for it: deb, rpm, tarball (the
#               fully static program), zip, installer (NSIS).
set(BIN2DEC_ALL_PLATFORMS)
function(bin2dec_platform name)
	cmake_parse_arguments(PARSE_ARGV 1 row "" "SYSTEM;PROCESSOR;TOOLCHAIN;RUN;SYSROOT;DEB;RPM;STATIC" "ARTIFACTS")
	foreach(column SYSTEM PROCESSOR TOOLCHAIN RUN SYSROOT DEB RPM STATIC ARTIFACTS)
		set(BIN2DEC_${name}_${column} "${row_${column}}" PARENT_SCOPE)
	endforeach()
	set(BIN2DEC_ALL_PLATFORMS ${BIN2DEC_ALL_PLATFORMS} ${name} PARENT_SCOPE)
endfunction()

bin2dec_platform(amd64 SYSTEM Linux PROCESSOR x86_64
	DEB amd64 RPM x86_64 STATIC static-pie ARTIFACTS deb rpm tarball)
bin2dec_platform(arm64 SYSTEM Linux PROCESSOR aarch64 TOOLCHAIN aarch64-linux-gnu
	RUN qemu SYSROOT /usr/aarch64-linux-gnu DEB arm64 RPM aarch64 STATIC static-pie ARTIFACTS deb rpm tarball)
bin2dec_platform(riscv64 SYSTEM Linux PROCESSOR riscv64 TOOLCHAIN riscv64-linux-gnu
	RUN qemu SYSROOT /usr/riscv64-linux-gnu DEB riscv64 STATIC static ARTIFACTS deb tarball)
bin2dec_platform(windows SYSTEM Windows PROCESSOR x86_64 TOOLCHAIN mingw-w64-x86_64
	RUN wine ARTIFACTS zip installer)

# This build's own row, if it has one.
set(BIN2DEC_HOST_PLATFORM)
foreach(name IN LISTS BIN2DEC_ALL_PLATFORMS)
	if(BIN2DEC_${name}_SYSTEM STREQUAL CMAKE_SYSTEM_NAME AND
	   BIN2DEC_${name}_PROCESSOR STREQUAL CMAKE_SYSTEM_PROCESSOR)
		set(BIN2DEC_HOST_PLATFORM ${name})
	endif()
endforeach()
