// The POSIX host.  Standard input is read as it comes.  There is no
// "pause" command, so the closing wait does for a person at a terminal what
// that command does on the host the program was first written for: show a
// hint, wait for one key, go on.  Like a full-screen program, it leaves the
// terminal as it found it whenever it lets go of it: after the key, when a
// signal ends the program, while the program is stopped, and when whoever
// started it is gone first.
//
// As in readpassphrase, a signal handler only notes the signal, and one
// loop (wait_for_key) acts on it and on everything else that happens, one
// event at a time, by one table of what each event does before the key
// and in its burst (wait_rules::on_event).  The sleep (sleep_until) only
// says what woke it.  The signals the wait catches are blocked except
// while it sleeps in pselect, so that none can come between a check and
// what follows it, and one that comes while it sleeps wakes it at once.
// Its rules (which settings, how long a burst lasts, when the hint is
// shown again) are pure functions, in wait_rules.hpp.
//
// What the wait promises, the function that keeps each promise, and the
// tests that show it, by the name of their table or test
// (tests/terminal_test.cpp; the rules' in tests/wait_rules_test.cpp):
// - one key ends it, not a line, unechoed, Ctrl-C and Ctrl-Z included:
//   one_key_from; KeyPress, OneKeyMode;
// - the whole key is taken, the rest of an escape sequence or a paste,
//   so that none of it reaches the shell: a paste the terminal marks
//   however slowly it comes, anything else within a bound, whatever the
//   wall clock does (now_ms): Burst; KeyPress, MarkedPaste, KeyBurst,
//   ClockStepped;
// - the terminal is asked to mark pastes while the wait holds it, and
//   only then, where its name does not say it cannot take the request:
//   take_terminal, give_terminal_back, takes_requests;
//   StopsMarkingPastes, TerminalTakingNoRequests, TerminalNames;
// - a stop or an end that comes during the burst waits for its end:
//   wait_rules::on_event; SignalDuringAPaste, OnEvent;
// - what is left of the burst at its bound is flushed, not left for the
//   shell: finish; RestOfABurstAtItsBoundIsFlushed;
// - a signal that ends the program finds the terminal given back, and
//   ends it as it would have: take_its_course; EndingSignal;
// - a stop (SIGTSTP, SIGTTIN, SIGTTOU) gives the terminal back until the
//   program is continued, and then the hint is shown again, for every
//   stop: stop, come_back; StopSignal, StoppedAgainGivesTheTerminalBackAgain;
// - after SIGSTOP, which cannot be caught, the settings given back are
//   those taken first, with whatever was changed on top of the wait's own
//   mode meanwhile, whatever VTIME the terminal had before:
//   settings_to_give_back; ContinuedInForeground, SettingsToGiveBack;
// - a storm of continues with no stop shows the hint once: come_back,
//   shows_the_hint_again; StormOfContinuesHoldsNeitherTheWaitNorTheScreen,
//   HintAgain;
// - in the background, the terminal is the shell's, and the program stops
//   as a reader of it would: wait_rules::on_event, wait_for_key;
//   ContinuedInBackground, OnEvent;
// - where the system drops a stop (a process group that nothing can
//   continue), the wait takes the terminal again in the foreground, and
//   ends in the background, where it cannot read: stop; StopDropped;
// - once whoever started the program is gone, the wait ends:
//   sleep_until, starter_gone_signal; StarterGone;
// - on its way out, from the background too, the program gives back a
//   terminal still exactly in its one-key mode: give_terminal_back;
//   StarterGone, EndedInTheBackground, StopDropped, FromTheBackground;
// - a terminal that is not the program's own is left as it is, its
//   line's burst taken with it, and let go of once whoever started the
//   program no longer waits for it there: wait_at_the_terminal,
//   starter_waits, process_terminal_from; LeavesATerminalNotItsOwnAsItIs,
//   NotItsOwnPaste, ProcessTerminal,
//   ATerminalNotItsOwnIsLeftWhenItsStarterIsGone,
//   NotItsOwnWithItsStarterGoneFirst;
// - the result that went through a pipe comes before the hint, at once
//   once it is read, and a reader that does not read holds the hint back
//   no longer than a bound: let_the_pipe_drain;
//   ResultBeforeTheHintThroughAPipe, HintFollowsThePipedResultAtOnce,
//   HintThroughAPipeNobodyReads.
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/stat.h>
#if __has_include(<sys/sysmacros.h>)
#include <sys/sysmacros.h>
#endif
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include "host.hpp"
#include "wait_rules.hpp"

