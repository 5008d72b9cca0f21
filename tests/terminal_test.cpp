// The closing pause, in a real pseudo-terminal: the program waits for one
// key, takes all of it, and leaves the terminal as it found it.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>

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

// bin2dec on a fresh pseudo-terminal, as a person's shell would start it.
// The test holds the terminal side too, to read its settings and whatever
// input is left on it.
class Terminal : public testing::Test {
protected:
	int master = -1;
	int slave = -1;
	pid_t pid = -1;
	termios before{};
	std::string screen;

	// stdin_from_pipe: the program's input is a pipe fed with `digits`,
	// its output still the terminal.
	void start(bool stdin_from_pipe = false)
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
		ASSERT_EQ(pipe(feed), 0);
		const std::string program = program_command().back();
		pid = fork();
		ASSERT_GE(pid, 0);
		if (pid == 0) {
			setsid();
			int tty = open(slave_name.c_str(), O_RDWR); // becomes the controlling terminal
			dup2(stdin_from_pipe ? feed[0] : tty, STDIN_FILENO);
			dup2(tty, STDOUT_FILENO);
			dup2(tty, STDERR_FILENO);
			const rlimit no_core{0, 0}; // SIGQUIT would dump core
			setrlimit(RLIMIT_CORE, &no_core);
			execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
			_exit(127);
		}
		close(feed[0]);
		if (stdin_from_pipe) {
			ASSERT_EQ(write(feed[1], digits, sizeof digits - 1), ssize_t(sizeof digits - 1));
		}
		close(feed[1]);
	}

	void TearDown() override
	{
		if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
			kill(pid, SIGKILL);
			waitpid(pid, nullptr, 0);
		}
		if (slave >= 0)
			close(slave);
		if (master >= 0)
			close(master);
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

	// The status as waitpid reports it; -1 if the program does not end.
	int wait_for_exit()
	{
		for (int waited = 0; waited < patience_ms; waited += 10) {
			int status;
			if (waitpid(pid, &status, WNOHANG) == pid) {
				pid = -1;
				return status;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		return -1;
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
	void reach_the_pause()
	{
		start();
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
};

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
	std::this_thread::sleep_for(std::chrono::milliseconds(300));
	ASSERT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the program did not wait for a key";
	EXPECT_EQ(settings_now().c_lflag & ECHO, 0U) << "the key would be echoed";

	const Key &key = GetParam();
	type(key.bytes);
	const int status = wait_for_exit();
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

class FatalSignal : public Terminal, public testing::WithParamInterface<int> {};

TEST_P(FatalSignal, RestoresTheTerminalThenTakesItsCourse)
{
	reach_the_pause();
	ASSERT_FALSE(same_settings(settings_now(), before)) << "the pause changed nothing";

	kill(pid, GetParam());
	const int status = wait_for_exit();
	ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
	EXPECT_EQ(WTERMSIG(status), GetParam());
	EXPECT_TRUE(same_settings(settings_now(), before));
}

INSTANTIATE_TEST_SUITE_P(Pause, FatalSignal, testing::Values(SIGTERM, SIGHUP, SIGQUIT, SIGINT),
			 [](const testing::TestParamInfo<int> &info) { return std::string(sigabbrev_np(info.param)); });

TEST_F(Terminal, NoPauseWhenInputIsNotATerminal)
{
	start(/*stdin_from_pipe=*/true);
	const int status = wait_for_exit();
	ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
	EXPECT_EQ(WEXITSTATUS(status), 0);
	read_the_rest();
	EXPECT_EQ(screen, std::string(prompt) + result);
	EXPECT_TRUE(same_settings(settings_now(), before));
}

} // namespace
