#ifndef BIN2DEC_HOST_HPP
#define BIN2DEC_HOST_HPP

#include <cstddef>

// What differs from one host to the next, each host in a file of its own
// (host_posix.cpp, host_windows.cpp, host_web.cpp), chosen by the build:
// how standard input is read, and how the console is held open at the end.

// The hint of the closing wait, for a host that has to show one itself.
inline constexpr char pause_hint[] = "Appuyez sur une touche pour continuer...";

// One read of standard input, of at most SIZE bytes into BUFFER, which
// returns as soon as something has arrived: a line from a terminal.  The
// number of bytes read, 0 at the end of input, or -1 with errno set when
// the read failed.
long host_read(char *buffer, std::size_t size);

// Holds the console open until the user presses a key, as the host's
// "pause" command does.  Whatever happens, the program goes on afterwards.
void host_pause();

#endif
