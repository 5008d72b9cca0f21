// Standard input and the closing pause on POSIX hosts.
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "host.hpp"

namespace {

// One read(2) takes whatever has arrived, up to a buffer's worth: a line
// from a terminal, a large block from a file or a pipe, so that long runs of
// blanks or digits cost a system call per 64 KiB and not per character.  A
// failed read is remembered, and told apart from the end of input.
class Input : public std::streambuf {
public:
	int error() const { return error_; }

protected:
	int_type underflow() override
	{
		if (error_ != 0)
			return traits_type::eof();
		ssize_t got;
		while ((got = read(STDIN_FILENO, buffer_, sizeof buffer_)) < 0 && errno == EINTR)
			;
		if (got <= 0) {
			if (got < 0)
				error_ = errno;
			return traits_type::eof();
		}
		setg(buffer_, buffer_, buffer_ + got);
		return traits_type::to_int_type(*gptr());
	}

private:
	// Filled by read(2) before any of it is used; clearing it first would
	// cost every run 64 KiB of memory written for nothing.
	// cppcheck-suppress uninitMemberVarPrivate
	char buffer_[65536];
	int error_ = 0;
};

// Made on first use, not before main: building a stream buffer may throw.
Input &input()
{
	static Input standard_input;
	return standard_input;
}

} // namespace

std::streambuf *host_stdin()
{
	return &input();
}

int host_stdin_error()
{
	return input().error();
}

// POSIX hosts have no "pause" command, so this does for a person at a
// terminal what it does on the host the program was first written for:
// show a hint, wait for one key, go on.  Like a full-screen program, it
// leaves the terminal as it found it whenever it lets go of it: after the
// key, when a signal ends the program, and while the program is stopped.

