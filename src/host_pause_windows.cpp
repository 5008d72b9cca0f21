#include <cstdlib>

#include "host_pause.hpp"

void host_pause()
{
	// The command processor's own pause: its message, its key handling.
	// Its result does not matter; the program ends either way.
	static_cast<void>(std::system("pause"));
}