namespace {

using wait_rules::Burst;
using wait_rules::Event;
using wait_rules::Held;
using wait_rules::Step;

// How often a wait looks whether it still has its terminal: whether the
// program is still in the foreground (its starter may be gone, and the
// shell behind it have taken the terminal back), or, on a terminal that
// is not its own, whether whoever started it still waits for it there.
constexpr int look_again_ms = 200;

// Once the pipe that the result went into has been read, its reader is
// given this long to show it, before the hint goes to the terminal.
constexpr int pipe_pass_on_ms = 10;

// Asked of the terminal while the wait holds it: mark each paste, so that
// it can be taken whole (bracketed paste).  A terminal that does not know
// the request ignores it; one whose name says it takes no requests (a
// dumb terminal) is not asked (wait_rules::takes_requests).
constexpr std::string_view mark_pastes = "\x1b[?2004h";
constexpr std::string_view stop_marking_pastes = "\x1b[?2004l";

const int keyboard = STDIN_FILENO;

// Whoever started the program, as the program starts.
const pid_t starter = getppid();

constexpr int signal_slots = 128;

// The signal the system sends the program when whoever started it dies,
// where it can (Linux), so that the wait gives the terminal back at once,
// before the shell behind takes it and its settings, as zsh and fish do
// then; elsewhere the wait looks every look_again_ms.  Its usual course
// leaves a program alone, and so does the wait, but for looking again.
constexpr int starter_gone_signal = SIGURG;

// Everything the wait knows.
struct Wait {
	int screen = STDOUT_FILENO; // where the hint is shown
	bool its_own = true;        // the program's controlling terminal
	bool marks_pastes = false;  // the terminal is asked to mark pastes
	Held held;                  // the settings set, and those to give back
	long hint_shown_ms = 0;     // when the hint was last shown (now_ms)
	Burst burst;                // the key's, once it has come
	sigset_t sleeping{};        // the signal mask while the wait sleeps
	struct sigaction ours {};   // what the signals it catches do meanwhile
	struct sigaction before[signal_slots]{}; // and what they did before
	bool caught[signal_slots]{};
	bool after_the_burst[signal_slots]{}; // came during the key's burst
};

// The signals noted and not yet acted on, and whether any is: the
// handler's only way to speak to the loop.
volatile std::sig_atomic_t noted[signal_slots];
volatile std::sig_atomic_t any_noted;

void note(int sig)
{
	noted[sig] = 1;
	any_noted = 1;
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

// Whether whoever started the program still waits for it at the
// keyboard's terminal: it is still there, and that terminal is its
// controlling terminal, with its process group in the foreground
// (`setsid -w bin2dec`).  One that has gone, or that never waited
// (`setsid bin2dec`, whose child the system or a session's manager
// adopts), leaves the terminal to the shell.  Where the system does not
// say what terminal a process has (no /proc, as Linux has it), a starter
// that is still there and is not the system's first process is taken to
// wait.
bool starter_waits()
{
	const pid_t parent = getppid();
	if (parent != starter)
		return false;
	char path[64];
	static_cast<void>(std::snprintf(path, sizeof path, "/proc/%ld/stat", static_cast<long>(parent)));
	char line[1024] = "";
	FILE *stat_file = std::fopen(path, "r");
	const bool read = stat_file != nullptr && std::fgets(line, sizeof line, stat_file) != nullptr;
	if (stat_file != nullptr)
		static_cast<void>(std::fclose(stat_file));
	wait_rules::ProcessTerminal its;
	if (!read || !wait_rules::process_terminal_from(line, its))
		return parent != 1;
	struct stat keyboard_stat {};
	return fstat(keyboard, &keyboard_stat) == 0 && its.major_number == major(keyboard_stat.st_rdev) &&
	       its.minor_number == minor(keyboard_stat.st_rdev) && its.group == its.foreground;
}

// The hint is a courtesy: if it cannot be shown, the wait goes on all the same.
void show(int screen, std::string_view text)
{
	const ssize_t written = write(screen, text.data(), text.size());
	static_cast<void>(written);
}

// The one-key mode set over the settings in force NOW, which are kept to
// give back (settings_to_give_back), the terminal asked to mark pastes,
// and the hint shown on a line of its own.  Keys typed before the hint is
// shown are dropped (TCSAFLUSH): only a key pressed once the hint is on
// the screen ends the wait.
void take_terminal(Wait &wait, const termios &now)
{
	Held &held = wait.held;
	held.saved = wait_rules::settings_to_give_back(held, now);
	held.one_key = wait_rules::one_key_from(held.saved);
	if (tcsetattr(keyboard, TCSAFLUSH, &held.one_key) != 0)
		return;
	// Still taken: the program never let go (SIGSTOP, which cannot be
	// caught, or a continue without a stop), so nothing ended the hint's line.
	if (held.taken)
		show(wait.screen, "\n");
	held.taken = true;
	// The time is taken first: a stop may come as soon as the hint is out.
	wait.hint_shown_ms = now_ms();
	if (wait.marks_pastes)
		show(wait.screen, mark_pastes);
	show(wait.screen, pause_hint);
}

// The settings given back WHEN tcsetattr says, the terminal no longer
// asked to mark pastes, and the hint's line ended.  In the background the
// terminal is the shell's: the program neither changes it nor writes to
// it, and still holds it as far as the settings go, until it can give
// them back.  Unless it is LEAVING: nobody else will take back its
// request to mark pastes, and it gives back the settings if the terminal
// is still exactly in the wait's own mode, which nobody has set since
// (gives_back_from_the_background).  SIGTTOU is blocked then, so that
// the system lets it do both.
void give_terminal_back(Wait &wait, int when, bool leaving)
{
	Held &held = wait.held;
	const bool foreground = in_foreground();
	if (!held.taken || (!foreground && !leaving))
		return;
	termios now;
	if (foreground)
		tcsetattr(keyboard, when, &held.saved);
	else if (tcgetattr(keyboard, &now) == 0 && wait_rules::gives_back_from_the_background(held, now))
		tcsetattr(keyboard, TCSANOW, &held.saved);
	held.taken = false;
	if (wait.marks_pastes)
		show(wait.screen, stop_marking_pastes);
	if (foreground)
		show(wait.screen, "\n");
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
// continue noted, or at once, with nothing noted, if the system drops
// the stop (a process group with no shell left to continue it).
void take_its_course(const Wait &wait, int sig)
{
	static_cast<void>(std::signal(sig, SIG_DFL));
	static_cast<void>(raise(sig));
	let_pending_signals_in(wait.sleeping); // the signal strikes here
	sigaction(sig, &wait.ours, nullptr);
}

// Back in the foreground after a stop, the wait's own or a SIGSTOP it
// could not see but for the continue, it takes the terminal again as it
// is then, and shows the hint again (shows_the_hint_again): the screen
// holds whatever the shell wrote, and a wait with no word on the screen
// looks like a hang.  Once the key has come, it shows nothing more:
// whatever the user changed while the program was stopped is what it
// gives back.
void come_back(Wait &wait)
{
	termios now;
	if (!in_foreground() || tcgetattr(keyboard, &now) != 0)
		return;
	Held &held = wait.held;
	if (!wait.burst.began()) {
		if (wait_rules::shows_the_hint_again(held, now, now_ms() - wait.hint_shown_ms))
			take_terminal(wait, now);
	} else if (held.taken && !wait_rules::same_settings(now, held.one_key)) {
		held.saved = wait_rules::settings_to_give_back(held, now);
	}
}

// A stop: the terminal given back, the program stopped by the signal it
// got.  Once it is continued, the loop acts first on what came meanwhile
// (the continue, or bash's `kill %1`, which sends TERM, then the
// continue).  Where the system dropped the stop (a process group that
// nobody can continue), nothing came: the program goes on at once, in the
// foreground taking the terminal again; in the background it cannot read
// it, and the wait is over.  Returns whether the wait goes on.
bool stop(Wait &wait, int sig)
{
	give_terminal_back(wait, TCSANOW, false);
	any_noted = 0; // from here on, it notes what comes during the stop
	take_its_course(wait, sig);
	if (any_noted != 0)
		return true;
	if (!in_foreground())
		return false;
	come_back(wait);
	return true;
}

// One read of what the keyboard has sent, taken into BURST; false when
// nothing more can come.
bool read_into(Burst &burst)
{
	char bytes[4096];
	const ssize_t got = read(keyboard, bytes, sizeof bytes);
	if (got <= 0)
		return false;
	burst.take(bytes, static_cast<std::size_t>(got), now_ms());
	return true;
}

Event event_of(int sig)
{
	if (sig == SIGCONT)
		return Event::cont;
	if (sig == SIGTSTP || sig == SIGTTIN || sig == SIGTTOU)
		return Event::stop;
	return sig == starter_gone_signal ? Event::harmless : Event::end;
}

// The next signal noted and not yet acted on, 0 once there is none: the
// one place that clears what the handler notes (the signals are blocked
// here, so none can be noted meanwhile).  They come in the order their
// courses go: an end first, which ends the program (the rest would not
// matter), then a stop, then a continue.
int next_signal()
{
	for (Event kind : {Event::end, Event::stop, Event::cont, Event::harmless})
		for (int sig = 1; sig < signal_slots; ++sig)
			if (noted[sig] != 0 && event_of(sig) == kind) {
				noted[sig] = 0;
				return sig;
			}
	any_noted = 0;
	return 0;
}

// Sleeps until something happens, and says what; decides nothing.  A
// signal that wakes it is harmless as such: the loop takes it next
// (next_signal).  In the background, a signal sent while the program was
// stopped (bash's `kill %1` sends TERM, then the continue) is let in
// before the background is told.
Event sleep_until(const Wait &wait)
{
	if (getppid() != starter || (!wait.its_own && !starter_waits()))
		return Event::starter_gone;
	if (wait.its_own && !in_foreground()) {
		let_pending_signals_in(wait.sleeping);
		return any_noted != 0 ? Event::harmless : Event::background;
	}
	long left_ms = look_again_ms;
	if (wait.burst.began()) {
		left_ms = wait.burst.ends_ms() - now_ms();
		if (left_ms <= 0)
			return Event::time_up;
	}
	const timespec left{left_ms / 1000, (left_ms % 1000) * 1000000L};
	fd_set input;
	FD_ZERO(&input);
	FD_SET(keyboard, &input);
	const int ready = pselect(keyboard + 1, &input, nullptr, nullptr, &left, &wait.sleeping);
	// A line for a terminal not the program's own may be the shell's: the
	// starter may have gone while the wait slept, its signal still to come.
	if (ready > 0)
		return wait.its_own || starter_waits() ? Event::input : Event::starter_gone;
	if (ready == 0)
		return Event::time_up;
	return errno == EINTR ? Event::harmless : Event::failed;
}

// The wait, from the hint to the end of the key's burst: one event at a
// time, each doing what the table says it does (wait_rules::on_event).
void wait_for_key(Wait &wait)
{
	termios now;
	if (!wait.its_own)
		show(wait.screen, pause_hint);
	else if (in_foreground() && tcgetattr(keyboard, &now) == 0)
		take_terminal(wait, now);
	for (;;) {
		int sig = next_signal();
		const Event event = sig != 0 ? event_of(sig) : sleep_until(wait);
		switch (wait_rules::on_event(wait.burst.began(), event)) {
		case Step::wait_on:
			break;
		case Step::read:
			if (!read_into(wait.burst))
				return;
			break;
		case Step::stop_as_a_reader:
			// Where whoever started the program ignores SIGTTIN, or
			// the system drops the stop, a read fails: so does the wait.
			if (!wait.caught[SIGTTIN])
				return;
			sig = SIGTTIN;
			[[fallthrough]];
		case Step::stop:
			if (!stop(wait, sig))
				return;
			break;
		case Step::come_back:
			come_back(wait);
			break;
		case Step::after_the_burst:
			wait.after_the_burst[sig] = true;
			break;
		case Step::end:
			give_terminal_back(wait, TCSANOW, true);
			take_its_course(wait, sig);
			return;
		case Step::over:
			return;
		}
	}
}

// Notes every signal whose usual course stops or ends the program, every
// continue, and the starter's death (starter_gone_signal), and blocks
// them but while the wait sleeps.  Left alone: the other signals that
// leave a program alone, SIGKILL and SIGSTOP, which cannot be caught, and
// those the C library keeps for itself (32 and 33 with glibc), which it
// lets no one block or catch.  A signal ignored by whoever started the
// program (nohup, for one) stays ignored.  What each did before is kept,
// to put back.
void catch_signals(Wait &wait)
{
	sigset_t caught;
	sigfillset(&caught);
	for (int alone : {SIGKILL, SIGSTOP, SIGCHLD, SIGWINCH})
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
#ifdef PR_SET_PDEATHSIG
	if (wait.caught[starter_gone_signal])
		prctl(PR_SET_PDEATHSIG, starter_gone_signal);
#endif
}

// The end of the wait: whatever is left of the key's burst is flushed,
// not left for the shell, with the settings given back, or alone on a
// terminal not the program's own (what was typed when no key came, as
// when the starter is gone, is the shell's); then a
// stop or an end that came during the burst takes its course, and the
// signals' actions are put back as they were.
void finish(Wait &wait)
{
	give_terminal_back(wait, wait.burst.began() ? TCSAFLUSH : TCSANOW, true);
	if (!wait.its_own && wait.burst.began())
		tcflush(keyboard, TCIFLUSH);
	for (int sig = 1; sig < signal_slots; ++sig)
		if (wait.after_the_burst[sig])
			take_its_course(wait, sig);
#ifdef PR_SET_PDEATHSIG
	prctl(PR_SET_PDEATHSIG, 0);
#endif
	for (int sig = 1; sig < signal_slots; ++sig)
		if (wait.caught[sig])
			sigaction(sig, &wait.before[sig], nullptr);
	sigprocmask(SIG_SETMASK, &wait.sleeping, nullptr);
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
	for (int waited = 0; unread > 0 && waited < wait_rules::pipe_drain_bound_ms; ++waited) {
		if (ioctl(STDOUT_FILENO, FIONREAD, &unread) != 0)
			return;
		poll(nullptr, 0, unread == 0 ? pipe_pass_on_ms : 1);
	}
}

// The wait at the keyboard's terminal, from the first hint to the
// settings given back and the signals' actions put back as they were.
// Only a wait at a terminal pays for its state: with every signal's
// action kept, it is large enough that merely making room for it on the
// stack costs a conversion from a pipe a sixth of its instructions.
//
// A terminal that is not the program's own (after setsid) is left as it
// is: a line ends the wait, as the terminal's settings have it, and the
// lines that come in one burst with it are taken too, and what is left of
// the burst flushed, so that none of a paste reaches the shell.  Its
// foreground is someone else's, so the wait also ends when whoever
// started the program no longer waits for it there (starter_waits),
// before it can take the line the user meant for the shell, or when the
// terminal hangs up; and where nobody waits for it from the start, the
// shell has the terminal: it does not wait at all.
void wait_at_the_terminal(int screen, bool its_own)
{
	if (!its_own && !starter_waits())
		return;
	Wait wait;
	wait.screen = screen;
	wait.its_own = its_own;
	wait.marks_pastes = its_own && wait_rules::takes_requests(std::getenv("TERM"));
	catch_signals(wait);
	wait_for_key(wait);
	finish(wait);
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
	wait_at_the_terminal(screen, tcgetpgrp(keyboard) != -1);
	if (screen != STDOUT_FILENO && screen != STDERR_FILENO && screen != keyboard)
		close(screen);
}