namespace {

const char hint[] = "Appuyez sur une touche pour continuer...";

const int keyboard = STDIN_FILENO;
int screen = STDOUT_FILENO; // where the hint is shown
termios saved;              // the terminal as the program found it
termios one_key;            // the terminal during the wait
volatile std::sig_atomic_t taken; // one_key is in force and the hint shown
sigset_t caught;            // every signal handled during the wait

// The hint is a courtesy: if it cannot be shown, the wait goes on all the same.
void show(const char *text, std::size_t length)
{
	const ssize_t written = write(screen, text, length);
	static_cast<void>(written);
}

// Called with the caught signals blocked.  A program in the background
// leaves the terminal to the shell; it will be stopped when it reads, and
// takes the terminal when it is brought back to the foreground.  Keys typed
// before the hint is shown are dropped (TCSAFLUSH): only a key pressed once
// the hint is on the screen ends the wait.
void take_terminal()
{
	if (taken != 0)
		return;
	const pid_t foreground = tcgetpgrp(keyboard);
	if (foreground != -1 && foreground != getpgrp())
		return;
	if (tcsetattr(keyboard, TCSAFLUSH, &one_key) != 0)
		return;
	taken = 1;
	show(hint, sizeof hint - 1);
}

void give_terminal_back(int when)
{
	if (taken == 0)
		return;
	tcsetattr(keyboard, when, &saved);
	taken = 0;
	show("\n", 1);
}

// Every caught signal comes here with all the others blocked.  The terminal
// is put back first, then the signal takes its usual course: a stop signal
// stops the program, any other ends it, and its parent sees the status it
// would have seen without this handler.  When the program is continued after
// a stop, it takes the terminal again and shows the hint again.
void let_go(int sig)
{
	const int saved_errno = errno;
	give_terminal_back(TCSANOW);

	struct sigaction usual {};
	struct sigaction ours {};
	usual.sa_handler = SIG_DFL;
	sigemptyset(&usual.sa_mask);
	sigaction(sig, &usual, &ours);
	static_cast<void>(raise(sig));
	sigset_t only;
	sigemptyset(&only);
	sigaddset(&only, sig);
	sigprocmask(SIG_UNBLOCK, &only, nullptr); // the signal strikes here
	sigprocmask(SIG_BLOCK, &only, nullptr);
	sigaction(sig, &ours, nullptr);

	take_terminal();
	errno = saved_errno;
}

// The signals whose usual course stops or ends the program: SIGKILL and
// SIGSTOP cannot be caught, and the others (SIGCHLD, SIGCONT, SIGURG,
// SIGWINCH) leave the wait alone.
std::vector<int> signals_that_let_go()
{
	std::vector<int> signals = {
		SIGTSTP, SIGTTIN, SIGTTOU,
		SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE,
		SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU,
		SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGPOLL
		SIGPOLL,
#endif
#ifdef SIGSTKFLT
		SIGSTKFLT,
#endif
#ifdef SIGPWR
		SIGPWR,
#endif
#ifdef SIGEMT
		SIGEMT,
#endif
	};
#ifdef SIGRTMIN
	for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
		signals.push_back(sig);
#endif
	return signals;
}

struct Disposition {
	int sig;
	struct sigaction action;
};

// Installs let_go for each signal and returns what it replaced.  A signal
// ignored by whoever started the program (nohup, for one) stays ignored.
std::vector<Disposition> catch_signals(const std::vector<int> &signals)
{
	std::vector<Disposition> replaced;
	struct sigaction ours {};
	ours.sa_handler = let_go;
	ours.sa_mask = caught;
	ours.sa_flags = SA_RESTART;
	for (int sig : signals) {
		struct sigaction before {};
		if (sigaction(sig, nullptr, &before) != 0)
			continue;
		if ((before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler == SIG_IGN)
			continue;
		if (sigaction(sig, &ours, nullptr) == 0)
			replaced.push_back({sig, before});
	}
	return replaced;
}

// The hint goes where the person who is to press the key looks: the terminal
// the key comes from, even when the dialogue went to a file or a pipe.
int open_screen()
{
	struct stat in {};
	struct stat out {};
	if (isatty(STDOUT_FILENO) != 0 && fstat(keyboard, &in) == 0 &&
	    fstat(STDOUT_FILENO, &out) == 0 && in.st_rdev == out.st_rdev)
		return STDOUT_FILENO;
	char name[256] = "";
	const int terminal = ttyname_r(keyboard, name, sizeof name) == 0
				     ? open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC)
				     : -1;
	return terminal >= 0 ? terminal : keyboard;
}

} // namespace

void host_pause()
{
	// Nobody can press a key on a pipe or a file.
	if (isatty(keyboard) == 0 || tcgetattr(keyboard, &saved) != 0)
		return;

	// One key, not one line; not echoed; Ctrl-C, Ctrl-Z, Ctrl-S and Ctrl-Q
	// are keys like any other.
	one_key = saved;
	one_key.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
	one_key.c_iflag &= ~static_cast<tcflag_t>(IXON);
	one_key.c_cc[VMIN] = 1;
	one_key.c_cc[VTIME] = 0;
	screen = open_screen();

	const std::vector<int> signals = signals_that_let_go();
	sigemptyset(&caught);
	for (int sig : signals)
		sigaddset(&caught, sig);
	sigset_t outside;
	sigprocmask(SIG_BLOCK, &caught, &outside);
	const std::vector<Disposition> replaced = catch_signals(signals);
	take_terminal();
	sigprocmask(SIG_SETMASK, &outside, nullptr);

	// A key may send several bytes (an arrow sends three): take them in
	// one read, and let TCSAFLUSH drop any straggler, so nothing is left
	// for the shell.
	char key[32];
	while (read(keyboard, key, sizeof key) < 0 && errno == EINTR)
		;

	sigprocmask(SIG_BLOCK, &caught, nullptr);
	give_terminal_back(TCSAFLUSH);
	for (const Disposition &before : replaced)
		sigaction(before.sig, &before.action, nullptr);
	sigprocmask(SIG_SETMASK, &outside, nullptr);
	if (screen != STDOUT_FILENO && screen != keyboard)
		close(screen);
}
