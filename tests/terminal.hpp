// The harness of the terminal tests: the program on a fresh
// pseudo-terminal, started by a small job-control shell, which the tests
// drive as a person and a shell would.
#ifndef BIN2DEC_TESTS_TERMINAL_HPP
#define BIN2DEC_TESTS_TERMINAL_HPP

#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "dialogue.hpp"
#include "program.hpp"

namespace terminal {

inline constexpr char digits[] = "1 0 1 0 1 0 1 0\n";
inline constexpr char echo[] = "1 0 1 0 1 0 1 0\r\n"; // the terminal's echo of the digits

// The dialogue as a terminal shows it, each line ended by CR LF.
inline std::string hint()
{
	return dialogue::hint;
}

inline std::string prompt()
{
	return dialogue::prompt + std::string("\r\n");
}

inline std::string result()
{
	return dialogue::lines("170", "\r\n").substr(prompt().size());
}

// Only guards against a hung program; no test depends on speed.
inline constexpr int patience_ms = 20000;

inline bool same_settings(const termios &a, const termios &b)
{
	return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
	       a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
	       cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

inline void sleep_ms(int ms)
{
	const timespec pause{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
	nanosleep(&pause, nullptr);
}

// How the program is started: by default, standard input, output and error
// are all the terminal, as from an interactive shell.
struct Launch {
	bool stdin_from_pipe = false;    // fed with `digits`
	int stdout_to = -1;              // a file, instead of the terminal
	bool stdout_through_pipe = false; // to a slow reader that copies it to the terminal
	int ignored_signal = 0;          // ignored by the parent, as nohup does
	bool own_session = false;        // setsid: the terminal is not its own
	bool starter_gone_first = false; // and whoever started it did not wait for it (setsid without -w)
	bool stdin_read_only = false;    // the terminal, opened for reading only
	bool terminal_nameless = false;  // no opening the terminal by its name, as in a chroot without /dev
};

// bin2dec on a fresh pseudo-terminal, started as a shell with job control
// starts a command: a small shell process leads the terminal's session and
// puts the program in a process group of its own, in the foreground, so
// that stop signals stop it.  The shell reports every change of the
// program's status (stopped, exited, killed) to the test, and on request
// takes the terminal's foreground back or gives it to the program, as
// `bg` and `fg` do.  The test holds the terminal side too, to read its
// settings and whatever input is left on it.
class Terminal : public testing::Test {
protected:
	int master = -1;
	int slave = -1;
	pid_t shell = -1;
	pid_t pid = -1;    // the program
	int statuses = -1; // what the shell reports
	int requests = -1; // to the shell: 'b' background, 'f' foreground
	int answers = -1;  // from the shell: the request, once carried out
	bool ended = false;
	termios before{};
	std::string screen;
	std::string copy_folder; // of a copy of the program, if one was made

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

		int feed[2] = {-1, -1};
		int output[2] = {-1, -1};
		int report[2] = {-1, -1};
		int request[2] = {-1, -1};
		int answer[2] = {-1, -1};
		for (int *ends : {feed, output, report, request, answer})
			ASSERT_EQ(pipe(ends), 0);
		std::string program = program_command().back();
		if (launch.terminal_nameless && geteuid() == 0)
			program = copy_for_anyone(program);
		shell = fork();
		ASSERT_GE(shell, 0);
		if (shell == 0)
			run_shell(launch, slave_name, program, feed, output, report[1], request[0], answer[1]);
		for (int fd : {feed[0], output[0], output[1], report[1], request[0], answer[1]})
			close(fd);
		statuses = report[0];
		requests = request[1];
		answers = answer[0];
		ASSERT_EQ(read(statuses, &pid, sizeof pid), ssize_t(sizeof pid));
		if (launch.stdin_from_pipe) {
			ASSERT_EQ(write(feed[1], digits, sizeof digits - 1), ssize_t(sizeof digits - 1));
		}
		close(feed[1]);
	}

	[[noreturn]] static void run_shell(const Launch &launch, const std::string &slave_name,
					   const std::string &program, const int feed[2],
					   const int output[2], int report, int request, int answer)
	{
		setsid();
		const int tty = open(slave_name.c_str(), O_RDWR); // becomes the controlling terminal
		int go[2];
		if (tty < 0 || pipe(go) != 0)
			_exit(127);
		const pid_t child = fork();
		if (child == 0) {
			if (launch.starter_gone_first) {
				// The program is started by a process that is gone
				// before it starts, as `setsid` is, which forks and exits.
				const pid_t starter = getpid();
				if (fork() != 0)
					_exit(0);
				while (getppid() == starter)
					sleep_ms(1);
			}
			if (launch.own_session)
				setsid();
			else
				setpgid(0, 0);
			close(go[1]);
			char ready;
			if (read(go[0], &ready, 1) != 0) // wait until in the foreground
				_exit(127);
			const int keyboard = launch.stdin_from_pipe   ? feed[0]
					     : launch.stdin_read_only ? open(slave_name.c_str(), O_RDONLY | O_NOCTTY)
								      : tty;
			if (launch.terminal_nameless)
				forbid_opening(tty, slave_name);
			dup2(keyboard, STDIN_FILENO);
			dup2(launch.stdout_through_pipe ? output[1]
			     : launch.stdout_to >= 0  ? launch.stdout_to
						      : tty,
			     STDOUT_FILENO);
			dup2(tty, STDERR_FILENO);
			const rlimit no_core{0, 0}; // some signals would dump core
			setrlimit(RLIMIT_CORE, &no_core);
			if (launch.ignored_signal != 0)
				static_cast<void>(signal(launch.ignored_signal, SIG_IGN));
			execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
			_exit(127);
		}
		if (launch.stdout_through_pipe && fork() == 0) {
			// Reads a byte at a time, as a shell's `read` does, and
			// rests a little after each line it passes on.
			close(output[1]);
			close(go[1]); // else the program never starts
			std::string line;
			char byte;
			while (read(output[0], &byte, 1) == 1) {
				line += byte;
				if (byte != '\n')
					continue;
				if (write(tty, line.data(), line.size()) != ssize_t(line.size()))
					_exit(1);
				line.clear();
				sleep_ms(50);
			}
			_exit(0);
		}
		close(output[1]);
		if (!launch.own_session) {
			setpgid(child, child);
			tcsetpgrp(tty, child);
		}
		static_cast<void>(signal(SIGTTOU, SIG_IGN)); // as job-control shells do
		close(go[1]);
		if (write(report, &child, sizeof child) != sizeof child)
			_exit(127);
		for (;;) {
			pollfd asked{request, POLLIN, 0};
			if (poll(&asked, 1, 5) > 0) {
				char what = 0;
				if (read(request, &what, 1) != 1)
					_exit(127);
				if (what == 'q') // the shell is gone, as when Ctrl-C ends `setsid -w`
					_exit(0);
				tcsetpgrp(tty, what == 'b' ? getpgrp() : child);
				if (write(answer, &what, 1) != 1)
					_exit(127);
			}
			int status = 0;
			const pid_t changed = waitpid(child, &status, WUNTRACED | WNOHANG);
			if (changed == 0 || (changed < 0 && errno == EINTR))
				continue;
			if (changed != child || write(report, &status, sizeof status) != sizeof status)
				_exit(127);
			if (!WIFSTOPPED(status))
				_exit(0);
		}
	}

	// From now on, the program cannot open the terminal by its name: the
	// terminal's mode allows nobody to write, and the program does not run
	// as root, who may ignore the mode.
	static void forbid_opening(int tty, const std::string &slave_name)
	{
		if (fchmod(tty, S_IRUSR) != 0)
			_exit(127);
		if (geteuid() == 0 && (setgid(unprivileged) != 0 || setuid(unprivileged) != 0))
			_exit(127);
		const int opened = open(slave_name.c_str(), O_WRONLY | O_NOCTTY);
		if (opened >= 0) {
			const char why[] = "the terminal can still be opened by its name\r\n";
			static_cast<void>(write(tty, why, sizeof why - 1));
			_exit(127);
		}
	}

	// The user and group that the program runs as, when it must not be root.
	static constexpr uid_t unprivileged = 65534; // nobody, by convention

	// A copy of the program that any user can run, in a folder of its own
	// (the build folder may be closed to other users).
	std::string copy_for_anyone(const std::string &program)
	{
		char folder[] = "/tmp/bin2dec-test.XXXXXX";
		if (mkdtemp(folder) == nullptr || chmod(folder, 0755) != 0)
			return program;
		copy_folder = folder;
		std::string copy = copy_folder + "/bin2dec";
		std::ifstream from(program, std::ios::binary);
		std::ofstream to(copy, std::ios::binary);
		to << from.rdbuf();
		to.close();
		if (!to || chmod(copy.c_str(), 0755) != 0)
			return program;
		return copy;
	}

	void TearDown() override
	{
		if (pid > 0 && !ended) {
			kill(pid, SIGKILL);
			kill(pid, SIGCONT);
		}
		if (shell > 0)
			waitpid(shell, nullptr, 0);
		for (int fd : {statuses, requests, answers, slave, master})
			if (fd >= 0)
				close(fd);
		master = slave = statuses = requests = answers = -1;
		if (!copy_folder.empty()) {
			static_cast<void>(std::remove((copy_folder + "/bin2dec").c_str()));
			rmdir(copy_folder.c_str());
			copy_folder.clear();
		}
		shell = pid = -1;
		ended = false;
		screen.clear();
	}

	// The shell takes the terminal's foreground ('b') or gives it to the
	// program ('f'), and answers once it has; or it exits ('q').
	void foreground(char who)
	{
		ASSERT_EQ(write(requests, &who, 1), 1);
		char done = 0;
		ASSERT_EQ(read(answers, &done, 1), 1);
	}

	// Types `keys`, however long: a paste's bytes go in as fast as the
	// terminal takes them.  Gives up if the terminal stops taking them.
	void type(const std::string &keys)
	{
		std::size_t sent = 0;
		while (sent < keys.size()) {
			pollfd room{master, POLLOUT, 0};
			if (poll(&room, 1, patience_ms) <= 0)
				return;
			const ssize_t n = write(master, keys.data() + sent, std::min<std::size_t>(keys.size() - sent, 256));
			if (n <= 0)
				return;
			sent += static_cast<std::size_t>(n);
		}
	}

	// Reads the screen until `text` appears on it, after its first `from`
	// characters; false if it never does.
	bool wait_for_screen(const std::string &text, std::size_t from = 0)
	{
		while (screen.find(text, from) == std::string::npos) {
			pollfd ready{master, POLLIN, 0};
			if (poll(&ready, 1, patience_ms) <= 0)
				return false;
			char chunk[256];
			const ssize_t n = read(master, chunk, sizeof chunk);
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
		ASSERT_TRUE(wait_for_screen(prompt())) << screen;
		type(digits);
		ASSERT_TRUE(wait_for_screen(result() + hint())) << screen;
	}

	termios settings_now()
	{
		termios now{};
		tcgetattr(slave, &now);
		return now;
	}

	void set_settings(const termios &settings)
	{
		tcsetattr(slave, TCSANOW, &settings);
	}

	// The shell exits, and is seen gone.
	void shell_exits()
	{
		const char quit = 'q';
		ASSERT_EQ(write(requests, &quit, 1), 1);
		ASSERT_EQ(waitpid(shell, nullptr, 0), shell);
		shell = -1;
	}

	// Once the shell has gone, the program is gone too: nobody holds the
	// shell's report pipe any more, which the program inherited.
	bool program_gone()
	{
		pollfd ready{statuses, POLLIN, 0};
		char rest[64];
		while (poll(&ready, 1, patience_ms) > 0) {
			const ssize_t n = read(statuses, rest, sizeof rest);
			if (n == 0) {
				ended = true;
				return true;
			}
			if (n < 0)
				return false;
		}
		return false;
	}

	// Stops the program with `sig`, and sees it stopped by it.
	void stop_with(int sig)
	{
		kill(pid, sig);
		const int status = next_status();
		ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
		ASSERT_EQ(WSTOPSIG(status), sig);
	}

	// The program is still waiting for its key after a while.
	bool still_waiting()
	{
		pollfd ready{statuses, POLLIN, 0};
		return poll(&ready, 1, 300) == 0;
	}

	// Ends the wait with a key: status 0, the terminal as it was before
	// the wait (or as `expected`), nothing left for the shell.
	void press_a_key_to_end(const termios *expected = nullptr)
	{
		EXPECT_EQ(settings_now().c_lflag & (ECHO | ICANON | ISIG), 0U) << "not waiting for one key";
		type("a");
		const int status = next_status();
		ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
		EXPECT_EQ(WEXITSTATUS(status), 0);
		read_the_rest();
		EXPECT_TRUE(same_settings(settings_now(), expected != nullptr ? *expected : before));
		EXPECT_EQ(input_left_behind(), "");
	}
};

} // namespace terminal

#endif
