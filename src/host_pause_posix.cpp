// POSIX hosts have no "pause" command, so this does for a person at a
// terminal what it does on the host the program was first written for:
// show a hint, wait for one key, go on.
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <initializer_list>

#include <termios.h>
#include <unistd.h>

#include "host_pause.hpp"

static const char hint[] = "Appuyez sur une touche pour continuer...";

static termios saved;

// The hint is a courtesy: if it cannot be shown, the wait goes on all the same.
static void show(const char *text, std::size_t length)
{
	const ssize_t written = write(STDOUT_FILENO, text, length);
	static_cast<void>(written);
}

// A signal that ends the program during the wait must not leave the
// terminal without echo: put the settings back, then let the signal take
// its usual course (the handler is reset to the default on entry).
static void restore_and_reraise(int sig)
{
	tcsetattr(STDIN_FILENO, TCSANOW, &saved);
	static_cast<void>(raise(sig));
}

static void on_fatal_signals(void (*handler)(int))
{
	for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
		struct sigaction old {};
		sigaction(sig, nullptr, &old);
		if (old.sa_handler == SIG_IGN)
			continue; // ignored by whoever started us (nohup): keep it so
		struct sigaction action {};
		action.sa_handler = handler;
		action.sa_flags = handler == SIG_DFL ? 0 : SA_RESETHAND;
		sigemptyset(&action.sa_mask);
		sigaction(sig, &action, nullptr);
	}
}

void host_pause()
{
	// Nobody can press a key on a pipe or a file.
	if (isatty(STDIN_FILENO) == 0 || tcgetattr(STDIN_FILENO, &saved) != 0)
		return;

	// One key, not one line; not echoed; Ctrl-C, Ctrl-S and Ctrl-Q are
	// keys like any other.
	termios raw = saved;
	raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
	raw.c_iflag &= ~static_cast<tcflag_t>(IXON);
	raw.c_cc[VMIN] = 1;
	raw.c_cc[VTIME] = 0;

	on_fatal_signals(restore_and_reraise);
	// Keys typed before the hint was shown are dropped (TCSAFLUSH): only
	// a key pressed once the hint is on the screen ends the wait.
	if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) == 0) {
		show(hint, sizeof hint - 1);
		// A key may send several bytes (an arrow sends three): take
		// them in one read, and let TCSAFLUSH drop any straggler, so
		// nothing is left for the shell.
		char key[32];
		while (read(STDIN_FILENO, key, sizeof key) < 0 && errno == EINTR)
			;
		tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
		show("\n", 1);
	}
	on_fatal_signals(SIG_DFL);
}
