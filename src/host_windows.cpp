// The Windows host: standard input through the C runtime, and the command
// processor's own pause.
#include <cstdlib>

#include <io.h>

#include "host.hpp"

// The text-mode read of the C runtime, so that a CR LF line end reads as
// one line end, as it does through stdio.
long host_read(char *buffer, std::size_t size)
{
	return _read(0, buffer, static_cast<unsigned>(size));
}

void host_pause()
{
	// Its message, its key handling.  Its result does not matter; the
	// program ends either way.
	static_cast<void>(std::system("pause"));
}
