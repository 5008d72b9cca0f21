# The web host: the program compiled to WebAssembly, bin2dec.js and
# bin2dec.wasm, for a page (web/) or for node; host_web.cpp hands its reads
# and its closing wait to whoever runs it.
target_sources(bin2dec PRIVATE src/host_web.cpp)

# The page shows the program's cells as it reads them: web_cells.cpp
# compiles the program, bin2dec.cpp as it is, with a function that tells
# the page where they are.
set_source_files_properties(src/bin2dec.cpp PROPERTIES HEADER_FILE_ONLY ON)
target_sources(bin2dec PRIVATE src/web_cells.cpp)

# A read waits on a promise, through Asyncify.  Instrumenting every function
# that might be on the stack then would double the .wasm, so only those
# that can be are: the program's (host_pause is inlined into main), the
# shared stream buffer's (host_read is inlined into it), and the parts of
# the standard library's integer extraction that read from it.  Which
# those are depends on what the optimiser inlines, so the program is always
# built with the same options; the tests show it right.  The program's
# names here (main, lire, Input) say so where they are defined.
set(char_traits "std::__2::char_traits<char>")
set(iterator "std::__2::istreambuf_iterator<char, ${char_traits} >")
set(can_wait
	"main" "lire*" "*Input::*"
	"std::__2::basic_streambuf<char, ${char_traits} >::*"
	"${iterator}::*"
	"*std::__2::operator==<char, ${char_traits} >*"
	"*std::__2::operator!=<char, ${char_traits} >*"
	"std::__2::num_get<char, ${iterator} >::*"
	"*std::__2::basic_istream<char, ${char_traits} >*")
list(JOIN can_wait "\", \"" can_wait)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/can-wait.json "[\"${can_wait}\"]\n")

# The smallest download: no -g (which would also put the build's path in
# it), no exception handling (nothing is caught; a throw aborts), the
# smallest allocator, no file system (standard output goes straight to the
# page), the browsers' own UTF-8 decoder, no eval (the page forbids it),
# and of the module's options only those its hosts give.  Its memory
# grows as the native program's does: libc++ gathers a number's digits
# before it converts them, and a paste may be one number of megabytes.
# main is started by whoever runs it, who takes its status once it is
# done.
set(web_options -Oz -g0 -flto -fno-exceptions)
target_compile_options(bin2dec PRIVATE ${web_options})
target_link_options(bin2dec PRIVATE ${web_options}
	-sASYNCIFY -sASYNCIFY_ONLY=@${CMAKE_CURRENT_BINARY_DIR}/can-wait.json
	-sMALLOC=emmalloc -sALLOW_MEMORY_GROWTH -sFILESYSTEM=0 -sTEXTDECODER=2 -sDYNAMIC_EXECUTION=0
	-sMODULARIZE -sEXPORT_NAME=bin2dec -sENVIRONMENT=web,node
	-sINCOMING_MODULE_JS_API=[print,printErr,instantiateWasm,wasmBinary]
	-sINVOKE_RUN=0 -sEXPORTED_FUNCTIONS=_main,_bin2dec_cells -sEXPORTED_RUNTIME_METHODS=ccall)
set_property(TARGET bin2dec APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/can-wait.json)

# Where a browser refuses WebAssembly (a host's policy without
# 'wasm-unsafe-eval', which Safari before 16 does not know; iOS's Lockdown
# Mode), the page runs the same program compiled to JavaScript alone, the
# first bytes of its memory in it too: bin2dec-nowasm.js, a third larger
# once compressed, and fetched only there.  The same objects, linked again.
add_executable(bin2dec_nowasm $<TARGET_OBJECTS:bin2dec>)
set_target_properties(bin2dec_nowasm PROPERTIES OUTPUT_NAME bin2dec-nowasm LINKER_LANGUAGE CXX)
get_target_property(program_link_options bin2dec LINK_OPTIONS)
list(TRANSFORM program_link_options REPLACE "^-sEXPORT_NAME=.*" "-sEXPORT_NAME=bin2decWithoutWasm")
list(TRANSFORM program_link_options REPLACE "^-sINCOMING_MODULE_JS_API=.*" "-sINCOMING_MODULE_JS_API=[print,printErr]")
target_link_options(bin2dec_nowasm PRIVATE ${program_link_options} -sWASM=0 -sSINGLE_FILE)
set_property(TARGET bin2dec_nowasm APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/can-wait.json)
set_property(GLOBAL APPEND PROPERTY BIN2DEC_MADE bin2dec_nowasm)
