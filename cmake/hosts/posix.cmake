# The POSIX host: standard input read as it comes, and for the closing
# pause a terminal's one-key wait (host_posix.cpp).  What it installs is a
# Unix program's: the program, its man page, its menu entry.
target_sources(bin2dec PRIVATE src/host_posix.cpp)

set(BIN2DEC_FULLY_STATIC ${BIN2DEC_${BIN2DEC_THIS_PLATFORM}_LINK})
if(NOT BIN2DEC_RELEASE)
	set(BIN2DEC_FULLY_STATIC)
endif()

# A conversion is almost all process start-up: a program that links its
# runtime in (BIN2DEC_STATIC_RUNTIME, and the release's, fully static,
# whatever that option says) drops the sections it does not use, so that
# the C++ runtime costs the start no more than it must.  Not every linker
# takes these, so they are tried first.
if(BIN2DEC_STATIC_RUNTIME OR BIN2DEC_FULLY_STATIC)
	include(CheckLinkerFlag)
	check_linker_flag(CXX "LINKER:--gc-sections" BIN2DEC_LINKER_DROPS_SECTIONS)
	if(BIN2DEC_LINKER_DROPS_SECTIONS)
		target_compile_options(bin2dec PRIVATE -ffunction-sections -fdata-sections)
		target_link_options(bin2dec PRIVATE LINKER:--gc-sections)
	endif()
endif()
if(BIN2DEC_STATIC_RUNTIME AND NOT BIN2DEC_FULLY_STATIC)
	# The C++ runtime linked in spares the dynamic linker most of its
	# work; the C library stays shared, as Debian requires.  (In a fully
	# static program these would switch the link back to the shared C
	# library after the C++ runtime.)
	check_linker_flag(CXX "-static-libstdc++;-static-libgcc" BIN2DEC_LINKS_RUNTIME_STATICALLY)
	if(BIN2DEC_LINKS_RUNTIME_STATICALLY)
		target_link_options(bin2dec PRIVATE -static-libstdc++ -static-libgcc)
	endif()
endif()

if(BIN2DEC_FULLY_STATIC STREQUAL "static-pie")
	# Only the link shows a C library with no static-PIE start file
	# (rcrt1.o, which Debian 12's riscv64, armhf and ppc64el cross
	# libraries lack): it is tried here, so that a new row learns what it
	# needs when it is configured.
	include(CheckLinkerFlag)
	check_linker_flag(CXX "-static-pie" BIN2DEC_LINKS_STATIC_PIE)
	if(NOT BIN2DEC_LINKS_STATIC_PIE)
		message(FATAL_ERROR "Platform ${BIN2DEC_THIS_PLATFORM}: its C library has no static-PIE start "
			"file (rcrt1.o), so its program cannot be linked static-pie. Write LINK static in its "
			"row of cmake/Platforms.cmake.")
	endif()
endif()
if(BIN2DEC_FULLY_STATIC)
	# The release's program: no shared library at all, so that it runs on
	# any Linux of its processor, hardened as the distributions that harden
	# most build theirs (Debian's defaults, and Fedora's and Ubuntu's
	# stack-clash protection and immediate binding).  Full RELRO costs a
	# static program nothing: every relocation is applied at start anyway.
	target_compile_options(bin2dec PRIVATE
		-fstack-protector-strong -fstack-clash-protection
		-Wformat -Werror=format-security -Wdate-time
		${BIN2DEC_${BIN2DEC_THIS_PLATFORM}_HARDEN})
	target_compile_definitions(bin2dec PRIVATE _FORTIFY_SOURCE=2)
	target_link_options(bin2dec PRIVATE
		-${BIN2DEC_FULLY_STATIC} LINKER:-z,relro LINKER:-z,now -s
		${BIN2DEC_${BIN2DEC_THIS_PLATFORM}_HARDEN_LINK})
endif()

include(cmake/Install.cmake)
