# Compiles the web page's program to WebAssembly with Debian's emscripten
# (package emscripten).  Its linker runs JavaScript tools with the
# machine's node, which must find Debian's JavaScript modules (acorn) too.
set(platform_file /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS ${platform_file})
	message(FATAL_ERROR "No ${platform_file}: install emscripten")
endif()
include(${platform_file})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
