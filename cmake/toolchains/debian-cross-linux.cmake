# Cross-builds a Linux program with Debian's cross compiler for
# CMAKE_SYSTEM_PROCESSOR (package g++-<triplet>, the triplet being
# <processor>-linux-gnu unless the toolchain file names it), against the C
# library that comes with it.  Included by each platform's toolchain file.
set(CMAKE_SYSTEM_NAME Linux)
if(NOT DEFINED triplet)
	set(triplet ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu)
endif()

set(CMAKE_CXX_COMPILER ${triplet}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
