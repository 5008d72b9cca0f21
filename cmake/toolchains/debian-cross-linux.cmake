# Cross-builds a Linux program with Debian's cross compiler, g++-<triplet>,
# against the C library that comes with it, for the processor of a row of
# cmake/Platforms.cmake: Cross.cmake gives the row's processor and triplet
# (BIN2DEC_CROSS_PROCESSOR, BIN2DEC_CROSS_TRIPLET).  A compiler that is
# missing stops the configure, naming its package.
if(NOT BIN2DEC_CROSS_PROCESSOR OR NOT BIN2DEC_CROSS_TRIPLET)
	message(FATAL_ERROR "debian-cross-linux.cmake is given a row's processor and triplet: "
		"-DBIN2DEC_CROSS_PROCESSOR=<PROCESSOR> -DBIN2DEC_CROSS_TRIPLET=<TRIPLET>")
endif()
# A test compile (try_compile) reads this file again, with these.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BIN2DEC_CROSS_PROCESSOR BIN2DEC_CROSS_TRIPLET)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${BIN2DEC_CROSS_PROCESSOR})

set(triplet ${BIN2DEC_CROSS_TRIPLET})
find_program(BIN2DEC_CROSS_COMPILER ${triplet}-g++)
if(NOT BIN2DEC_CROSS_COMPILER)
	message(FATAL_ERROR "No ${triplet}-g++ to cross-build for ${BIN2DEC_CROSS_PROCESSOR} (Debian: install "
		"g++-${triplet}); where Debian's triplet is not <processor>-linux-gnu, the row names it (TRIPLET)")
endif()
set(CMAKE_CXX_COMPILER ${BIN2DEC_CROSS_COMPILER})

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
