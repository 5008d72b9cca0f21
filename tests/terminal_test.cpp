// The closing pause, in a real pseudo-terminal: the program waits for one
// key, takes all of it, and leaves the terminal as it found it.
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "program.hpp"

namespace {

const char digits[] = "1 0 1 0 1 0 1 0\n";
const char prompt[] = "enter les nombres binaires un a un en partant de la gauche(0<nombre<1)\r\n";
const char result[] = "le nombre decimal vaut:\r\n"
		      "170\r\n";
const char hint[] = "Appuyez sur une touche pour continuer...";

// Only guards against a hung program; no test depends on speed.
constexpr int patience_ms = 20000;

bool same_settings(const termios &a, const termios &b)
{
	return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
	       a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
	       cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

// How the program is started: by default, standard input, output and error
// are all the terminal, as from an interactive shell.
struct Launch {
	bool stdin_from_pipe = false; // fed with `digits`
	int stdout_to = -1;           // a file, instead of the terminal
	int ignored_signal = 0;       // ignored by the parent, as nohup does
};

// bin2dec on a fresh pseudo-terminal, started as a shell with job control
// starts a command: a small shell process leads the terminal's session and
// puts the program in a process group of its own, in the foreground, so
// that stop signals stop it.  The shell reports every change of the
// program's status (stopped, exited, killed) to the test.  The test holds
// the terminal side too, to read its settings and whatever input is left
// on it.
class Terminal : public testing::Test {
protected:
	int master = -1;
	int slave = -1;
	pid_t shell = -1;
	pid_t pid = -1; // the program
	int statuses = -1; // what the shell reports
	bool ended = false;
	termios before{};
	std::string screen;

	void start(Launch launch = {})
	{
		master = posix_openpt(O_RDWR | O_NOCTTY);
		ASSERT_GE(master, 0);
		ASSERT_EQ(grantpt(master), 0);
		ASSERT_EQ(unlockpt(master), 0);
		const std::string slave_name = ptsname(master);
		slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
		ASSERT_GE(slave, 0);
		ASSERT_EQ(tcgetattr(slave, &before), 0);

		int feed[2];
		int report[2];
		ASSERT_EQ(pipe(feed), 0);
		ASSERT_EQ(pipe(report), 0);
		const std::string program = program_command().back();
		shell = fork();
		ASSERT_GE(shell, 0);
		if (shell == 0) {
			close(master);
			close(report[0]);
			setsid();
			const int tty = open(slave_name.c_str(), O_RDWR); // becomes the controlling terminal
			int go[2];
			if (tty < 0 || pipe(go) != 0)
				_exit(127);
			const pid_t child = fork();
			if (child == 0) {
				setpgid(0, 0);
				close(go[1]);
				char ready;
				if (read(go[0], &ready, 1) != 0) // wait until in the foreground
					_exit(127);
				dup2(launch.stdin_from_pipe ? feed[0] : tty, STDIN_FILENO);
				dup2(launch.stdout_to >= 0 ? launch.stdout_to : tty, STDOUT_FILENO);
				dup2(tty, STDERR_FILENO);
				const rlimit no_core{0, 0}; // some signals would dump core
				setrlimit(RLIMIT_CORE, &no_core);
				if (launch.ignored_signal != 0)
					static_cast<void>(signal(launch.ignored_signal, SIG_IGN));
				execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
				_exit(127);
			}
			setpgid(child, child);
			tcsetpgrp(tty, child);
			close(go[1]);
			if (write(report[1], &child, sizeof child) != sizeof child)
				_exit(127);
			int status = 0;
			for (;;) {
				const pid_t changed = waitpid(child, &status, WUNTRACED);
				if (changed < 0 && errno == EINTR)
					continue;
				if (changed != child || write(report[1], &status, sizeof status) != sizeof status)
					_exit(127);
				if (!WIFSTOPPED(status))
					_exit(0);
			}
		}
		close(feed[0]);
		close(report[1]);
		statuses = report[0];
		ASSERT_EQ(read(statuses, &pid, sizeof pid), ssize_t(sizeof pid));
		if (launch.stdin_from_pipe) {
			ASSERT_EQ(write(feed[1], digits, sizeof digits - 1), ssize_t(sizeof digits - 1));
		}
		close(feed[1]);
	}

	void TearDown() override
	{
		if (pid > 0 && !ended) {
			kill(pid, SIGKILL);
			kill(pid, SIGCONT);
		}
		if (shell > 0)
			waitpid(shell, nullptr, 0);
		for (int fd : {statuses, slave, master})
			if (fd >= 0)
				close(fd);
	}

	void type(const std::string &keys)
	{
		ASSERT_EQ(write(master, keys.data(), keys.size()), ssize_t(keys.size()));
	}

	// Reads the screen until `text` appears on it; false if it never does.
	bool wait_for_screen(const std::string &text)
	{
		while (screen.find(text) == std::string::npos) {
			pollfd ready{master, POLLIN, 0};
			if (poll(&ready, 1, patience_ms) <= 0)
				return false;
			char chunk[256];
			ssize_t n = read(master, chunk, sizeof chunk);
			if (n <= 0)
				return false;
			screen.append(chunk, static_cast<std::size_t>(n));
		}
		return true;
	}

	// Everything the program wrote that is not on the screen yet.
	void read_the_rest()
	{
		pollfd ready{master, POLLIN, 0};
		char chunk[256];
		ssize_t n;
		while (poll(&ready, 1, 0) > 0 && (n = read(master, chunk, sizeof chunk)) > 0)
			screen.append(chunk, static_cast<std::size_t>(n));
	}

	// The program's next change of status, as waitpid reports it: it
	// ended, or it stopped; -1 if nothing happens.
	int next_status()
	{
		pollfd ready{statuses, POLLIN, 0};
		int status = 0;
		if (poll(&ready, 1, patience_ms) <= 0 ||
		    read(statuses, &status, sizeof status) != ssize_t(sizeof status))
			return -1;
		if (!WIFSTOPPED(status))
			ended = true;
		return status;
	}

	// What is still waiting to be read on the terminal once the program
	// has gone: whatever the shell would receive next.
	std::string input_left_behind()
	{
		termios raw = before;
		raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
		raw.c_cc[VMIN] = 0;
		raw.c_cc[VTIME] = 0;
		tcsetattr(slave, TCSANOW, &raw);
		std::string left;
		char chunk[64];
		ssize_t n;
		while ((n = read(slave, chunk, sizeof chunk)) > 0)
			left.append(chunk, static_cast<std::size_t>(n));
		return left;
	}

	// Types the digits and waits for the pause to begin.
	void reach_the_pause(Launch launch = {})
	{
		start(launch);
		ASSERT_TRUE(wait_for_screen(prompt)) << screen;
		type(digits);
		ASSERT_TRUE(wait_for_screen(std::string(result) + hint)) << screen;
	}

	termios settings_now()
	{
		termios now{};
		tcgetattr(slave, &now);
		return now;
	}

	// The program is still waiting for its key after a while.
	bool still_waiting()
	{
		pollfd ready{statuses, POLLIN, 0};
		return poll(&ready, 1, 300) == 0;
	}

	// Ends the wait with a key: status 0, the terminal as it was before.
	void press_a_key_to_end()
	{
		EXPECT_EQ(settings_now().c_lflag & (ECHO | ICANON | ISIG), 0U) << "not waiting for one key";
		type("a");
		const int status = next_status();
		ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
		EXPECT_EQ(WEXITSTATUS(status), 0);
		read_the_rest();
		EXPECT_TRUE(same_settings(settings_now(), before));
		EXPECT_EQ(input_left_behind(), "");
	}
};

struct Signal {
	const char *name;
	int number;
};

void PrintTo(const Signal &signal, std::ostream *os)
{
	*os << signal.name;
}

std::string name_of(const testing::TestParamInfo<Signal> &info)
{
	return info.param.name;
}

struct Key {
	const char *name;
	const char *bytes;
};

void PrintTo(const Key &key, std::ostream *os)
{
	*os << key.name;
}

class AnyKey : public Terminal, public testing::WithParamInterface<Key> {};

TEST_P(AnyKey, EndsThePauseAndLeavesNothingBehind)
{
	reach_the_pause();
	ASSERT_TRUE(still_waiting()) << "the program did not wait for a key";
	EXPECT_EQ(settings_now().c_lflag & ECHO, 0U) << "the key would be echoed";

	const Key &key = GetParam();
	type(key.bytes);
	const int status = next_status();
	ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
	EXPECT_EQ(WEXITSTATUS(status), 0);

	read_the_rest();
	// The digits are the terminal's echo; the key is not echoed.
	EXPECT_EQ(screen, std::string(prompt) + "1 0 1 0 1 0 1 0\r\n" + result + hint + "\r\n");
	EXPECT_TRUE(same_settings(settings_now(), before));
	EXPECT_EQ(input_left_behind(), "");
}

const Key keys[] = {
	{"Letter", "a"},
	{"Enter", "\r"},
	{"CtrlC", "\x03"},
	{"CtrlS", "\x13"},
	{"ArrowUp", "\x1b[A"},
	{"F5", "\x1b[15~"},
};

INSTANTIATE_TEST_SUITE_P(Pause, AnyKey, testing::ValuesIn(keys),
			 [](const testing::TestParamInfo<Key> &info) { return info.param.name; });

// Every signal whose usual course ends the program.
std::vector<Signal> ending_signals()
{
	std::vector<Signal> signals = {
		{"HUP", SIGHUP}, {"INT", SIGINT}, {"QUIT", SIGQUIT}, {"ILL", SIGILL},
		{"TRAP", SIGTRAP}, {"ABRT", SIGABRT}, {"BUS", SIGBUS}, {"FPE", SIGFPE},
		{"USR1", SIGUSR1}, {"SEGV", SIGSEGV}, {"USR2", SIGUSR2}, {"PIPE", SIGPIPE},
		{"ALRM", SIGALRM}, {"TERM", SIGTERM}, {"XCPU", SIGXCPU}, {"XFSZ", SIGXFSZ},
		{"VTALRM", SIGVTALRM}, {"PROF", SIGPROF}, {"SYS", SIGSYS},
#ifdef SIGPOLL
		{"POLL", SIGPOLL},
#endif
#ifdef SIGSTKFLT
		{"STKFLT", SIGSTKFLT},
#endif
#ifdef SIGPWR
		{"PWR", SIGPWR},
#endif
	};
#ifdef SIGRTMIN
	signals.push_back({"RTMIN", SIGRTMIN});
	signals.push_back({"RTMIN_1", SIGRTMIN + 1});
	signals.push_back({"RTMAX", SIGRTMAX});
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
	const int status = next_status();
	ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
	EXPECT_EQ(WTERMSIG(status), sig.number);
	EXPECT_TRUE(same_settings(settings_now(), before));
}

INSTANTIATE_TEST_SUITE_P(Pause, EndingSignal, testing::ValuesIn(ending_signals()), name_of);

// As a shell with job control does it: stop the program, then bring it back.
class StopSignal : public Terminal, public testing::WithParamInterface<Signal> {};

TEST_P(StopSignal, GivesTheTerminalBackUntilContinued)
{
	const Signal &sig = GetParam();
	reach_the_pause();
	kill(pid, sig.number);
	const int stopped = next_status();
	ASSERT_TRUE(WIFSTOPPED(stopped)) << "status " << stopped;
	EXPECT_EQ(WSTOPSIG(stopped), sig.number);
	EXPECT_TRUE(same_settings(settings_now(), before)) << "stopped with the terminal in one-key mode";

	// Typed while stopped, so echoed by the terminal, but no key for the wait.
	type("x");
	ASSERT_TRUE(wait_for_screen(std::string(hint) + "\r\nx")) << screen;
	kill(pid, SIGCONT);
	ASSERT_TRUE(wait_for_screen(std::string(hint) + "\r\nx" + hint)) << screen;
	ASSERT_TRUE(still_waiting()) << "a key typed while stopped ended the wait";

	press_a_key_to_end();
	EXPECT_EQ(screen, std::string(prompt) + "1 0 1 0 1 0 1 0\r\n" + result + hint + "\r\nx" + hint + "\r\n");
}

const Signal stop_signals[] = {{"TSTP", SIGTSTP}, {"TTIN", SIGTTIN}, {"TTOU", SIGTTOU}};

INSTANTIATE_TEST_SUITE_P(Pause, StopSignal, testing::ValuesIn(stop_signals), name_of);

// Signals that do not end a process, and one that the parent ignores.
struct Harmless {
	const char *name;
	int number;
	bool ignored_by_parent;
};

void PrintTo(const Harmless &signal, std::ostream *os)
{
	*os << signal.name;
}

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
	EXPECT_EQ(screen, std::string(prompt) + "1 0 1 0 1 0 1 0\r\n" + result + hint + "\r\n");
}

const Harmless harmless_signals[] = {
	{"WINCH", SIGWINCH, false}, {"CHLD", SIGCHLD, false}, {"CONT", SIGCONT, false},
	{"URG", SIGURG, false}, {"HUP_IgnoredByParent", SIGHUP, true},
	{"USR1_IgnoredByParent", SIGUSR1, true},
};

INSTANTIATE_TEST_SUITE_P(Pause, HarmlessSignal, testing::ValuesIn(harmless_signals),
			 [](const testing::TestParamInfo<Harmless> &info) { return info.param.name; });

// The dialogue goes to a file; the hint still reaches the person at the
// terminal, and the file holds the dialogue alone.
TEST_F(Terminal, HintOnTheTerminalWhenOutputIsAFile)
{
	FILE *file = std::tmpfile();
	ASSERT_NE(file, nullptr);
	Launch launch;
	launch.stdout_to = fileno(file);
	start(launch);
	type(digits);
	ASSERT_TRUE(wait_for_screen(hint)) << screen;
	ASSERT_TRUE(still_waiting());
	press_a_key_to_end();
	EXPECT_EQ(screen, std::string("1 0 1 0 1 0 1 0\r\n") + hint + "\r\n");

	std::rewind(file);
	char text[512] = {};
	const std::size_t length = std::fread(text, 1, sizeof text - 1, file);
	static_cast<void>(std::fclose(file));
	EXPECT_EQ(std::string(text, length),
		  "enter les nombres binaires un a un en partant de la gauche(0<nombre<1)\n"
		  "le nombre decimal vaut:\n"
		  "170\n");
}

TEST_F(Terminal, NoPauseWhenInputIsNotATerminal)
{
	Launch launch;
	launch.stdin_from_pipe = true;
	start(launch);
	const int status = next_status();
	ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
	EXPECT_EQ(WEXITSTATUS(status), 0);
	read_the_rest();
	EXPECT_EQ(screen, std::string(prompt) + result);
	EXPECT_TRUE(same_settings(settings_now(), before));
}

} // namespace
