// The closing pause on POSIX hosts.  They have no "pause" command, so this
// does for a person at a terminal what it does on the host the program was
// first written for: show a hint, wait for one key, go on.  Like a
// full-screen program, it leaves the terminal as it found it whenever it
// lets go of it: after the key, when a signal ends the program, and while
// the program is stopped.
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "host.hpp"

namespace {

const char hint[] = "Appuyez sur une touche pour continuer...";

// After the first byte of a key, the wait goes on reading while more comes
// in one burst: the rest of an escape sequence, however slowly the terminal
// sends it, or the rest of a paste, so that none of it is left for the
// shell.  The input must stay quiet this long; a key held down cannot hold
// the program longer than the bound.
constexpr int quiet_ms = 100;
constexpr int burst_bound_ms = 500;

// When the result went into a pipe (`bin2dec | cat`), whatever reads it
// is given this long to show it before the hint goes to the terminal.
constexpr int pipe_drain_bound_ms = 500;
constexpr int pipe_pass_on_ms = 10;

const int keyboard = STDIN_FILENO;
int screen = STDOUT_FILENO; // where the hint is shown
bool screen_opened;         // by its name, so closed at the end
termios saved;              // the settings to give back
termios one_key;            // the settings during the wait
volatile std::sig_atomic_t taken; // one_key is in force and the hint shown
sigset_t caught;            // every signal handled during the wait

bool same_settings(const termios &a, const termios &b)
{
	return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
	       a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// One key, not one line; not echoed; Ctrl-C, Ctrl-Z, Ctrl-S and Ctrl-Q
// are keys like any other.
termios one_key_from(const termios &usual)
{
	termios wait = usual;
	wait.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
	wait.c_iflag &= ~static_cast<tcflag_t>(IXON);
	wait.c_cc[VMIN] = 1;
	wait.c_cc[VTIME] = 0;
	return wait;
}

// Only the foreground process group may change a terminal's settings or
// write to it while the shell waits.  A terminal that is not the
// program's controlling terminal (after setsid, say) has no foreground
// for the program at all: tcgetpgrp fails on it.
bool in_foreground()
{
	return tcgetpgrp(keyboard) == getpgrp();
}

// The hint is a courtesy: if it cannot be shown, the wait goes on all the same.
void show(const char *text, std::size_t length)
{
	const ssize_t written = write(screen, text, length);
	static_cast<void>(written);
}

// Called with the caught signals blocked, at the start of the wait and
// whenever the program goes on in the foreground after a stop.  The
// settings to give back are those in force now, as the shell or the user
// left them while the program was stopped; if they are still the wait's own
// (a stop that nothing cleaned up after, or a shell such as fish that puts
// back what it saved for the job), the ones taken before stay.  The hint
// is shown each time, on a line of its own: after a stop the screen holds
// whatever the shell wrote, and a wait with no word on the screen looks
// like a hang.  Keys typed before the hint is shown are dropped
// (TCSAFLUSH): only a key pressed once the hint is on the screen ends the
// wait.
void take_terminal()
{
	if (!in_foreground())
		return;
	termios now;
	if (tcgetattr(keyboard, &now) != 0)
		return;
	if (!same_settings(now, one_key)) {
		saved = now;
		one_key = one_key_from(now);
	}
	if (tcsetattr(keyboard, TCSAFLUSH, &one_key) != 0)
		return;
	// Still taken: the program never let go (SIGSTOP, which cannot be
	// caught, or a continue without a stop), so nothing ended the hint's line.
	if (taken != 0)
		show("\n", 1);
	taken = 1;
	show(hint, sizeof hint - 1);
}

// In the background the terminal is the shell's: the program neither
// changes it nor writes to it.
void give_terminal_back(int when)
{
	if (taken == 0)
		return;
	taken = 0;
	if (!in_foreground())
		return;
	tcsetattr(keyboard, when, &saved);
	show("\n", 1);
}

// Every signal that stops or ends the program comes here with all the
// caught signals blocked.  The terminal is put back first, then the signal
// takes its usual course: a stop signal stops the program, any other ends
// it, and its parent sees the status it would have seen without this
// handler.  When the program is continued after a stop, it takes the
// terminal again.
//
// The work is done here, not by the usual pattern of setting a flag for a
// loop to act on: the loop is a read that may never return, and the
// terminal has to be given back before the program stops or dies, which
// happens as this handler returns.  Everything it calls is async-signal-
// safe, and no other code touches the terminal while it runs, since the
// caught signals are blocked there too.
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

	// Once stopped and continued, the continue is pending, and its own
	// handler takes the terminal as soon as this one returns.  A stop
	// signal can also be dropped by the system (a process group with no
	// shell left to continue it is never stopped): then the wait goes on
	// at once.
	sigset_t pending;
	if (sigpending(&pending) != 0 || sigismember(&pending, SIGCONT) != 1)
		take_terminal();
	errno = saved_errno;
}

// Every continue in the foreground.  SIGSTOP cannot be caught, so nothing
// gave the terminal back before it stopped the program; the continue that
// follows is the first the program hears of it.
void resume(int)
{
	const int saved_errno = errno;
	take_terminal();
	errno = saved_errno;
}

// The signals whose usual course stops or ends the program: SIGKILL and
// SIGSTOP cannot be caught, nor can the two real-time signals the C library
// keeps for itself (32 and 33 with glibc), and the others (SIGCHLD,
// SIGCONT, SIGURG, SIGWINCH) leave the wait alone.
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

// Installs `handler` for each signal and adds what it replaced to
// `replaced`.  A signal ignored by whoever started the program (nohup, for
// one) stays ignored.
void catch_signals(const std::vector<int> &signals, void (*handler)(int),
		   std::vector<Disposition> &replaced)
{
	struct sigaction ours {};
	ours.sa_handler = handler;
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
}

// Whether `fd` is a terminal, and the same one as the keyboard.
bool is_the_keyboards_terminal(int fd)
{
	struct stat in {};
	struct stat other {};
	return isatty(fd) != 0 && fstat(keyboard, &in) == 0 && fstat(fd, &other) == 0 &&
	       in.st_rdev == other.st_rdev;
}

// The hint goes where the person who is to press the key looks: the terminal
// the key comes from, even when the dialogue went to a file or a pipe.
// Opened by its name when standard output is elsewhere; where it has no name
// that can be opened (a chroot with no /dev), standard error may still be
// that terminal.  Standard input comes last: it may be open for reading only.
int open_screen()
{
	screen_opened = false;
	if (is_the_keyboards_terminal(STDOUT_FILENO))
		return STDOUT_FILENO;
	char name[256] = "";
	const int terminal = ttyname_r(keyboard, name, sizeof name) == 0
				     ? open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC)
				     : -1;
	if (terminal >= 0) {
		screen_opened = true;
		return terminal;
	}
	if (is_the_keyboards_terminal(STDERR_FILENO))
		return STDERR_FILENO;
	return keyboard;
}

