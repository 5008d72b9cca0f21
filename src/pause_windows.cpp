// The closing pause on Windows: the command processor's own.
#include <cstdlib>

#include "host.hpp"

void host_pause()
{
	// Its message, its key handling.  Its result does not matter; the
	// program ends either way.
	static_cast<void>(std::system("pause"));
}
