// The Windows host: standard input through the C runtime, and the command
// processor's own pause.
#include <cstdlib>

#include <fcntl.h>
#include <io.h>

#include "host.hpp"

// The text-mode read of the C runtime, so that a CR LF line end reads as
// one line end, as it does through stdio.
long host_read(char *buffer, std::size_t size)
{
	return _read(0, buffer, static_cast<unsigned>(size));
}

// The command processor's pause writes its message to its standard output,
// which it has from the program.  Where that is not the console (a file, a
// pipe), the message would go there, after the dialogue: so the command
// processor is handed the console instead, where the person who is to
// press the key looks, or, with no console at all, nothing; and the
// program's own standard output is put back after.  Setting the C
// runtime's standard output sets the process's, which the command
// processor inherits.
void host_pause()
{
	const int dialogue = _isatty(1) != 0 ? -1 : _dup(1);
	if (dialogue >= 0) {
		int screen = _open("CONOUT$", _O_WRONLY);
		if (screen < 0)
			screen = _open("NUL", _O_WRONLY);
		if (screen >= 0) {
			static_cast<void>(_dup2(screen, 1));
			_close(screen);
		}
	}
	// Its message, its key handling.  Its result does not matter; the
	// program ends either way.
	static_cast<void>(std::system("pause"));
	if (dialogue >= 0) {
		static_cast<void>(_dup2(dialogue, 1));
		_close(dialogue);
	}
}
