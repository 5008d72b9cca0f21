// The POSIX host.  Standard input is read as it comes.  There is no
// "pause" command, so the closing wait does for a person at a terminal what
// that command does on the host the program was first written for: show a
// hint, wait for one key, go on.  Like a full-screen program, it leaves the
// terminal as it found it whenever it lets go of it: after the key, when a
// signal ends the program, while the program is stopped, and when whoever
// started it is gone first.
//
// As in readpassphrase, a signal handler only notes the signal, and one
// loop (wait_for_key) acts on it and on everything else that happens, by
// one table of what each event does in each of the wait's states
// (on_event).  The sleep (sleep_until) only says what woke it.  The
// signals the wait catches are blocked except while it sleeps in pselect,
// so that none can come between a check and what follows it, and one that
// comes while it sleeps wakes it at once.  Its rules (which settings, how
// long a burst lasts) are pure functions, in wait_rules.hpp.
//
// What the wait promises, the function that keeps each promise, and the
// tests that show it, by the name of their table or test
// (tests/terminal_test.cpp; the rules' in tests/wait_rules_test.cpp):
// - one key ends it, not a line, unechoed, Ctrl-C and Ctrl-Z included:
//   one_key_from; KeyPress, OneKeyMode;
// - the whole key is taken, the rest of an escape sequence or a paste,
//   so that none of it reaches the shell: a paste the terminal marks
//   however slowly it comes, anything else within a bound: Burst;
//   KeyPress, MarkedPaste, KeyBurst;
// - the terminal is asked to mark pastes while the wait holds it, and
//   only then, where its name does not say it cannot take the request:
//   take_terminal, give_terminal_back; StopsMarkingPastes,
//   TerminalTakingNoRequests;
// - a stop or an end that comes during the burst waits for its end:
//   on_event; SignalDuringAPaste;
// - what is left of the burst at its bound is flushed, not left for the
//   shell: finish; RestOfABurstAtItsBoundIsFlushed;
// - a signal that ends the program finds the terminal given back, and
//   ends it as it would have: end_with; EndingSignal;
// - a stop (SIGTSTP, SIGTTIN, SIGTTOU) gives the terminal back until the
//   program is continued, and then the hint is shown again, for every
//   stop: stop, come_back; StopSignal, StoppedAgainGivesTheTerminalBackAgain;
// - after SIGSTOP, which cannot be caught, the settings given back are
//   those taken first, with whatever was changed on top of the wait's own
//   mode meanwhile, whatever VTIME the terminal had before:
//   settings_to_give_back; ContinuedInForeground, SettingsToGiveBack;
// - a storm of continues with no stop shows the hint once: come_back;
//   StormOfContinuesHoldsNeitherTheWaitNorTheScreen;
// - in the background, the terminal is the shell's, and the program stops
//   as a reader of it would: on_event, stop_as_a_reader;
//   ContinuedInBackground;
// - where the system drops a stop (a process group that nothing can
//   continue), the wait takes the terminal again in the foreground, and
//   ends in the background, where it cannot read: stop; StopDropped;
// - once whoever started the program is gone, the wait ends: on_event,
//   sleep_until, starter_gone_signal; StarterGone;
// - on its way out, from the background too, the program gives back a
//   terminal still exactly in its one-key mode: give_terminal_back;
//   StarterGone, EndedInTheBackground, StopDropped, FromTheBackground;
// - a terminal that is not the program's own is left as it is, its
//   line's burst taken with it, and let go of once whoever started the
//   program no longer waits for it there: wait_for_a_line, starter_waits;
//   LeavesATerminalNotItsOwnAsItIs, NotItsOwnPaste,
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
#include <cstring>
#include <ctime>
#include <algorithm>
#include <initializer_list>
#include <iterator>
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
using wait_rules::Held;

// SIGSTOP cannot be caught, so a program continued after it cannot tell
// that it was stopped, unless the terminal was changed meanwhile.  No
// person can stop a program and bring it back within a second, so a
// continue that comes sooner after the hint, with the terminal untouched,
// did not let anything else write to the screen: the hint is not shown
// again, however many such continues come.
constexpr long hint_again_after_ms = 1000;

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
// dumb terminal) is not asked (terminal_takes_requests).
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

// The signals noted since the wait last took them, and whether any was:
// the handler's only way to speak to the loop.
volatile std::sig_atomic_t noted[signal_slots];
volatile std::sig_atomic_t any_noted;

void note(int sig)
{
	noted[sig] = 1;
	any_noted = 1;
}

