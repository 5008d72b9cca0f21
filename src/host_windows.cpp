#include <cstdlib>
#include <iostream>

#include "host.hpp"

// The console's own stream, as the C runtime sets it up: text mode, so a
// CR LF line end reads as one line end.
std::streambuf *host_stdin()
{
	return std::cin.rdbuf();
}

int host_stdin_error()
{
	return 0;
}

void host_pause()
{
	// The command processor's own pause: its message, its key handling.
	// Its result does not matter; the program ends either way.
	static_cast<void>(std::system("pause"));
}
