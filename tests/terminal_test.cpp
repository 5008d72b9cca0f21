// The closing pause, in a real pseudo-terminal: the program waits for one
// key, takes all of it, and leaves the terminal as it found it.  Each test
// is a table of what a person and a shell do (terminal.hpp).
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "dialogue.hpp"
#include "table.hpp"
#include "terminal.hpp"
#include "wait_rules.hpp"

namespace {

using namespace terminal;

struct Signal : table::Row {
	int number;
};

// Any key ends the wait, and what comes in one burst with it is taken
// with it, however it is spread in time: nothing of it reaches the shell.
struct Keys : table::Row {
	std::vector<std::string> pieces;
	int gap_ms; // between two pieces
};

class KeyPress : public Terminal, public testing::WithParamInterface<Keys> {};

TEST_P(KeyPress, EndsThePauseAndLeavesNothingBehind)
{
	const Keys &keys = GetParam();
	reach_the_pause();
	ASSERT_TRUE(still_waiting()) << "the program did not wait for a key";
	EXPECT_EQ(settings_now().c_lflag & ECHO, 0U) << "the key would be echoed";

	for (const std::string &piece : keys.pieces) {
		type(piece);
		if (keys.gap_ms > 0)
			sleep_ms(keys.gap_ms);
	}
	ends_leaving_the_terminal_as_it_was();
	// The digits are the terminal's echo; the key is not echoed.
	EXPECT_EQ(screen, prompt() + echo + result() + hint() + "\r\n");
}

std::vector<std::string> paste_of_commands()
{
	std::string lines;
	for (int n = 0; n < 300; ++n)
		lines += "touch /tmp/leak_" + std::to_string(1000 + n) + "\r";
	return {lines};
}

std::vector<Keys> key_presses()
{
	return {
		{{"Letter"}, {"a"}, 0},
		{{"Enter"}, {"\r"}, 0},
		{{"CtrlC"}, {"\x03"}, 0},
		{{"CtrlS"}, {"\x13"}, 0},
		{{"ArrowUp"}, {"\x1b[A"}, 0},
		{{"F5"}, {"\x1b[15~"}, 0},
		{{"EscapeSequenceInTwoPieces"}, {"\x1b", "[A"}, 50},
		{{"EscapeSequenceSlowerThanTheQuiet"}, {"\x1b", "[", "A"}, 150},
		{{"KeyOfTwoUtf8BytesSlowerThanTheQuiet"}, {"\xc3", "\xa9"}, 150},
		{{"PasteOf6000Bytes"}, paste_of_commands(), 0},
	};
}

INSTANTIATE_TEST_SUITE_P(Pause, KeyPress, testing::ValuesIn(key_presses()), table::RowName());

// A key held down sends its byte again and again: the wait still ends.
TEST_F(Terminal, KeyHeldDownEndsTheWait)
{
	reach_the_pause();
	int status = -1;
	for (int typed = 0; typed < patience_ms / 30 && status == -1; ++typed) {
		type("a");
		pollfd ready{statuses, POLLIN, 0};
		if (poll(&ready, 1, 30) > 0)
			status = next_status();
	}
	ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
	EXPECT_EQ(WEXITSTATUS(status), 0);
	EXPECT_TRUE(same_settings(settings_now(), before));
}

// Every signal whose usual course ends the program.  Signals 32 and 33 are
// the C library's own with glibc and cannot be caught through it.
std::vector<Signal> ending_signals()
{
	std::vector<Signal> signals = {
		{{"HUP"}, SIGHUP}, {{"INT"}, SIGINT}, {{"QUIT"}, SIGQUIT}, {{"ILL"}, SIGILL},
		{{"TRAP"}, SIGTRAP}, {{"ABRT"}, SIGABRT}, {{"BUS"}, SIGBUS}, {{"FPE"}, SIGFPE},
		{{"USR1"}, SIGUSR1}, {{"SEGV"}, SIGSEGV}, {{"USR2"}, SIGUSR2}, {{"PIPE"}, SIGPIPE},
		{{"ALRM"}, SIGALRM}, {{"TERM"}, SIGTERM}, {{"XCPU"}, SIGXCPU}, {{"XFSZ"}, SIGXFSZ},
		{{"VTALRM"}, SIGVTALRM}, {{"PROF"}, SIGPROF}, {{"SYS"}, SIGSYS},
#ifdef SIGPOLL
		{{"POLL"}, SIGPOLL},
#endif
#ifdef SIGSTKFLT
		{{"STKFLT"}, SIGSTKFLT},
#endif
#ifdef SIGPWR
		{{"PWR"}, SIGPWR},
#endif
	};
#ifdef SIGRTMIN
	signals.push_back({{"RTMIN"}, SIGRTMIN});
	signals.push_back({{"RTMIN_1"}, SIGRTMIN + 1});
	signals.push_back({{"RTMAX"}, SIGRTMAX});
#endif
	return signals;
}

class EndingSignal : public Terminal, public testing::WithParamInterface<Signal> {};

TEST_P(EndingSignal, RestoresTheTerminalThenTakesItsCourse)
{
	const Signal &sig = GetParam();
	reach_the_pause();
	ASSERT_FALSE(same_settings(settings_now(), before)) << "the pause changed nothing";

	kill(pid, sig.number);
	ends_leaving_the_terminal_as_it_was(by_signal(sig.number));
}

INSTANTIATE_TEST_SUITE_P(Pause, EndingSignal, testing::ValuesIn(ending_signals()), table::RowName());

// As a shell with job control does it: stop the program, then bring it back.
class StopSignal : public Terminal, public testing::WithParamInterface<Signal> {};

TEST_P(StopSignal, GivesTheTerminalBackUntilContinued)
{
	const Signal &sig = GetParam();
	reach_the_pause();
	ASSERT_NO_FATAL_FAILURE(stop_with(sig.number));
	EXPECT_TRUE(same_settings(settings_now(), before)) << "stopped with the terminal in one-key mode";

	// Typed while stopped, so echoed by the terminal, but no key for the wait.
	type("x");
	ASSERT_TRUE(wait_for_screen(hint() + "\r\nx")) << screen;
	kill(pid, SIGCONT);
	ASSERT_TRUE(wait_for_screen(hint() + "\r\nx" + hint())) << screen;
	ASSERT_TRUE(still_waiting()) << "a key typed while stopped ended the wait";

	press_a_key_to_end();
	EXPECT_EQ(screen, prompt() + echo + result() + hint() + "\r\nx" + hint() + "\r\n");
}

const Signal stop_signals[] = {{{"TSTP"}, SIGTSTP}, {{"TTIN"}, SIGTTIN}, {{"TTOU"}, SIGTTOU}};

INSTANTIATE_TEST_SUITE_P(Pause, StopSignal, testing::ValuesIn(stop_signals), table::RowName());

// Ended while stopped, then continued (`kill %1` sends TERM, then the
// continue): the end comes first, so the program ends by it without
// taking the terminal again or showing the hint again.
TEST_F(Terminal, EndedWhileStoppedEndsWithoutTheHintAgain)
{
	reach_the_pause();
	ASSERT_NO_FATAL_FAILURE(stop_with(SIGTSTP));
	ASSERT_TRUE(wait_for_screen(hint() + "\r\n")) << screen;
	const std::size_t shown = screen.size();
	kill(pid, SIGTERM);
	kill(pid, SIGCONT);
	ends_leaving_the_terminal_as_it_was(by_signal(SIGTERM));
	EXPECT_EQ(screen.substr(shown), "");
}

// Continued in the foreground, the program takes the terminal as it is
// then, and shows the hint again on a line of its own.  SIGSTOP could not
// be caught, so the program did not give the terminal back; meanwhile the
// shell may have put its own settings back (bash does), or, after taking
// the terminal, the ones it saved for the job, which are the wait's own
// (fish does); or nothing did (dash); or the user changed them (stty),
// maybe on top of the wait's own, which are never the ones given back:
// where the user turned one of the wait's flags back on (`stty echo` in
// dash, to see what they type, or all four of its local flags), the
// others are given back too.  A
// person takes a while to stop a program and bring it back; a continue
// that comes with no stop at once after the hint shows nothing more.
enum class Meanwhile {
	nothing,
	shell_puts_its_own_back,
	shell_puts_the_jobs_back,
	stty_minus_ixon,
	stty_intr_on_the_waits_own,
	stty_echo_on_the_waits_own,
	stty_icanon_on_the_waits_own,
	stty_every_local_flag_on_the_waits_own,
};

struct Stop : table::Row {
	int number; // 0: continued without a stop
	Meanwhile meanwhile;
	int stopped_ms; // before the continue
	bool hint_again;
	int vtime = -1; // the terminal's VTIME before the start (`stty time 1`), where not -1
};

class ContinuedInForeground : public Terminal, public testing::WithParamInterface<Stop> {};

TEST_P(ContinuedInForeground, TakesTheTerminalAsItIsThenAndShowsTheHint)
{
	const Stop &stop = GetParam();
	Launch launch;
	launch.vtime = stop.vtime;
	reach_the_pause(launch);
	if (stop.number != 0) {
		ASSERT_NO_FATAL_FAILURE(stop_with(stop.number));
	}
	termios changed = before;
	switch (stop.meanwhile) {
	case Meanwhile::nothing:
		break;
	case Meanwhile::shell_puts_its_own_back:
		set_settings(before);
		break;
	case Meanwhile::shell_puts_the_jobs_back: {
		const termios jobs = settings_now();
		foreground('b');
		set_settings(before);
		set_settings(jobs);
		foreground('f');
		break;
	}
	case Meanwhile::stty_minus_ixon:
		changed.c_iflag &= ~static_cast<tcflag_t>(IXON);
		set_settings(changed);
		break;
	case Meanwhile::stty_intr_on_the_waits_own: {
		const cc_t control_x = 030;
		termios raw = settings_now();
		raw.c_cc[VINTR] = control_x;
		set_settings(raw);
		changed.c_cc[VINTR] = control_x;
		break;
	}
	case Meanwhile::stty_echo_on_the_waits_own:
	case Meanwhile::stty_icanon_on_the_waits_own:
	case Meanwhile::stty_every_local_flag_on_the_waits_own: {
		termios raw = settings_now();
		raw.c_lflag |= stop.meanwhile == Meanwhile::stty_echo_on_the_waits_own     ? ECHO
			       : stop.meanwhile == Meanwhile::stty_icanon_on_the_waits_own ? ICANON
											   : ECHO | ICANON | ISIG | IEXTEN;
		set_settings(raw);
		break;
	}
	}
	sleep_ms(stop.stopped_ms);
	read_the_rest();
	const std::size_t shown = screen.size();

	kill(pid, SIGCONT);
	if (stop.hint_again) {
		ASSERT_TRUE(wait_for_screen(hint(), shown)) << screen;
		const std::size_t again = screen.find(hint(), shown);
		EXPECT_EQ(screen[again - 1], '\n') << "not on a line of its own: " << screen;
	}
	ASSERT_TRUE(still_waiting()) << "status " << next_status() << " " << screen;
	if (!stop.hint_again) {
		read_the_rest();
		EXPECT_EQ(screen.substr(shown), "");
	}
	press_a_key_to_end(&changed);
}

// As long as a person takes to type `fg`.
constexpr int person_ms = 1200;

const Stop stops[] = {
	{{"TSTP_ThenSttyMinusIxon"}, SIGTSTP, Meanwhile::stty_minus_ixon, 0, true},
	{{"STOP_ShellPutsItsOwnBack"}, SIGSTOP, Meanwhile::shell_puts_its_own_back, 0, true},
	{{"STOP_ShellPutsTheJobsBack"}, SIGSTOP, Meanwhile::shell_puts_the_jobs_back, person_ms, true},
	{{"STOP_ThenSttyMinusIxon"}, SIGSTOP, Meanwhile::stty_minus_ixon, 0, true},
	{{"STOP_ThenSttyIntrOnTheWaitsOwn"}, SIGSTOP, Meanwhile::stty_intr_on_the_waits_own, 0, true},
	{{"STOP_NothingPutBack"}, SIGSTOP, Meanwhile::nothing, person_ms, true},
	{{"STOP_ThenSttyEcho"}, SIGSTOP, Meanwhile::stty_echo_on_the_waits_own, person_ms, true},
	{{"STOP_ThenSttyIcanon"}, SIGSTOP, Meanwhile::stty_icanon_on_the_waits_own, person_ms, true},
	{{"STOP_ThenSttyEchoIcanonIsigIexten"}, SIGSTOP, Meanwhile::stty_every_local_flag_on_the_waits_own, person_ms,
	 true},
	{{"CONT_WithoutAStop"}, 0, Meanwhile::nothing, 0, false},
	// The wait's mark is a VTIME unlike the terminal's, whatever it was.
	{{"STOP_ThenSttyMinusIxon_AfterSttyTime1"}, SIGSTOP, Meanwhile::stty_minus_ixon, 0, true, 1},
	{{"STOP_ThenSttyMinusIxon_AfterSttyTime2"}, SIGSTOP, Meanwhile::stty_minus_ixon, 0, true, 2},
};

INSTANTIATE_TEST_SUITE_P(Pause, ContinuedInForeground, testing::ValuesIn(stops), table::RowName());

// Once the key has come, the wait is over: stopped while the rest of its
// burst may still come, then continued, the program ends without showing
// the hint again, and gives back the terminal as it was.
class StoppedAfterTheKey : public Terminal, public testing::WithParamInterface<Signal> {};

TEST_P(StoppedAfterTheKey, EndsQuietlyOnceContinued)
{
	const Signal &sig = GetParam();
	reach_the_pause();
	type("\x1b"); // an escape, whose sequence may go on
	for (int unread = 1; unread > 0;) {
		ASSERT_EQ(ioctl(slave, FIONREAD, &unread), 0);
		sleep_ms(1);
	}
	ASSERT_NO_FATAL_FAILURE(stop_with(sig.number));
	read_the_rest();
	const std::size_t shown = screen.size();

	kill(pid, SIGCONT);
	ends_leaving_the_terminal_as_it_was();
	EXPECT_EQ(screen.find(hint(), shown), std::string::npos) << screen;
}

const Signal stops_after_the_key[] = {{{"TSTP"}, SIGTSTP}, {{"STOP"}, SIGSTOP}};

INSTANTIATE_TEST_SUITE_P(Pause, StoppedAfterTheKey, testing::ValuesIn(stops_after_the_key), table::RowName());

// A storm of continues, with no stop, and a key in the middle of it: the
// burst still ends within its bound, so the program ends while the storm
// goes on, and the hint is not shown again.
TEST_F(Terminal, StormOfContinuesHoldsNeitherTheWaitNorTheScreen)
{
	reach_the_pause();
	const pid_t storm = fork();
	ASSERT_GE(storm, 0);
	if (storm == 0) {
		for (int sent = 0; sent < 300; ++sent) {
			kill(pid, SIGCONT);
			sleep_ms(10);
		}
		_exit(0);
	}
	sleep_ms(300);
	type("a");
	const int status = next_status();
	const bool storm_still_on = waitpid(storm, nullptr, WNOHANG) == 0;
	kill(storm, SIGKILL);
	waitpid(storm, nullptr, 0);
	left_the_terminal_as_it_was(status);
	EXPECT_TRUE(storm_still_on) << "the program ended only with the storm";
	EXPECT_EQ(screen, prompt() + echo + result() + hint() + "\r\n");
}

// A signal while a long paste taken as the key is still coming in (a
// megabyte of shell commands): the rest of the paste is taken all the
// same, and none of it is left for the shell to run.  A continue with no
// stop, even a second after the hint, and a signal that leaves a program
// alone change nothing, and the hint is not shown again; a stop or an end
// takes its course once the burst is over, with the terminal given back
// as it was.  A SIGSTOP, which cannot wait, stops the program at once; a
// change made meanwhile (`stty intr ^X` in a shell that puts nothing
// back) is kept, and the paste, marked, goes on being taken once the
// program is continued.
struct PasteSignal : table::Row {
	int number;
	int after_the_hint_ms; // when the paste comes
};

class SignalDuringAPaste : public Terminal, public testing::WithParamInterface<PasteSignal> {};

TEST_P(SignalDuringAPaste, LeavesNoneOfItBehind)
{
	const PasteSignal &sig = GetParam();
	reach_the_pause();
	sleep_ms(sig.after_the_hint_ms);
	std::string paste = sig.number == SIGSTOP ? "\x1b[200~" : "";
	for (int n = 0; paste.size() < std::size_t{1024} * 1024; ++n)
		paste += "touch /tmp/leak_" + std::to_string(100000 + n) + "\r";
	if (sig.number == SIGSTOP)
		paste += "\x1b[201~";
	const std::size_t half = paste.size() / 2;
	type(paste.substr(0, half));
	kill(pid, sig.number);
	termios expected = before;
	if (sig.number == SIGSTOP) {
		const int status = next_status();
		ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
		termios changed = settings_now();
		changed.c_cc[VINTR] = expected.c_cc[VINTR] = 030;
		set_settings(changed);
		kill(pid, SIGCONT);
	}
	sleep_ms(20); // less than the quiet that ends a burst
	type(paste.substr(half));
	if (sig.number == SIGTSTP) {
		const int status = next_status();
		ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
		EXPECT_EQ(WSTOPSIG(status), sig.number);
		EXPECT_TRUE(same_settings(settings_now(), before)) << "stopped with the terminal in one-key mode";
		kill(pid, SIGCONT);
	}
	const bool leaves_it_alone = sig.number == SIGCONT || sig.number == SIGURG;
	const bool ends_by_it = !leaves_it_alone && sig.number != SIGTSTP && sig.number != SIGSTOP;
	ends_leaving_the_terminal_as_it_was(ends_by_it ? by_signal(sig.number) : Ending{}, &expected);
	EXPECT_EQ(screen.find(hint(), screen.find(hint()) + 1), std::string::npos) << "the hint shown again";
}

const PasteSignal signals_during_a_paste[] = {
	{{"CONT"}, SIGCONT, 0},
	{{"CONT_ASecondAfterTheHint"}, SIGCONT, 1100},
	{{"URG"}, SIGURG, 0},
	{{"TSTP"}, SIGTSTP, 0},
	{{"STOP"}, SIGSTOP, 0},
	{{"TERM"}, SIGTERM, 0},
	{{"HUP"}, SIGHUP, 0},
	{{"INT"}, SIGINT, 0},
};

INSTANTIATE_TEST_SUITE_P(Pause, SignalDuringAPaste, testing::ValuesIn(signals_during_a_paste), table::RowName());

// Stopped by SIGSTOP, then continued in the background (`bg`, or bash's
// `kill %1`, which sends TERM then CONT): the terminal is the shell's, and
// the program neither changes its settings nor writes to it.  Brought back
// with `fg`, it takes the terminal again, and gives back the settings it
// found first even where the shell left the wait's own in place (dash) or
// put them back (fish).
// What the shell does with the settings while the program is in the
// background and as it brings it back: bash puts its own back, and
// before that runs a line editor; dash leaves the wait's own all along;
// fish runs its line editor, then puts back those it saved for the job,
// the wait's own.
enum class Shell { bash, dash, fish };

struct Background : table::Row {
	int signal_before_continue; // 0: none
	Shell shell;
};

class ContinuedInBackground : public Terminal, public testing::WithParamInterface<Background> {};

TEST_P(ContinuedInBackground, LeavesTheTerminalToTheShell)
{
	const Background &row = GetParam();
	reach_the_pause();
	ASSERT_NO_FATAL_FAILURE(stop_with(SIGSTOP));
	const termios jobs = settings_now();
	foreground('b');
	termios shell_settings = jobs;
	if (row.shell != Shell::dash) {
		shell_settings = before; // as a line editor has them
		shell_settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
		set_settings(shell_settings);
	}
	read_the_rest();
	const std::string shown = screen;

	if (row.signal_before_continue != 0)
		kill(pid, row.signal_before_continue);
	kill(pid, SIGCONT);
	const int status = next_status();
	if (row.signal_before_continue != 0) {
		ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
		EXPECT_EQ(WTERMSIG(status), row.signal_before_continue);
	} else {
		// It reads the terminal from the background, so it is stopped.
		ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
		EXPECT_EQ(WSTOPSIG(status), SIGTTIN);
	}
	sleep_ms(100);
	read_the_rest();
	EXPECT_EQ(screen, shown) << "written from the background";
	EXPECT_TRUE(same_settings(settings_now(), shell_settings)) << "settings changed from the background";
	if (row.signal_before_continue != 0)
		return;

	// `fg`: the shell's settings for the program, then the program in front.
	if (row.shell == Shell::bash)
		set_settings(before);
	else if (row.shell == Shell::fish)
		set_settings(jobs);
	sleep_ms(person_ms);
	foreground('f');
	kill(pid, SIGCONT);
	ASSERT_TRUE(wait_for_screen(hint(), shown.size())) << screen;
	ASSERT_TRUE(still_waiting());
	press_a_key_to_end();
}

const Background backgrounds[] = {
	{{"CONT"}, 0, Shell::bash},
	{{"TERM_ThenCONT"}, SIGTERM, Shell::bash},
	{{"CONT_InDash"}, 0, Shell::dash},
	{{"CONT_InFish"}, 0, Shell::fish},
};

INSTANTIATE_TEST_SUITE_P(Pause, ContinuedInBackground, testing::ValuesIn(backgrounds), table::RowName());

// Signals that do not end or stop a process, and ones that the parent ignores.
struct Harmless : table::Row {
	int number;
	bool ignored_by_parent;
};

class HarmlessSignal : public Terminal, public testing::WithParamInterface<Harmless> {};

TEST_P(HarmlessSignal, LeavesTheWaitAlone)
{
	const Harmless &sig = GetParam();
	Launch launch;
	if (sig.ignored_by_parent)
		launch.ignored_signal = sig.number;
	reach_the_pause(launch);
	kill(pid, sig.number);
	ASSERT_TRUE(still_waiting());
	press_a_key_to_end();
	EXPECT_EQ(screen, prompt() + echo + result() + hint() + "\r\n");
}

const Harmless harmless_signals[] = {
	{{"WINCH"}, SIGWINCH, false}, {{"CHLD"}, SIGCHLD, false},
	{{"URG"}, SIGURG, false}, {{"HUP_IgnoredByParent"}, SIGHUP, true},
	{{"USR1_IgnoredByParent"}, SIGUSR1, true},
};

INSTANTIATE_TEST_SUITE_P(Pause, HarmlessSignal, testing::ValuesIn(harmless_signals), table::RowName());

// The dialogue goes to a file; the hint still reaches the person at the
// terminal, and the file holds the dialogue alone.  The terminal is opened
// by its name; where it has none that can be opened, and standard input is
// open for reading only, standard error is the same terminal and carries it,
// and then still carries the line of a write error that follows it.
struct HintPath : table::Row {
	bool stdin_read_only;
	bool terminal_nameless;
	bool output_full = false; // a file that takes nothing (/dev/full)
};

class HintWithOutputToAFile : public Terminal, public testing::WithParamInterface<HintPath> {};

TEST_P(HintWithOutputToAFile, ReachesTheTerminal)
{
	const HintPath &path = GetParam();
	FILE *file = path.output_full ? std::fopen("/dev/full", "r+") : std::tmpfile();
	ASSERT_NE(file, nullptr);
	Launch launch;
	launch.stdout_to = fileno(file);
	launch.stdin_read_only = path.stdin_read_only;
	launch.terminal_nameless = path.terminal_nameless;
	start(launch);
	type(digits);
	ASSERT_TRUE(wait_for_screen(hint())) << screen;
	ASSERT_TRUE(still_waiting());
	if (path.output_full) {
		type("a");
		ends_leaving_the_terminal_as_it_was({0, 1});
		EXPECT_EQ(screen, echo + hint() + "\r\nbin2dec: write error: " + std::strerror(ENOSPC) + "\r\n");
		static_cast<void>(std::fclose(file));
		return;
	}
	press_a_key_to_end();
	EXPECT_EQ(screen, echo + hint() + "\r\n");

	std::rewind(file);
	char text[512] = {};
	const std::size_t length = std::fread(text, 1, sizeof text - 1, file);
	static_cast<void>(std::fclose(file));
	EXPECT_EQ(std::string(text, length), dialogue::lines("170"));
}

const HintPath hint_paths[] = {
	{{"TerminalByName"}, false, false},
	{{"StandardErrorWhenTheTerminalHasNoName"}, true, true},
	{{"StandardErrorThenAWriteError"}, true, true, true},
};

INSTANTIATE_TEST_SUITE_P(Pause, HintWithOutputToAFile, testing::ValuesIn(hint_paths), table::RowName());

// `bin2dec | filter`: the result reaches the terminal through another
// program, the hint straight; the result must still come first, even when
// that program takes its time.
TEST_F(Terminal, ResultBeforeTheHintThroughAPipe)
{
	Launch launch;
	launch.stdout_through_pipe = true;
	start(launch);
	ASSERT_TRUE(wait_for_screen(prompt())) << screen;
	type(digits);
	ASSERT_TRUE(wait_for_screen(hint())) << screen;
	ASSERT_TRUE(still_waiting());
	read_the_rest();
	EXPECT_EQ(screen, prompt() + echo + result() + hint());
	press_a_key_to_end();
}

// Standard input is a terminal that is not the program's controlling
// terminal (`setsid bin2dec` from a shell): its settings are not the
// program's to change, so the hint is shown and a whole line ends the wait.
TEST_F(Terminal, LeavesATerminalNotItsOwnAsItIs)
{
	Launch launch;
	launch.own_session = true;
	reach_the_pause(launch);
	EXPECT_TRUE(same_settings(settings_now(), before));
	type("a");
	ASSERT_TRUE(still_waiting()) << "one key ended the wait";
	type("\r");
	ends_leaving_the_terminal_as_it_was();
}

// `setsid -w bin2dec`, then Ctrl-C: setsid, which started the program, is
// gone, and the line the user types next is for the shell.
TEST_F(Terminal, ATerminalNotItsOwnIsLeftWhenItsStarterIsGone)
{
	Launch launch;
	launch.own_session = true;
	reach_the_pause(launch);
	ASSERT_NO_FATAL_FAILURE(shell_exits());
	type("ls\r");
	ASSERT_TRUE(program_gone()) << "still waiting once its starter is gone";
	EXPECT_EQ(input_left_behind(), "ls\n");
}

// `setsid bin2dec`, without -w: setsid is gone before the program starts,
// nobody waits on the program, and the shell reads the next line: the
// program does not wait at all, whoever adopted it: the system's first
// process, or a session's manager (systemd's user manager on a desktop).
struct Adopter : table::Row {
	bool session_manager;
};

class NotItsOwnWithItsStarterGoneFirst : public Terminal, public testing::WithParamInterface<Adopter> {};

TEST_P(NotItsOwnWithItsStarterGoneFirst, IsLeftAtOnce)
{
	Launch launch;
	launch.own_session = true;
	launch.starter = Starter::gone_first;
	const Adopter &adopter = GetParam();
	if (adopter.session_manager && !can_manage_a_session())
		GTEST_SKIP() << "no process here can adopt orphans";
	launch.under_session_manager = adopter.session_manager;
	start(launch);
	ASSERT_TRUE(wait_for_screen(prompt())) << screen;
	type(digits);
	ASSERT_TRUE(wait_for_screen(result())) << screen;
	type("ls\r");
	ASSERT_TRUE(program_gone()) << "still waiting, with nobody to wait for it";
	read_the_rest();
	EXPECT_EQ(screen.find(hint()), std::string::npos) << screen;
	EXPECT_EQ(input_left_behind(), "ls\n");
}

const Adopter adopters[] = {{{"SystemsFirstProcess"}, false}, {{"SessionManager"}, true}};

INSTANTIATE_TEST_SUITE_P(Pause, NotItsOwnWithItsStarterGoneFirst, testing::ValuesIn(adopters), table::RowName());

TEST_F(Terminal, NoPauseWhenInputIsNotATerminal)
{
	Launch launch;
	launch.stdin_from_pipe = true;
	start(launch);
	ends_leaving_the_terminal_as_it_was();
	EXPECT_EQ(screen, prompt() + result());
}

// While the wait holds the terminal, the terminal is asked to mark pastes,
// and a paste it marks is taken whole, however slowly and unevenly it
// comes (a serial line, a far ssh link, a long paste through tmux): none
// of it reaches the shell.  Only a paste whose end mark never comes is
// taken for over, after a pause of paste_stall_ms.
std::string marked(const std::string &paste)
{
	return "\x1b[200~" + paste + "\x1b[201~";
}

// The lines of a paste, each a piece of its own.
std::vector<std::string> lines_of_a_paste(int count)
{
	std::vector<std::string> pieces;
	pieces.reserve(static_cast<std::size_t>(count));
	for (int n = 0; n < count; ++n)
		pieces.push_back("touch /tmp/leak_" + std::to_string(1000 + n) + "\r");
	pieces.front() = "\x1b[200~" + pieces.front();
	pieces.back() += "\x1b[201~";
	return pieces;
}

std::vector<Keys> marked_pastes()
{
	std::string large;
	while (large.size() < std::size_t{8} * 1024 * 1024)
		large += "touch /tmp/leak_" + std::to_string(100000 + large.size()) + "\r";
	return {
		{{"WithAGapLongerThanTheQuiet"}, {"\x1b[200~ls\r", "pwd\r\x1b[201~"}, 300},
		{{"SlowerThanTheBound"}, lines_of_a_paste(20), 50},
		{{"EndMarkInTwoPieces"}, {"\x1b[200~ls\r\x1b[2", "01~"}, 150},
		{{"LargerThanTheBoundCanTake"}, {marked(large)}, 0},
		{{"EndMarkLost"}, {"\x1b[200~ls\r", "pwd\r"}, 300},
	};
}

class MarkedPaste : public Terminal, public testing::WithParamInterface<Keys> {};

TEST_P(MarkedPaste, IsTakenWhole)
{
	const Keys &paste = GetParam();
	reach_the_pause();
	ASSERT_TRUE(marks_pastes) << "the terminal was not asked to mark pastes";
	for (const std::string &piece : paste.pieces) {
		type(piece);
		sleep_ms(paste.gap_ms);
	}
	ends_leaving_the_terminal_as_it_was();
	EXPECT_EQ(screen, prompt() + echo + result() + hint() + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Pause, MarkedPaste, testing::ValuesIn(marked_pastes()), table::RowName());

// Whichever way the wait lets go of the terminal, the terminal no longer
// marks pastes, or the shell after it (dash, say) would receive the marks;
// and it is asked again when the wait takes the terminal again.
class StopsMarkingPastes : public Terminal, public testing::WithParamInterface<Signal> {};

TEST_P(StopsMarkingPastes, WhenTheWaitLetsGo)
{
	const int sig = GetParam().number;
	reach_the_pause();
	ASSERT_TRUE(marks_pastes);
	kill(pid, sig);
	const int status = next_status();
	read_the_rest();
	EXPECT_FALSE(marks_pastes) << "the terminal still marks pastes, status " << status;
	EXPECT_EQ(paste_requests, 1);
	if (!WIFSTOPPED(status))
		return;
	kill(pid, SIGCONT);
	ASSERT_TRUE(wait_for_screen(hint() + "\r\n" + hint())) << screen;
	EXPECT_TRUE(marks_pastes);
	press_a_key_to_end();
}

const Signal ways_of_letting_go[] = {{{"Stop"}, SIGTSTP}, {{"End"}, SIGTERM}, {{"Hangup"}, SIGHUP}};

INSTANTIATE_TEST_SUITE_P(Pause, StopsMarkingPastes, testing::ValuesIn(ways_of_letting_go), table::RowName());

// A terminal whose name says it takes no requests (an editor's shell
// window) is not asked to mark pastes: the request would show.
struct Term : table::Row {
	const char *term; // nullptr: none
};

class TerminalTakingNoRequests : public Terminal, public testing::WithParamInterface<Term> {};

TEST_P(TerminalTakingNoRequests, IsNotAskedToMarkPastes)
{
	const Term &term = GetParam();
	Launch launch;
	launch.term = term.term;
	reach_the_pause(launch);
	press_a_key_to_end();
	EXPECT_EQ(paste_requests, 0);
	EXPECT_EQ(screen, prompt() + echo + result() + hint() + "\r\n");
}

const Term terms_taking_no_requests[] = {{{"Dumb"}, "dumb"}, {{"NoneNamed"}, nullptr}};

INSTANTIATE_TEST_SUITE_P(Pause, TerminalTakingNoRequests, testing::ValuesIn(terms_taking_no_requests),
			 table::RowName());

// What is left of a burst at its bound is flushed, not left for the
// shell: here, what came while SIGSTOP held the program past the bound.
TEST_F(Terminal, RestOfABurstAtItsBoundIsFlushed)
{
	reach_the_pause();
	type("a");
	for (int unread = 1; unread > 0;) {
		ASSERT_EQ(ioctl(slave, FIONREAD, &unread), 0);
		sleep_ms(1);
	}
	ASSERT_NO_FATAL_FAILURE(stop_with(SIGSTOP));
	type("touch /tmp/leak\r");
	sleep_ms(wait_rules::burst_bound_ms + 100);
	kill(pid, SIGCONT);
	ends_leaving_the_terminal_as_it_was();
}

// Every stop gives the terminal back, and every continue after it shows
// the hint again: a second stop, once the program is back, too.
TEST_F(Terminal, StoppedAgainGivesTheTerminalBackAgain)
{
	reach_the_pause();
	for (int stopped = 0; stopped < 2; ++stopped) {
		ASSERT_NO_FATAL_FAILURE(stop_with(SIGTSTP));
		EXPECT_TRUE(same_settings(settings_now(), before)) << "stopped with the terminal in one-key mode";
		ASSERT_TRUE(wait_for_screen(hint() + "\r\n", screen.size() - hint().size())) << screen;
		const std::size_t shown = screen.size();
		kill(pid, SIGCONT);
		ASSERT_TRUE(wait_for_screen(hint(), shown)) << screen;
		ASSERT_TRUE(still_waiting());
	}
	press_a_key_to_end();
}

// Whoever started the program dies during the wait: an inner shell with
// job control (`dash`, then bin2dec in it), or a program that runs it in
// its own group (`sh -c 'bin2dec; true'`, `timeout --foreground`), killed
// or hung up.  The program is orphaned, and the shell behind takes the
// terminal back, leaving its settings as they are, as dash does: the
// program gives them back, and ends.  Where nobody takes the terminal
// back (`sh -c bin2dec` killed from elsewhere), the program is still in
// the foreground, and ends all the same.
struct Gone : table::Row {
	Starter starter;
	int number;
	bool shell_takes_the_terminal_back = true;
};

class StarterGone : public Terminal, public testing::WithParamInterface<Gone> {};

TEST_P(StarterGone, GivesTheTerminalBack)
{
	const Gone &gone = GetParam();
	if (!can_manage_a_session())
		GTEST_SKIP() << "no process here can adopt orphans";
	Launch launch;
	launch.starter = gone.starter;
	launch.under_session_manager = true;
	launch.shell_takes_the_terminal_back = gone.shell_takes_the_terminal_back;
	reach_the_pause(launch);
	ASSERT_FALSE(same_settings(settings_now(), before)) << "the pause changed nothing";
	kill(starter, gone.number);
	left_the_terminal_as_it_was(orphan_status());
}

const Gone starters_gone[] = {
	{{"InnerShell_KILL"}, Starter::inner_shell, SIGKILL},
	{{"InnerShell_HUP"}, Starter::inner_shell, SIGHUP},
	{{"SameGroup_KILL"}, Starter::same_group, SIGKILL},
	{{"SameGroup_HUP"}, Starter::same_group, SIGHUP},
	{{"SameGroup_KILL_LeftInTheForeground"}, Starter::same_group, SIGKILL, false},
};

INSTANTIATE_TEST_SUITE_P(Pause, StarterGone, testing::ValuesIn(starters_gone), table::RowName());

// Stopped by SIGSTOP, then ended while in the background (`kill` on a
// stopped job sends TERM, then the continue): the program ends by that
// signal, and gives back the settings the shell left as the wait had them
// (dash); those the shell put back (bash) it leaves alone.
struct Left : table::Row {
	bool shell_puts_its_own_back;
};

class EndedInTheBackground : public Terminal, public testing::WithParamInterface<Left> {};

TEST_P(EndedInTheBackground, GivesBackOnlyTheWaitsOwnSettings)
{
	reach_the_pause();
	ASSERT_NO_FATAL_FAILURE(stop_with(SIGSTOP));
	foreground('b');
	const Left &left = GetParam();
	if (left.shell_puts_its_own_back)
		set_settings(before);
	kill(pid, SIGTERM);
	kill(pid, SIGCONT);
	ends_leaving_the_terminal_as_it_was(by_signal(SIGTERM));
}

const Left lefts[] = {{{"AsTheWaitHadThem"}, false}, {{"ShellsOwnPutBack"}, true}};

INSTANTIATE_TEST_SUITE_P(Pause, EndedInTheBackground, testing::ValuesIn(lefts), table::RowName());

// In a process group that nobody can continue (the session's leader's, as
// under `xterm -e sh -c 'bin2dec; true'`), the system drops every stop:
// in the foreground, the wait gives the terminal back and takes it again
// at once; in the background, where it cannot read, it ends, giving back
// the settings, and does not go round for ever.
struct Dropped : table::Row {
	bool in_background;
};

class StopDropped : public Terminal, public testing::WithParamInterface<Dropped> {};

TEST_P(StopDropped, NeitherHoldsNorSpins)
{
	Launch launch;
	launch.in_the_shells_group = true;
	reach_the_pause(launch);
	const Dropped &dropped = GetParam();
	if (dropped.in_background) {
		foreground('o');
		ends_leaving_the_terminal_as_it_was();
		return;
	}
	read_the_rest();
	const std::size_t shown = screen.size();
	kill(pid, SIGTSTP);
	ASSERT_TRUE(wait_for_screen(hint(), shown)) << screen;
	ASSERT_TRUE(still_waiting());
	press_a_key_to_end();
}

const Dropped drops[] = {{{"InTheForeground"}, false}, {{"InTheBackground"}, true}};

INSTANTIATE_TEST_SUITE_P(Pause, StopDropped, testing::ValuesIn(drops), table::RowName());

// The wall clock stepped during the wait, by hand or by a network's time
// server, moves none of its deadlines: stepped back an hour during the
// burst of a key that begins an escape sequence, the burst still ends at
// its bound, even when something wakes the wait meanwhile (a harmless
// signal); stepped on an hour, a continue with no stop, within a second
// of the hint, still does not show the hint again.
struct Stepped : table::Row {
	bool during_the_burst;
};

class ClockStepped : public Terminal, public testing::WithParamInterface<Stepped> {};

TEST_P(ClockStepped, MovesNoneOfTheWaitsDeadlines)
{
#ifndef BIN2DEC_FAKETIME
	GTEST_SKIP() << "install faketime, to step the program's clock";
#else
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
	GTEST_SKIP() << "the sanitizers' library must be the first loaded, before libfaketime";
#endif
	char clock_file[] = "/tmp/bin2dec-clock-XXXXXX";
	close(mkstemp(clock_file));
	const auto set_the_clock = [&clock_file](const char *offset) { std::ofstream(clock_file) << offset << '\n'; };
	set_the_clock("+0");
	Launch launch;
	launch.wall_clock = clock_file;
	reach_the_pause(launch);
	const std::size_t shown = screen.size();
	const Stepped &row = GetParam();
	const bool during_the_burst = row.during_the_burst;
	if (during_the_burst) {
		type("\x1b");
		for (int unread = 1; unread > 0;) {
			ASSERT_EQ(ioctl(slave, FIONREAD, &unread), 0);
			sleep_ms(1);
		}
	}
	set_the_clock(during_the_burst ? "-1h" : "+1h");
	if (during_the_burst) {
		kill(pid, SIGURG);
		ends_leaving_the_terminal_as_it_was();
	} else {
		kill(pid, SIGCONT);
		ASSERT_TRUE(still_waiting());
		read_the_rest();
		EXPECT_EQ(screen.substr(shown), "") << "the hint shown again";
		press_a_key_to_end();
	}
	unlink(clock_file);
#endif
}

const Stepped clock_steps[] = {{{"BackDuringTheBurst"}, true}, {{"OnBeforeAContinue"}, false}};

INSTANTIATE_TEST_SUITE_P(Pause, ClockStepped, testing::ValuesIn(clock_steps), table::RowName());

// A paste of several lines at the hint on a terminal not the program's
// own (`setsid -w bin2dec`): the lines that come with the first are taken
// with it, and what is left of the burst flushed; none reaches the shell,
// nor the rest of a line longer than a read.
class NotItsOwnPaste : public Terminal, public testing::WithParamInterface<Keys> {};

TEST_P(NotItsOwnPaste, LeavesNoneOfItForTheShell)
{
	Launch launch;
	launch.own_session = true;
	reach_the_pause(launch);
	for (const std::string &piece : GetParam().pieces)
		type(piece);
	ends_leaving_the_terminal_as_it_was();
}

std::vector<Keys> pastes_of_lines()
{
	return {
		{{"Lines"}, {"ls\rpwd\rdate\r"}, 0},
		{{"LinesAndTheStartOfOne"}, {"ls\rpwd\rdat"}, 0},
		{{"OneLineLongerThanARead"}, {std::string(std::size_t{3} * 4096, 'a') + "\r"}, 0},
	};
}

INSTANTIATE_TEST_SUITE_P(Pause, NotItsOwnPaste, testing::ValuesIn(pastes_of_lines()), table::RowName());

// `bin2dec | cat`: the hint follows the result as soon as the reader has
// read it; and a reader that reads nothing holds it back no longer than a
// bound.
TEST_F(Terminal, HintFollowsThePipedResultAtOnce)
{
	Launch launch;
	launch.stdout_through_pipe = true;
	launch.reader_rests_ms = 0;
	start(launch);
	ASSERT_TRUE(wait_for_screen(prompt())) << screen;
	type(digits);
	ASSERT_TRUE(wait_for_screen(result())) << screen;
	const long shown_ms = clock_ms();
	ASSERT_TRUE(wait_for_screen(hint())) << screen;
	// At once, not after the bound that a reader that reads nothing
	// costs: half of it is room enough for the busiest machine.
	EXPECT_LT(clock_ms() - shown_ms, wait_rules::pipe_drain_bound_ms / 2);
	press_a_key_to_end();
}

TEST_F(Terminal, HintThroughAPipeNobodyReads)
{
	Launch launch;
	launch.stdout_through_pipe = true;
	launch.reader_never_reads = true;
	start(launch);
	type(digits);
	ASSERT_TRUE(wait_for_screen(hint())) << screen;
	ASSERT_TRUE(still_waiting());
	press_a_key_to_end();
}

} // namespace
