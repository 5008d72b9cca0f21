#ifndef BIN2DEC_INPUT_HPP
#define BIN2DEC_INPUT_HPP

#include <streambuf>

// Standard input, read through a buffer of the program's own on every
// host.

// The buffer standard input is read through.  It hands over what has
// arrived as soon as it arrives: a line at a time from a terminal.
std::streambuf *standard_input();

// errno of the read of standard input that failed, or 0 if none did.  The
// end of input is not a failure.
int standard_input_error();

#endif