void sleep_ms(int ms)
{
	const timespec pause{0, static_cast<long>(ms) * 1000000L};
	nanosleep(&pause, nullptr);
}

// With `bin2dec | cat`, the result reaches the terminal through another
// program, and the hint straight: left alone, the hint often comes first.
// So the hint waits, for a bounded time, until the pipe has been read, and
// then a moment more for its reader to write out what it read.  A pipe
// whose reader does not read, or a system that cannot tell how much is
// in a pipe, costs at most the bound.
void let_the_pipe_drain()
{
	struct stat out {};
	if (fstat(STDOUT_FILENO, &out) != 0 || !S_ISFIFO(out.st_mode))
		return;
	int unread = 0;
	for (int waited = 0; waited < pipe_drain_bound_ms; ++waited) {
		if (ioctl(STDOUT_FILENO, FIONREAD, &unread) != 0)
			return;
		if (unread == 0) {
			sleep_ms(pipe_pass_on_ms);
			return;
		}
		sleep_ms(1);
	}
}

// One read of what the keyboard has sent, whatever signal comes meanwhile:
// what was read does not matter, only that something came, or nothing can.
bool read_some()
{
	char bytes[256];
	ssize_t got;
	while ((got = read(keyboard, bytes, sizeof bytes)) < 0 && errno == EINTR)
		;
	return got > 0;
}

// Reads the key: its first byte, then whatever follows it in one burst.
void read_key()
{
	static_cast<void>(read_some());
	timespec start{};
	clock_gettime(CLOCK_MONOTONIC, &start);
	for (;;) {
		timespec now{};
		clock_gettime(CLOCK_MONOTONIC, &now);
		const long elapsed_ms = (now.tv_sec - start.tv_sec) * 1000L +
					(now.tv_nsec - start.tv_nsec) / 1000000L;
		if (elapsed_ms >= burst_bound_ms)
			return;
		pollfd more{keyboard, POLLIN, 0};
		const long left_ms = burst_bound_ms - elapsed_ms;
		const int ready = poll(&more, 1, static_cast<int>(left_ms < quiet_ms ? left_ms : quiet_ms));
		if (ready < 0 && errno == EINTR)
			continue;
		if (ready <= 0 || !read_some())
			return;
	}
}

// A terminal that is not the program's own is left as it is: the hint is
// shown and a line ends the wait, as the terminal's settings have it.
void wait_for_a_line()
{
	show(hint, sizeof hint - 1);
	static_cast<void>(read_some());
}

} // namespace

void host_pause()
{
	// Nobody can press a key on a pipe or a file.
	if (isatty(keyboard) == 0 || tcgetattr(keyboard, &saved) != 0)
		return;
	screen = open_screen();
	let_the_pipe_drain();

	if (tcgetpgrp(keyboard) == -1) {
		wait_for_a_line();
	} else {
		one_key = one_key_from(saved);
		const std::vector<int> signals = signals_that_let_go();
		sigemptyset(&caught);
		for (int sig : signals)
			sigaddset(&caught, sig);
		sigaddset(&caught, SIGCONT);
		sigset_t outside;
		sigprocmask(SIG_BLOCK, &caught, &outside);
		std::vector<Disposition> replaced;
		catch_signals(signals, let_go, replaced);
		catch_signals({SIGCONT}, resume, replaced);
		taken = 0;
		take_terminal();
		sigprocmask(SIG_SETMASK, &outside, nullptr);

		read_key();

		sigprocmask(SIG_BLOCK, &caught, nullptr);
		give_terminal_back(TCSAFLUSH);
		for (const Disposition &before : replaced)
			sigaction(before.sig, &before.action, nullptr);
		sigprocmask(SIG_SETMASK, &outside, nullptr);
	}
	if (screen_opened)
		close(screen);
}