// The signals noted, taken: the one place that clears what the handler
// notes.  The signals are blocked here, so none can be noted meanwhile.
struct Signals {
	bool came[signal_slots]{};
};

Signals take_noted()
{
	Signals taken;
	if (any_noted == 0)
		return taken;
	any_noted = 0;
	for (int sig = 1; sig < signal_slots; ++sig)
		if (noted[sig] != 0) {
			noted[sig] = 0;
			taken.came[sig] = true;
		}
	return taken;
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
void show(int screen, std::string_view text)
{
	const ssize_t written = write(screen, text.data(), text.size());
	static_cast<void>(written);
}

// A terminal is asked to mark pastes unless its name says it cannot take
// such requests (a dumb terminal, or none named, as in an editor's shell
// window), where the request would show as text.
bool terminal_takes_requests()
{
	const char *name = std::getenv("TERM");
	return name != nullptr && *name != '\0' && std::strcmp(name, "dumb") != 0;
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
	if (!held.taken)
		return;
	if (in_foreground()) {
		held.taken = false;
		tcsetattr(keyboard, when, &held.saved);
		if (wait.marks_pastes)
			show(wait.screen, stop_marking_pastes);
		show(wait.screen, "\n");
		return;
	}
	if (!leaving)
		return;
	termios now;
	if (tcgetattr(keyboard, &now) == 0 && wait_rules::gives_back_from_the_background(held, now))
		tcsetattr(keyboard, TCSANOW, &held.saved);
	held.taken = false;
	if (wait.marks_pastes)
		show(wait.screen, stop_marking_pastes);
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

// The states of the wait: before the key; in the key's burst; stopped
// (just continued, with what came meanwhile still to act on); over.
enum class State { before_key, in_burst, stopped, over };

// Back in the foreground after a stop, the wait's own or a SIGSTOP it
// could not see but for the continue, it takes the terminal again as it
// is then, and shows the hint again: the screen holds whatever the shell
// wrote, and a wait with no word on the screen looks like a hang.  A
// continue that cannot have come after a person's stop
// (hint_again_after_ms) leaves all as it is.  Once the key has come, it
// shows nothing more: whatever the user changed while the program was
// stopped is what it gives back.
State come_back(Wait &wait, int)
{
	const State state = wait.burst.began() ? State::in_burst : State::before_key;
	termios now;
	if (!in_foreground() || tcgetattr(keyboard, &now) != 0)
		return state;
	Held &held = wait.held;
	if (wait.burst.began()) {
		if (held.taken && !wait_rules::same_settings(now, held.one_key))
			held.saved = wait_rules::settings_to_give_back(held, now);
		return state;
	}
	if (held.taken && wait_rules::same_settings(now, held.one_key) &&
	    now_ms() - wait.hint_shown_ms < hint_again_after_ms)
		return state;
	take_terminal(wait, now);
	return state;
}

// A signal whose usual course ends the program: the terminal given back,
// then the program ended by it, as it would have been without the wait.
State end_with(Wait &wait, int sig)
{
	give_terminal_back(wait, TCSANOW, true);
	take_its_course(wait, sig);
	return State::over;
}

// A stop: the terminal given back, the program stopped by the signal it
// got.  Once it is continued, what came meanwhile is acted on first (the
// continue, or bash's `kill %1`, which sends TERM, then the continue).
// Where the system dropped the stop (a process group that nobody can
// continue), the program goes on at once: in the foreground it takes the
// terminal again; in the background it cannot read it, and the wait is
// over.
State stop(Wait &wait, int sig)
{
	give_terminal_back(wait, TCSANOW, false);
	take_its_course(wait, sig);
	if (any_noted != 0)
		return State::stopped;
	return in_foreground() ? come_back(wait, 0) : State::over;
}

// In the background before the key, the program stops as a read of the
// terminal would, with SIGTTIN, until continued in the foreground.  Where
// whoever started the program ignores that signal, or the system drops
// the stop, such a read fails, and so does the wait.
State stop_as_a_reader(Wait &wait, int)
{
	struct sigaction ttin {};
	if (sigaction(SIGTTIN, nullptr, &ttin) != 0 || ttin.sa_handler == SIG_IGN)
		return State::over;
	return stop(wait, SIGTTIN);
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

State read_into_burst(Wait &wait, int)
{
	return read_into(wait.burst) ? State::in_burst : State::over;
}

// Once the key has come, a stop or an end waits for the end of the burst,
// so that the rest of a paste is taken and flushed, not left for the
// shell to run.
State after_the_burst(Wait &wait, int sig)
{
	wait.after_the_burst[sig] = true;
	return State::in_burst;
}

template <State next>
State go_to(Wait &, int)
{
	return next;
}

// What can happen: the keyboard has something to read; the time the
// state waits for is up; a signal that stops, ends or continues the
// program came, or one that leaves it alone; the program is not in the
// foreground; whoever started it is gone; the keyboard cannot be waited
// on.  The last, signals, is not one event but what the sleep says when
// signals came: each is an event of its own (act_on_signals).
enum class Event { input, time_up, stop, end, cont, harmless, background, starter_gone, failed, signals };
constexpr int event_count = static_cast<int>(Event::signals);

using Action = State (*)(Wait &, int sig);

// What each event does in each state.  Before the key, the time that is
// up is the one after which the wait looks again whether it still has
// its terminal; in the burst, its end.  Stopped, the time is up as soon
// as the wait looks: nothing came, so nothing continued it.  Once the
// starter is gone, nobody waits for the program, and the shell behind it
// takes the terminal back: the wait ends, and gives the terminal back
// even from the background (finish).
constexpr State before_key = State::before_key;
constexpr State in_burst = State::in_burst;
constexpr State over = State::over;
constexpr Action on_event[][event_count] = {
	// before the key
	{read_into_burst, go_to<before_key>, stop, end_with, come_back, go_to<before_key>, stop_as_a_reader,
	 go_to<over>, go_to<over>},
	// in the burst
	{read_into_burst, go_to<over>, after_the_burst, after_the_burst, come_back, go_to<in_burst>, go_to<over>,
	 go_to<over>, go_to<over>},
	// stopped
	{go_to<before_key>, go_to<over>, stop, end_with, come_back, go_to<State::stopped>, stop_as_a_reader,
	 go_to<over>, go_to<over>},
};

Action action(State state, Event event)
{
	return on_event[static_cast<int>(state)][static_cast<int>(event)];
}

// The signals that stop a program; a stop is the promise of stop().
constexpr int stop_signals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

Event event_of(int sig)
{
	if (sig == SIGCONT)
		return Event::cont;
	if (sig == starter_gone_signal)
		return Event::harmless;
	if (std::find(std::begin(stop_signals), std::end(stop_signals), sig) != std::end(stop_signals))
		return Event::stop;
	return Event::end;
}

// Sleeps until something happens, and says what; decides nothing.  The
// signals come first, so that an end noted while the program was stopped
// takes its course before anything else: in the background too, where a
// signal sent while the program was stopped (bash's `kill %1` sends
// TERM, then the continue) is let in before the background is told.
Event sleep_until(const Wait &wait, State state)
{
	if (any_noted != 0)
		return Event::signals;
	if (state == State::stopped)
		return Event::time_up;
	if (getppid() != starter)
		return Event::starter_gone;
	if (!in_foreground()) {
		let_pending_signals_in(wait.sleeping);
		return any_noted != 0 ? Event::signals : Event::background;
	}
	long left_ms = look_again_ms;
	if (state == State::in_burst) {
		left_ms = wait.burst.ends_ms() - now_ms();
		if (left_ms <= 0)
			return Event::time_up;
	}
	const timespec left{left_ms / 1000, (left_ms % 1000) * 1000000L};
	fd_set input;
	FD_ZERO(&input);
	FD_SET(keyboard, &input);
	const int ready = pselect(keyboard + 1, &input, nullptr, nullptr, &left, &wait.sleeping);
	if (ready > 0)
		return Event::input;
	if (ready == 0)
		return Event::time_up;
	return errno == EINTR ? Event::signals : Event::failed;
}

// The signals taken in the order their courses go: an end first, which
// ends the program (the rest would not matter), then a stop, then a
// continue.
State act_on_signals(Wait &wait, State state)
{
	const Signals taken = take_noted();
	for (Event kind : {Event::end, Event::stop, Event::cont, Event::harmless})
		for (int sig = 1; sig < signal_slots && state != State::over; ++sig)
			if (taken.came[sig] && event_of(sig) == kind)
				state = action(state, kind)(wait, sig);
	return state;
}

// The wait, from the hint to the end of the key's burst.
void wait_for_key(Wait &wait)
{
	termios now;
	if (in_foreground() && tcgetattr(keyboard, &now) == 0)
		take_terminal(wait, now);
	for (State state = State::before_key; state != State::over;) {
		const Event event = sleep_until(wait, state);
		state = event == Event::signals ? act_on_signals(wait, state) : action(state, event)(wait, 0);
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
// not left for the shell, with the settings given back (what was typed
// when no key came, as when the starter is gone, is the shell's); then a
// stop or an end that came during the burst takes its course, and the
// signals' actions are put back as they were.
void finish(Wait &wait)
{
	give_terminal_back(wait, wait.burst.began() ? TCSAFLUSH : TCSANOW, true);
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

// What the system says of a process's terminal, in /proc (Linux): its
// process group, its controlling terminal (in the kernel's encoding of a
// device number, 0 for none), and that terminal's foreground group.
struct ProcessTerminal {
	long group = 0;
	long terminal = 0;
	long foreground = 0;
};

bool read_process_terminal(pid_t process, ProcessTerminal &found)
{
	char path[64];
	if (std::snprintf(path, sizeof path, "/proc/%ld/stat", static_cast<long>(process)) >= int{sizeof path})
		return false;
	FILE *stat_file = std::fopen(path, "r");
	if (stat_file == nullptr)
		return false;
	char line[1024] = "";
	const bool read = std::fgets(line, sizeof line, stat_file) != nullptr;
	static_cast<void>(std::fclose(stat_file));
	// pid (name) state ppid pgrp session tty_nr tpgid ...: the name may
	// hold anything, so the fields are counted from its last parenthesis.
	const char *field = read ? std::strrchr(line, ')') : nullptr;
	if (field == nullptr || std::strlen(field) < 4)
		return false;
	field += 3; // past the state
	long fields[5] = {}; // ppid pgrp session tty_nr tpgid
	for (long &number : fields) {
		char *end = nullptr;
		number = std::strtol(field, &end, 10);
		if (end == field)
			return false;
		field = end;
	}
	found = {fields[1], fields[3], fields[4]};
	return true;
}

// Whether whoever started the program still waits for it at the
// keyboard's terminal: it is still there, and that terminal is its
// controlling terminal, with its process group in the foreground
// (`setsid -w bin2dec`).  One that has gone, or that never waited
// (`setsid bin2dec`, whose child the system or a session's manager
// adopts), leaves the terminal to the shell.  Where the system does not
// say what terminal a process has (no /proc), a starter that is still
// there and is not the system's first process is taken to wait.
bool starter_waits()
{
	const pid_t parent = getppid();
	if (parent != starter)
		return false;
	ProcessTerminal its;
	if (!read_process_terminal(parent, its))
		return parent != 1;
	struct stat keyboard_stat {};
	if (fstat(keyboard, &keyboard_stat) != 0)
		return false;
	const auto device = static_cast<unsigned long>(its.terminal);
	const unsigned long major_number = (device >> 8U) & 0xfffU;
	const unsigned long minor_number = (device & 0xffU) | ((device >> 12U) & 0xfff00U);
	return major_number == major(keyboard_stat.st_rdev) && minor_number == minor(keyboard_stat.st_rdev) &&
	       its.group == its.foreground;
}

// A terminal that is not the program's own is left as it is: a line ends
// the wait, as the terminal's settings have it, and the lines that come in
// one burst with it are taken too, and what is left of the burst flushed,
// so that none of a paste reaches the shell.  Its foreground is someone
// else's, so the wait also ends when whoever started the program no
// longer waits for it there (starter_waits), before it can take the line
// the user meant for the shell, or when the terminal hangs up; and where
// nobody waits for it from the start, the shell has the terminal: it does
// not wait at all.
void wait_for_a_line(int screen)
{
	if (!starter_waits())
		return;
	show(screen, pause_hint);
	Burst burst;
	for (;;) {
		// Before the line, the wait looks again every so often whether
		// the starter still waits; after it, it waits for the burst's end.
		const long left_ms = burst.began() ? std::max(burst.ends_ms() - now_ms(), 0L) : look_again_ms;
		pollfd input{keyboard, POLLIN, 0};
		const int ready = poll(&input, 1, static_cast<int>(left_ms));
		if (ready < 0 && errno == EINTR)
			continue;
		if (ready <= 0 && burst.began())
			break;
		if (ready < 0 || !starter_waits())
			return;
		if (ready == 0)
			continue;
		if ((input.revents & POLLIN) == 0 || !read_into(burst)) // hung up
			return;
	}
	tcflush(keyboard, TCIFLUSH);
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
	wait.marks_pastes = terminal_takes_requests();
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
	if (tcgetpgrp(keyboard) == -1)
		wait_for_a_line(screen);
	else
		wait_at_its_own_terminal(screen);
	if (screen != STDOUT_FILENO && screen != STDERR_FILENO && screen != keyboard)
		close(screen);
}
