// The POSIX host.  Standard input is read as it comes.  There is no
// "pause" command, so the closing wait does for a person at a terminal what
// that command does on the host the program was first written for: show a
// hint, wait for one key, go on.  Like a full-screen program, it leaves the
// terminal as it found it whenever it lets go of it: after the key, when a
// signal ends the program, and while the program is stopped.
//
// As in readpassphrase, a signal handler only notes the signal, and one
// loop (wait_for_key) acts on it: it takes the terminal, sleeps, and lets
// each signal take its course (a stop in one place, stop, as in less),
// and goes round again once the program goes on.  The sleep (sleep_until) only says what woke it.  The
// signals the wait catches are blocked except while it sleeps in pselect,
// so that none can come between a check and what follows it, and one that
// comes while it sleeps wakes it at once.
//
// What the wait promises, and the function that keeps each promise:
// - one key ends it, not a line, unechoed, Ctrl-C and Ctrl-Z included:
//   one_key_from;
// - the whole key is taken, the rest of an escape sequence or a paste,
//   so that none of it reaches the shell, within a bound: wait_for_key;
//   a stop or an end that comes meanwhile waits for the end of the burst,
//   and what is left of it is flushed: host_pause;
// - a signal that ends the program finds the terminal given back, and
//   ends it as it would have: end_with;
// - a stop (SIGTSTP, SIGTTIN, SIGTTOU) gives the terminal back until the
//   program is continued, and then the hint is shown again: stop;
// - after SIGSTOP, which cannot be caught, the settings given back are
//   those taken first, with whatever was changed on top of the wait's own
//   mode meanwhile: come_back, settings_to_give_back;
// - a storm of continues with no stop shows the hint once: come_back;
// - in the background, the terminal is the shell's, and the program stops
//   as a reader of it would: wait_for_key, give_terminal_back;
// - a terminal that is not the program's own is left as it is, and let go
//   of once whoever started the program is gone, or at once if it was
//   gone before the program started: wait_for_a_line;
// - the result that went through a pipe comes before the hint:
//   let_the_pipe_drain.
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <initializer_list>
#include <iterator>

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

// Whoever started the program, as the program starts.
const pid_t starter = getppid();

constexpr int signal_slots = 128;

// Everything the wait knows.
struct Wait {
	int screen = STDOUT_FILENO; // where the hint is shown
	termios saved{};            // the settings to give back
	termios one_key{};          // the settings during the wait
	bool taken = false;         // one_key is in force and the hint shown
	long hint_shown_ms = 0;     // when the hint was last shown (now_ms)
	long burst_ends_ms = -1;    // once the key has come, the burst's bound
	sigset_t sleeping{};        // the signal mask while the wait sleeps
	struct sigaction ours {};   // what the signals it catches do meanwhile
	struct sigaction before[signal_slots]{}; // and what they did before
	bool caught[signal_slots]{};
	bool after_the_burst[signal_slots]{}; // came during the key's burst

	bool key_came() const { return burst_ends_ms >= 0; }
};

// The signals noted since the wait last acted on them, and whether any
// was: the handler's only way to speak to the loop.
volatile std::sig_atomic_t noted[signal_slots];
volatile std::sig_atomic_t any_noted;

void note(int sig)
{
	noted[sig] = 1;
	any_noted = 1;
}

