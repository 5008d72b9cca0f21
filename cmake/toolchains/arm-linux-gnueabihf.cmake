# The 32-bit ARM Linux program (Debian's armhf, as Raspberry Pi OS's 32-bit
# images have it), cross-built with Debian's g++-arm-linux-gnueabihf for
# ARMv7, the processor `uname -m` names armv7l.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(triplet arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
