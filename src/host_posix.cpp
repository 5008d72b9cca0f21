// The POSIX host.  Standard input is read as it comes.  There is no
// "pause" command, so the closing wait does for a person at a terminal what
// that command does on the host the program was first written for: show a
// hint, wait for one key, go on.  Like a full-screen program, it leaves the
// terminal as it found it whenever it lets go of it: after the key, when a
// signal ends the program, and while the program is stopped.
//
// As in readpassphrase, a signal handler only notes the signal, and the
// wait acts on it.  The signals it catches are blocked except while it
// sleeps in pselect, so that none can come between a check and what
// follows it, and one that comes while it sleeps wakes it at once.
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "host.hpp"

namespace {

// After the first byte of a key, the wait goes on reading while more comes
// in one burst: the rest of an escape sequence, however slowly the terminal
// sends it, or the rest of a paste, so that none of it is left for the
// shell.  The input must stay quiet this long; a key held down cannot hold
// the program longer than the bound.
constexpr long quiet_ms = 100;
constexpr long burst_bound_ms = 500;

// SIGSTOP cannot be caught, so a program continued after it cannot tell
// that it was stopped, unless the terminal was changed meanwhile.  No
// person can stop a program and bring it back within a second, so a
// continue that comes sooner after the hint, with the terminal untouched,
// did not let anything else write to the screen: the hint is not shown
// again, however many such continues come.
constexpr long hint_again_after_ms = 1000;

// How often a wait on a terminal that is not the program's own looks
// whether whoever started the program is still there.
constexpr int parent_check_ms = 200;

// When the result went into a pipe (`bin2dec | cat`), whatever reads it
// is given this long to show it before the hint goes to the terminal.
constexpr int pipe_drain_bound_ms = 500;
constexpr int pipe_pass_on_ms = 10;

const int keyboard = STDIN_FILENO;
int screen = STDOUT_FILENO; // where the hint is shown
termios saved;              // the settings to give back
termios one_key;            // the settings during the wait
bool taken;                 // one_key is in force and the hint shown
long hint_shown_ms;         // when the hint was last shown (now_ms)
bool key_came;              // the wait is over; what follows is its burst
sigset_t sleeping;          // the signal mask while the wait sleeps

// Whoever started the program, as the program starts.
const pid_t starter = getppid();

// The signals noted since the wait last acted on them.
constexpr int signal_slots = 128;
volatile std::sig_atomic_t noted[signal_slots];

void note(int sig)
{
	noted[sig] = 1;
}

bool same_settings(const termios &a, const termios &b)
{
	return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
	       a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// One key, not one line; not echoed; Ctrl-C, Ctrl-Z, Ctrl-S and Ctrl-Q
// are keys like any other.
constexpr tcflag_t one_key_clears_local = ICANON | ECHO | ISIG | IEXTEN;
constexpr tcflag_t one_key_clears_input = IXON;

termios one_key_from(const termios &usual)
{
	termios wait = usual;
	wait.c_lflag &= ~one_key_clears_local;
	wait.c_iflag &= ~one_key_clears_input;
	wait.c_cc[VMIN] = 1;
	wait.c_cc[VTIME] = 0;
	return wait;
}

// The settings to give back, from those in force now.  A terminal the wait
// gave back before a stop is as the shell or the user left it since, and
// so is one whose every local flag the wait clears is on again (the shell
// put its own settings back, as bash does, or the user typed `stty
// sane`): all of it is kept.  Otherwise the wait's own one-key mode is
// still there under whatever was changed on top of it (a SIGSTOP that
// nothing cleaned up after, then `stty echo` or `stty intr ^X`, or a shell
// such as fish that puts back what it saved for the job): each flag the
// wait clears comes from the settings taken before, unless the user turned
// it back on, and the rest is as it is now.
void keep_settings_of(const termios &now, bool given_back)
{
	if (given_back || (now.c_lflag & one_key_clears_local) == one_key_clears_local) {
		saved = now;
		return;
	}
	termios kept = now;
	kept.c_lflag = (now.c_lflag & ~one_key_clears_local) | ((saved.c_lflag | now.c_lflag) & one_key_clears_local);
	kept.c_iflag = (now.c_iflag & ~one_key_clears_input) | ((saved.c_iflag | now.c_iflag) & one_key_clears_input);
	kept.c_cc[VMIN] = saved.c_cc[VMIN];
	kept.c_cc[VTIME] = saved.c_cc[VTIME];
	saved = kept;
}

// Milliseconds on the monotonic clock, which goes on while the program is
// stopped.
long now_ms()
{
	timespec now{};
	clock_gettime(CLOCK_MONOTONIC, &now);
	return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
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

// At the start of the wait, and whenever the program goes on in the
// foreground after a stop.  The settings to give back are those in force
// now (keep_settings_of).  The hint is shown each time, on a line of its
// own: after a stop the screen holds whatever the shell wrote, and a wait
// with no word on the screen looks like a hang.  Keys typed before the
// hint is shown are dropped (TCSAFLUSH): only a key pressed once the hint
// is on the screen ends the wait.  A continue that cannot have come after
// a person's stop (hint_again_after_ms) leaves all as it is.
void take_terminal()
{
	if (!in_foreground())
		return;
	termios now;
	if (tcgetattr(keyboard, &now) != 0)
		return;
	if (taken && same_settings(now, one_key) && now_ms() - hint_shown_ms < hint_again_after_ms)
		return;
	keep_settings_of(now, !taken);
	one_key = one_key_from(saved);
	if (tcsetattr(keyboard, TCSAFLUSH, &one_key) != 0)
		return;
	// Still taken: the program never let go (SIGSTOP, which cannot be
	// caught, or a continue without a stop), so nothing ended the hint's line.
	if (taken)
		show("\n", 1);
	taken = true;
	// The time is taken first: a stop may come as soon as the hint is out.
	hint_shown_ms = now_ms();
	show(pause_hint, sizeof pause_hint - 1);
}

// Once the key has come, a continue shows nothing more: whatever the user
// changed while the program was stopped is what it gives back.
void keep_what_changed()
{
	termios now;
	if (taken && in_foreground() && tcgetattr(keyboard, &now) == 0 && !same_settings(now, one_key))
		keep_settings_of(now, false);
}

// In the background the terminal is the shell's: the program neither
// changes it nor writes to it.
void give_terminal_back(int when)
{
	if (!taken)
		return;
	taken = false;
	if (!in_foreground())
		return;
	tcsetattr(keyboard, when, &saved);
	show("\n", 1);
}

// Lets in the signals that are pending, such as the continue that woke a
// stopped program, without waiting for any.
void let_pending_signals_in()
{
	const timespec now{};
	pselect(0, nullptr, nullptr, nullptr, &now, &sleeping);
}

// The terminal is given back, then the signal takes its usual course: a
// stop signal stops the program, any other ends it, and its parent sees
// the status it would have seen without the wait.  Returns once the
// program is continued, with the continue noted, or at once if the system
// drops the stop (a process group with no shell left to continue it).
void pass_on(int sig)
{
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
	let_pending_signals_in();
}

// Acts on every signal noted: each that stops or ends the program takes its
// course; once the program goes on, after a stop or a continue, it takes
// the terminal again, once, whatever came meanwhile, unless the key has
// come already.  Whether any was.
bool act_on_signals()
{
	bool go_on = false;
	for (int sig = 1; sig < signal_slots; ++sig) {
		if (noted[sig] == 0)
			continue;
		noted[sig] = 0;
		if (sig != SIGCONT)
			pass_on(sig);
		go_on = true;
		sig = 0; // a stop may have let in a continue, or more
	}
	if (go_on && key_came)
		keep_what_changed();
	else if (go_on)
		take_terminal();
	return go_on;
}

struct Disposition {
	int sig;
	struct sigaction action;
};

// Notes every signal whose usual course stops or ends the program, and
// every continue, and blocks them but while the wait sleeps.  Left alone:
// the signals that leave a program alone, SIGKILL and SIGSTOP, which
// cannot be caught, and those the C library keeps for itself (32 and 33
// with glibc), which it lets no one block or catch.  A signal ignored by
// whoever started the program (nohup, for one) stays ignored.  Returns
// what was replaced, to put back.
std::vector<Disposition> catch_signals()
{
	sigset_t caught;
	sigemptyset(&caught);
	for (int sig = 1; sig < signal_slots; ++sig)
		sigaddset(&caught, sig);
	for (int alone : {SIGKILL, SIGSTOP, SIGCHLD, SIGURG, SIGWINCH})
		sigdelset(&caught, alone);
	sigprocmask(SIG_BLOCK, &caught, &sleeping);
	struct sigaction ours {};
	ours.sa_handler = note;
	sigemptyset(&ours.sa_mask);
	std::vector<Disposition> replaced;
	for (int sig = 1; sig < signal_slots; ++sig) {
		struct sigaction before {};
		if (sigismember(&caught, sig) != 1 || sigaction(sig, nullptr, &before) != 0 ||
		    ((before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler == SIG_IGN))
			continue;
		if (sigaction(sig, &ours, nullptr) == 0)
			replaced.push_back({sig, before});
	}
	return replaced;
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
	if (is_the_keyboards_terminal(STDOUT_FILENO))
		return STDOUT_FILENO;
	char name[256] = "";
	const int terminal = ttyname_r(keyboard, name, sizeof name) == 0
				     ? open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC)
				     : -1;
	if (terminal >= 0)
		return terminal;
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

// One read of what the keyboard has sent: what was read does not matter,
// only that something came, or nothing can.
bool read_some()
{
	char bytes[256];
	return read(keyboard, bytes, sizeof bytes) > 0;
}

// Sleeps until the keyboard has something to read, or until DEADLINE (in
// now_ms; none: -1), and acts on the signals that come
// meanwhile.  From the background it stops as a read of the terminal
// would, with SIGTTIN, until continued in the foreground; where whoever
// started the program ignores that signal, or the system drops the stop (a
// process group no shell looks after), such a read fails, and so does
// this.  Once the key has come, the background ends the wait; a continue
// does not, since a continue that follows no stop may come in the middle
// of a paste, whose rest would go to the shell: after a stop, the burst's
// bound has passed anyway.  pselect's answer: 1 when there is something to
// read.
int wait_for_input(long deadline)
{
	for (;;) {
		if (!in_foreground()) {
			if (key_came)
				return 0;
			// A signal sent while the program was stopped (bash's
			// `kill %1` sends TERM, then the continue) takes its course
			// first: the wait has not slept since.
			let_pending_signals_in();
			if (act_on_signals())
				continue;
			struct sigaction ttin {};
			if (sigaction(SIGTTIN, nullptr, &ttin) != 0 || ttin.sa_handler == SIG_IGN)
				return -1;
			pass_on(SIGTTIN);
			if (!in_foreground() && noted[SIGCONT] == 0)
				return -1;
		} else {
			const long left_ms = deadline - now_ms();
			if (deadline >= 0 && left_ms <= 0)
				return 0;
			const timespec left{left_ms / 1000, (left_ms % 1000) * 1000000L};
			fd_set input;
			FD_ZERO(&input);
			FD_SET(keyboard, &input);
			const int ready = pselect(keyboard + 1, &input, nullptr, nullptr,
						  deadline >= 0 ? &left : nullptr, &sleeping);
			if (ready >= 0 || errno != EINTR)
				return ready;
		}
		act_on_signals();
	}
}

// Waits for the key: its first byte, then whatever follows it in one burst,
// for at most the burst's bound, whatever signals come.
void read_key()
{
	if (wait_for_input(-1) <= 0 || !read_some())
		return;
	key_came = true;
	const long bound = now_ms() + burst_bound_ms;
	for (;;) {
		const long quiet = now_ms() + quiet_ms;
		if (wait_for_input(quiet < bound ? quiet : bound) <= 0 || !read_some())
			return;
	}
}

// A terminal that is not the program's own is left as it is: a line ends
// the wait, as the terminal's settings have it.  Its foreground is someone
// else's, so the wait also ends when whoever started the program is gone
// (`setsid -w bin2dec`, then Ctrl-C), before it can take the line the user
// meant for the shell, or when the terminal hangs up.
void wait_for_a_line()
{
	show(pause_hint, sizeof pause_hint - 1);
	for (;;) {
		pollfd input{keyboard, POLLIN, 0};
		const int ready = poll(&input, 1, parent_check_ms);
		if (getppid() != starter || (ready < 0 && errno != EINTR))
			return;
		if (ready > 0) {
			if ((input.revents & POLLIN) != 0)
				static_cast<void>(read_some());
			return;
		}
	}
}

} // namespace

long host_read(char *buffer, std::size_t size)
{
	return static_cast<long>(read(STDIN_FILENO, buffer, size));
}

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
		const std::vector<Disposition> replaced = catch_signals();
		take_terminal();
		read_key();
		give_terminal_back(TCSAFLUSH);
		for (const Disposition &before : replaced)
			sigaction(before.sig, &before.action, nullptr);
		sigprocmask(SIG_SETMASK, &sleeping, nullptr);
	}
	if (screen != STDOUT_FILENO && screen != STDERR_FILENO && screen != keyboard)
		close(screen);
}