bool same_settings(const termios &a, const termios &b)
{
	return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
	       a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// One key, not one line; not echoed; Ctrl-C, Ctrl-Z, Ctrl-S and Ctrl-Q
// are keys like any other.  The one-key mode also carries a mark: a VTIME
// unlike the one given back.  VTIME counts only between the bytes of a
// read that wants more than VMIN (1), and the wait reads only once pselect
// says there is something to read, so the mark changes nothing; but no
// shell puts it back, and `stty sane` clears it, so that after a SIGSTOP
// the wait can tell its own mode, however changed since, from settings
// put back whole.
constexpr tcflag_t one_key_clears_local = ICANON | ECHO | ISIG | IEXTEN;
constexpr tcflag_t one_key_clears_input = IXON;
constexpr cc_t one_key_mark = 1;

termios one_key_from(const termios &usual)
{
	termios wait = usual;
	wait.c_lflag &= ~one_key_clears_local;
	wait.c_iflag &= ~one_key_clears_input;
	wait.c_cc[VMIN] = 1;
	wait.c_cc[VTIME] = usual.c_cc[VTIME] != one_key_mark ? one_key_mark : one_key_mark + 1;
	return wait;
}

// The settings to give back, from those in force now, when the wait takes
// the terminal.  A terminal the wait gave back before a stop is as the
// shell or the user left it since, and so is one that no longer carries
// the wait's mark (the shell put its own settings back, as bash does, or
// the user typed `stty sane`): all of it is kept.  Otherwise the wait's
// own one-key mode is still there under whatever was changed on top of it
// (a SIGSTOP that nothing cleaned up after, then `stty echo icanon isig
// iexten` or `stty intr ^X`, or a shell such as fish that puts back what
// it saved for the job): each flag the wait clears comes from the
// settings taken before, unless the user turned it back on, VMIN and VTIME
// come from them too, and the rest is as it is now.
termios settings_to_give_back(const Wait &wait, const termios &now)
{
	if (!wait.taken || now.c_cc[VTIME] != wait.one_key.c_cc[VTIME])
		return now;
	const termios &before = wait.saved;
	termios kept = now;
	kept.c_lflag = (now.c_lflag & ~one_key_clears_local) | ((before.c_lflag | now.c_lflag) & one_key_clears_local);
	kept.c_iflag = (now.c_iflag & ~one_key_clears_input) | ((before.c_iflag | now.c_iflag) & one_key_clears_input);
	kept.c_cc[VMIN] = before.c_cc[VMIN];
	kept.c_cc[VTIME] = before.c_cc[VTIME];
	return kept;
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
void show(int screen, const char *text, std::size_t length)
{
	const ssize_t written = write(screen, text, length);
	static_cast<void>(written);
}

// The one-key mode set over the settings in force NOW, which are kept to
// give back (settings_to_give_back), and the hint shown on a line of its
// own.  Keys typed before the hint is shown are dropped (TCSAFLUSH): only
// a key pressed once the hint is on the screen ends the wait.
void take_terminal(Wait &wait, const termios &now)
{
	wait.saved = settings_to_give_back(wait, now);
	wait.one_key = one_key_from(wait.saved);
	if (tcsetattr(keyboard, TCSAFLUSH, &wait.one_key) != 0)
		return;
	// Still taken: the program never let go (SIGSTOP, which cannot be
	// caught, or a continue without a stop), so nothing ended the hint's line.
	if (wait.taken)
		show(wait.screen, "\n", 1);
	wait.taken = true;
	// The time is taken first: a stop may come as soon as the hint is out.
	wait.hint_shown_ms = now_ms();
	show(wait.screen, pause_hint, sizeof pause_hint - 1);
}

// In the background the terminal is the shell's: the program neither
// changes it nor writes to it, and still holds it as far as the settings
// go, until it can give them back.
void give_terminal_back(Wait &wait, int when)
{
	if (!wait.taken || !in_foreground())
		return;
	wait.taken = false;
	tcsetattr(keyboard, when, &wait.saved);
	show(wait.screen, "\n", 1);
}

// Lets in the signals that are pending, such as the continue that woke a
// stopped program, without waiting for any.
void let_pending_signals_in(const sigset_t &sleeping)
{
	const timespec now{};
	pselect(0, nullptr, nullptr, nullptr, &now, &sleeping);
}

// The signal takes its usual course: a stop signal stops the program, any
// other ends it, and its parent sees the status it would have seen
// without the wait.  Returns once the program is continued, with the
// continue noted, or at once if the system drops the stop (a process
// group with no shell left to continue it).
void take_its_course(const Wait &wait, int sig)
{
	struct sigaction usual {};
	usual.sa_handler = SIG_DFL;
	sigemptyset(&usual.sa_mask);
	sigaction(sig, &usual, nullptr);
	static_cast<void>(raise(sig));
	sigset_t only;
	sigemptyset(&only);
	sigaddset(&only, sig);
	sigprocmask(SIG_UNBLOCK, &only, nullptr); // the signal strikes here
	sigprocmask(SIG_BLOCK, &only, nullptr);
	sigaction(sig, &wait.ours, nullptr);
	let_pending_signals_in(wait.sleeping);
}

// Back in the foreground after a stop, the wait's own or a SIGSTOP it
// could not see but for the continue, it takes the terminal again as it
// is then, and shows the hint again: the screen holds whatever the shell
// wrote, and a wait with no word on the screen looks like a hang.  A
// continue that cannot have come after a person's stop
// (hint_again_after_ms) leaves all as it is.  Once the key has come, it
// shows nothing more: whatever the user changed while the program was
// stopped is what it gives back.
void come_back(Wait &wait)
{
	termios now;
	if (!in_foreground() || tcgetattr(keyboard, &now) != 0)
		return;
	if (wait.key_came()) {
		if (wait.taken && !same_settings(now, wait.one_key))
			wait.saved = settings_to_give_back(wait, now);
		return;
	}
	if (wait.taken && same_settings(now, wait.one_key) && now_ms() - wait.hint_shown_ms < hint_again_after_ms)
		return;
	take_terminal(wait, now);
}

// A signal whose usual course ends the program: the terminal given back,
// then the program ended by it, as it would have been without the wait.
void end_with(Wait &wait, int sig)
{
	give_terminal_back(wait, TCSANOW);
	take_its_course(wait, sig);
}

// The signals that stop a program; a stop is the promise of stop().
constexpr int stop_signals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

bool is_stop(int sig)
{
	return std::find(std::begin(stop_signals), std::end(stop_signals), sig) != std::end(stop_signals);
}

// A stop: the terminal given back, the program stopped by the signal it
// got; once continued, and unless something else came meanwhile that
// must take its course first (bash's `kill %1` sends TERM, then the
// continue), the terminal taken again (come_back).  False when the system
// dropped the stop (a process group no shell looks after), which nothing
// will continue.
bool stop(Wait &wait, int sig)
{
	give_terminal_back(wait, TCSANOW);
	take_its_course(wait, sig);
	for (int other = 1; other < signal_slots; ++other)
		if (other != SIGCONT && noted[other] != 0)
			return true;
	const bool continued = noted[SIGCONT] != 0;
	noted[SIGCONT] = 0;
	any_noted = 0;
	come_back(wait);
	return continued;
}

// What woke the wait: the keyboard has something to read; the burst is
// over (quiet long enough, or at its bound); signals were noted; the
// program is not in the foreground; the keyboard cannot be waited on.
enum class Woken { input, quiet, signals, background, failed };

// Sleeps until something happens, and says what; decides nothing.
Woken sleep_until(const Wait &wait)
{
	if (any_noted != 0)
		return Woken::signals;
	if (!in_foreground())
		return Woken::background;
	// Before the key, no deadline; after it, the end of its burst.
	timespec left{};
	const timespec *timeout = nullptr;
	if (wait.key_came()) {
		const long now = now_ms();
		const long left_ms = (now + quiet_ms < wait.burst_ends_ms ? now + quiet_ms : wait.burst_ends_ms) - now;
		if (left_ms <= 0)
			return Woken::quiet;
		left = {left_ms / 1000, (left_ms % 1000) * 1000000L};
		timeout = &left;
	}
	fd_set input;
	FD_ZERO(&input);
	FD_SET(keyboard, &input);
	const int ready = pselect(keyboard + 1, &input, nullptr, nullptr, timeout, &wait.sleeping);
	if (ready > 0)
		return Woken::input;
	if (ready == 0)
		return Woken::quiet;
	return errno == EINTR ? Woken::signals : Woken::failed;
}

// One read of what the keyboard has sent: what was read does not matter,
// only that something came, or nothing can.
bool read_some()
{
	char bytes[256];
	return read(keyboard, bytes, sizeof bytes) > 0;
}

// The wait, from the hint to the end of the key's burst.
void wait_for_key(Wait &wait)
{
	termios now;
	if (in_foreground() && tcgetattr(keyboard, &now) == 0)
		take_terminal(wait, now);
	for (;;) {
		switch (sleep_until(wait)) {
		case Woken::input:
			if (!read_some())
				return;
			if (!wait.key_came())
				wait.burst_ends_ms = now_ms() + burst_bound_ms;
			break;
		case Woken::quiet:
		case Woken::failed:
			return;
		case Woken::signals: {
			// Each signal noted takes its course in turn, a stop as
			// stop() says.  A continue alone may follow a SIGSTOP, which
			// could not be seen: the wait comes back as from any stop.
			// Once the key has come, a stop or an end waits for the end
			// of the burst (it is bounded), so that the rest of a paste
			// is taken and flushed, not left for the shell to run; and a
			// continue ends nothing: one that follows no stop may come in
			// the middle of a paste.
			any_noted = 0;
			bool continued = false;
			for (int sig = 1; sig < signal_slots; ++sig) {
				if (noted[sig] == 0)
					continue;
				noted[sig] = 0;
				if (sig == SIGCONT)
					continued = true;
				else if (wait.key_came())
					wait.after_the_burst[sig] = true;
				else if (is_stop(sig))
					stop(wait, sig);
				else
					end_with(wait, sig);
			}
			if (continued && any_noted == 0)
				come_back(wait);
			break;
		}
		case Woken::background: {
			// Once the key has come, the wait is over.  Before, a signal
			// sent while the program was stopped (bash's `kill %1` sends
			// TERM, then the continue) takes its course first; then the
			// program stops as a read of the terminal would, with SIGTTIN,
			// until continued in the foreground.  Where whoever started
			// the program ignores that signal, or the system drops the
			// stop (a process group no shell looks after), such a read
			// fails, and so does the wait.
			if (wait.key_came())
				return;
			let_pending_signals_in(wait.sleeping);
			if (any_noted != 0)
				break;
			struct sigaction ttin {};
			if (sigaction(SIGTTIN, nullptr, &ttin) != 0 || ttin.sa_handler == SIG_IGN)
				return;
			if (!stop(wait, SIGTTIN))
				return;
			break;
		}
		}
	}
}

// Notes every signal whose usual course stops or ends the program, and
// every continue, and blocks them but while the wait sleeps.  Left alone:
// the signals that leave a program alone, SIGKILL and SIGSTOP, which
// cannot be caught, and those the C library keeps for itself (32 and 33
// with glibc), which it lets no one block or catch.  A signal ignored by
// whoever started the program (nohup, for one) stays ignored.  What each
// did before is kept, to put back.
void catch_signals(Wait &wait)
{
	sigset_t caught;
	sigfillset(&caught);
	for (int alone : {SIGKILL, SIGSTOP, SIGCHLD, SIGURG, SIGWINCH})
		sigdelset(&caught, alone);
	sigprocmask(SIG_BLOCK, &caught, &wait.sleeping);
	wait.ours.sa_handler = note;
	sigemptyset(&wait.ours.sa_mask);
	for (int sig = 1; sig < signal_slots; ++sig) {
		struct sigaction &before = wait.before[sig];
		if (sigismember(&caught, sig) == 1 && sigaction(sig, nullptr, &before) == 0 &&
		    ((before.sa_flags & SA_SIGINFO) != 0 || before.sa_handler != SIG_IGN))
			wait.caught[sig] = sigaction(sig, &wait.ours, nullptr) == 0;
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
	int unread = 1;
	for (int waited = 0; unread > 0 && waited < pipe_drain_bound_ms; ++waited) {
		if (ioctl(STDOUT_FILENO, FIONREAD, &unread) != 0)
			return;
		poll(nullptr, 0, unread == 0 ? pipe_pass_on_ms : 1);
	}
}

// A terminal that is not the program's own is left as it is: a line ends
// the wait, as the terminal's settings have it.  Its foreground is someone
// else's, so the wait also ends when whoever started the program is gone
// (`setsid -w bin2dec`, then Ctrl-C), before it can take the line the user
// meant for the shell, or when the terminal hangs up.  Started by a
// program that did not wait for it (`setsid bin2dec`: the program's
// parent, when it starts, is already the system's, process 1), nobody
// waits on the program, and the shell has the terminal: it does not wait
// at all.
void wait_for_a_line(int screen)
{
	if (starter == 1)
		return;
	show(screen, pause_hint, sizeof pause_hint - 1);
	pollfd input{keyboard, POLLIN, 0};
	int ready = 0;
	do
		ready = poll(&input, 1, parent_check_ms);
	while (getppid() == starter && (ready == 0 || (ready < 0 && errno == EINTR)));
	if (ready > 0 && getppid() == starter && (input.revents & POLLIN) != 0)
		static_cast<void>(read_some());
}

// The wait at the program's own terminal, from the first hint to the
// settings given back and the signals' actions put back as they were.
// Only a wait at a terminal pays for its state: with every signal's
// action kept, it is large enough that merely making room for it on the
// stack costs a conversion from a pipe a sixth of its instructions.
void wait_at_its_own_terminal(int screen)
{
	Wait wait;
	wait.screen = screen;
	catch_signals(wait);
	wait_for_key(wait);
	// Whatever is left of the burst is flushed, not left for the shell;
	// then a stop or an end that came during it takes its course.
	give_terminal_back(wait, TCSAFLUSH);
	for (int sig = 1; sig < signal_slots; ++sig)
		if (wait.after_the_burst[sig])
			take_its_course(wait, sig);
	for (int sig = 1; sig < signal_slots; ++sig)
		if (wait.caught[sig])
			sigaction(sig, &wait.before[sig], nullptr);
	sigprocmask(SIG_SETMASK, &wait.sleeping, nullptr);
}

} // namespace

long host_read(char *buffer, std::size_t size)
{
	return static_cast<long>(read(STDIN_FILENO, buffer, size));
}

void host_pause()
{
	// Nobody can press a key on a pipe or a file.
	termios usual;
	if (isatty(keyboard) == 0 || tcgetattr(keyboard, &usual) != 0)
		return;
	const int screen = open_screen();
	let_the_pipe_drain();
	if (tcgetpgrp(keyboard) == -1)
		wait_for_a_line(screen);
	else
		wait_at_its_own_terminal(screen);
	if (screen != STDOUT_FILENO && screen != STDERR_FILENO && screen != keyboard)
		close(screen);
}
