# Read by cpack for a cross-built package: its Depends, worked out from the
# binary itself.  dpkg-shlibdeps cannot do it here: Debian's cross libraries
# come without the symbols files it reads, and their shlibs files name the
# newest C library, not the oldest one the binary can run with.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
	return()
endif()
execute_process(
	COMMAND ${CPACK_BIN2DEC_READELF} --dynamic --version-info ${CPACK_BIN2DEC_PROGRAM}
	OUTPUT_VARIABLE elf
	COMMAND_ERROR_IS_FATAL ANY)

# Only the C library and its dynamic loader, both from the libc6 package.
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" needed "${elf}")
foreach(line IN LISTS needed)
	if(NOT line MATCHES "\\[(libc\\.so\\.6|ld-linux[^]]*)\\]")
		message(FATAL_ERROR "bin2dec needs a library the package does not depend on: ${line}")
	endif()
endforeach()

# The newest symbol version it uses is the oldest C library it runs with.
string(REGEX MATCHALL "GLIBC_[0-9]+\\.[0-9]+(\\.[0-9]+)?" versions "${elf}")
list(TRANSFORM versions REPLACE "GLIBC_" "")
list(REMOVE_DUPLICATES versions)
list(SORT versions COMPARE NATURAL ORDER DESCENDING)
list(GET versions 0 newest)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${newest})")
