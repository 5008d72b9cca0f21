#ifndef BIN2DEC_HOST_HPP
#define BIN2DEC_HOST_HPP

#include <streambuf>

// What differs from one host to the next: how standard input is read
// (input.cpp), and how the console is held open at the end (pause_*.cpp,
// one per host, chosen by the build).

// The buffer standard input is read through.  It hands over what has
// arrived as soon as it arrives: a line at a time from a terminal.
std::streambuf *host_stdin();

// errno of the read of standard input that failed, or 0 if none did.  The
// end of input is not a failure.
int host_stdin_error();

// Holds the console open until the user presses a key, as the host's
// "pause" command does.  Whatever happens, the program goes on afterwards.
void host_pause();

#endif
