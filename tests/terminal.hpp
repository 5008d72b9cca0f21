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
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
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

// Milliseconds on the monotonic clock.
inline long clock_ms()
{
	timespec now{};
	clock_gettime(CLOCK_MONOTONIC, &now);
	return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

inline void sleep_ms(int ms)
{
	const timespec pause{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
	nanosleep(&pause, nullptr);
}

// Who starts the program, where it is not the shell itself.
enum class Starter {
	shell,       // the shell, which waits for it
	gone_first,  // a starter gone before the program starts (`setsid bin2dec`, without -w)
	inner_shell, // an inner shell with job control, which gives it a group of its own
	same_group,  // a program that runs it in its own group (`sh -c 'bin2dec; true'`, timeout)
};

// How the program is started: by default, standard input, output and error
// are all the terminal, as from an interactive shell.
struct Launch {
	bool stdin_from_pipe = false;    // fed with `digits`
	int stdout_to = -1;              // a file, instead of the terminal
	bool stdout_through_pipe = false; // to a slow reader that copies it to the terminal
	int reader_rests_ms = 50;        // that reader rests this long after each line it passes on
	bool reader_never_reads = false; // or reads nothing
	int ignored_signal = 0;          // ignored by the parent, as nohup does
	bool own_session = false;        // setsid: the terminal is not its own
	Starter starter = Starter::shell;
	bool shell_takes_the_terminal_back = true; // once the starter has ended, as shells do
	// In the shell's own process group, as a shell without job control
	// runs a command (`xterm -e sh -c 'bin2dec; true'`): a group whose
	// leader leads the session, which nothing can continue, so that the
	// system drops its stops.
	bool in_the_shells_group = false;
	// Orphans are adopted by a session's manager (a child subreaper with
	// no terminal, as systemd's user manager is), not the system's first
	// process; the tests see their ends (orphan_status).
	bool under_session_manager = false;
	bool stdin_read_only = false;    // the terminal, opened for reading only
	bool terminal_nameless = false;  // no opening the terminal by its name, as in a chroot without /dev
	const char *term = "xterm";      // TERM, or nullptr for none
	int vtime = -1;                  // the terminal's VTIME before the start, where not -1
	// A file that sets the program's wall clock, as an offset from the
	// system's ("+0", "-1h"), read again at each look (libfaketime): the
	// clock stepped as a person or a network's time server steps it, the
	// clock that counts time gone by left as it is.
	const char *wall_clock = nullptr;
};

// bin2dec on a fresh pseudo-terminal, started as a shell with job control
// starts a command: a small shell process leads the terminal's session and
// puts the program in a process group of its own, in the foreground, so
// that stop signals stop it.  The shell reports every change of the
// program's status (stopped, exited, killed) to the test, and on request
// takes the terminal's foreground back or gives it to the program, as
// `bg` and `fg` do.  Where a starter stands between the shell and the
// program (Launch::starter), the shell starts the starter, reports its
// changes, and takes the foreground back once it has ended, as every
// shell does; and it stays until the test lets it go (shell_exits).  The
// test holds the terminal side too, to read its settings and whatever
// input is left on it, and reads what is written to it as a terminal
// that marks pastes does (show_on_screen).
// How the program is to end: by a signal, or with an exit status (0 by
// default).
struct Ending {
	int signal = 0;
	int exit_status = 0;
};

inline Ending by_signal(int sig)
{
	return {sig, 0};
}

class Terminal : public testing::Test {
protected:
	int master = -1;
	int slave = -1;
	pid_t shell = -1;  // or the session's manager above it
	pid_t pid = -1;    // the program
	pid_t starter = -1; // the starter between the shell and the program, if any
	int statuses = -1; // what the shell reports
	int requests = -1; // to the shell: 'b' background, 'f' foreground
	int answers = -1;  // from the shell: the request, once carried out
	int orphans = -1;  // from the session's manager: the pid and status of each orphan it reaped
	bool ended = false;
	termios before{};
	std::string screen;
	bool marks_pastes = false;  // the program asked the terminal to mark pastes, and has not taken it back
	int paste_requests = 0;     // how many times it asked
	std::string request_begun;  // the first bytes of such a request, until the rest comes
	std::string copy_folder; // of a copy of the program, if one was made

	void start(const Launch &launch = {})
	{
		master = posix_openpt(O_RDWR | O_NOCTTY);
		ASSERT_GE(master, 0);
		ASSERT_EQ(grantpt(master), 0);
		ASSERT_EQ(unlockpt(master), 0);
		const std::string slave_name = ptsname(master);
		slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
		ASSERT_GE(slave, 0);
		if (launch.vtime >= 0) {
			termios usual{};
			ASSERT_EQ(tcgetattr(slave, &usual), 0);
			usual.c_cc[VTIME] = static_cast<cc_t>(launch.vtime);
			ASSERT_EQ(tcsetattr(slave, TCSANOW, &usual), 0);
		}
		ASSERT_EQ(tcgetattr(slave, &before), 0);

		int feed[2] = {-1, -1};
		int output[2] = {-1, -1};
		int report[2] = {-1, -1};
		int request[2] = {-1, -1};
		int answer[2] = {-1, -1};
		int programs[2] = {-1, -1};
		int reaped[2] = {-1, -1};
		for (int *ends : {feed, output, report, request, answer, programs, reaped})
			ASSERT_EQ(pipe(ends), 0);
		std::string program = program_command().back();
		if (launch.terminal_nameless && geteuid() == 0)
			program = copy_for_anyone(program);
		shell = fork();
		ASSERT_GE(shell, 0);
		if (shell == 0) {
			// The test's ends are the test's alone: the shell sees the
			// end of the requests when the test is done.
			for (int fd : {report[0], request[1], answer[0], programs[0], reaped[0], master})
				close(fd);
			if (launch.under_session_manager)
				manage_the_session(reaped[1]);
			run_shell(launch, slave_name, program, feed, output, report[1], request[0], answer[1],
				  programs[1]);
		}
		for (int fd : {feed[0], output[0], output[1], report[1], request[0], answer[1], programs[1], reaped[1]})
			close(fd);
		statuses = report[0];
		requests = request[1];
		answers = answer[0];
		orphans = reaped[0];
		ASSERT_EQ(read(statuses, &pid, sizeof pid), ssize_t(sizeof pid));
		if (launch.starter == Starter::inner_shell || launch.starter == Starter::same_group) {
			starter = pid;
			ASSERT_EQ(read(programs[0], &pid, sizeof pid), ssize_t(sizeof pid));
		}
		close(programs[0]);
		if (launch.stdin_from_pipe) {
			ASSERT_EQ(write(feed[1], digits, sizeof digits - 1), ssize_t(sizeof digits - 1));
		}
		close(feed[1]);
	}

	// Whether this system lets a process adopt the orphans of its
	// descendants, as a session's manager does.
	static constexpr bool can_manage_a_session()
	{
#ifdef PR_SET_CHILD_SUBREAPER
		return true;
#else
		return false;
#endif
	}

	// The session's manager: a child subreaper with no terminal, which
	// adopts the orphans of the session it starts (here, the shell's), and
	// reports the end of each to the test.  It goes on as the shell, in a
	// child of its own, and ends once the shell and every orphan have.
	static void manage_the_session(int report)
	{
		setsid();
#ifdef PR_SET_CHILD_SUBREAPER
		if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0)
			_exit(127);
#else
		_exit(127);
#endif
		const pid_t shell = fork();
		if (shell < 0)
			_exit(127);
		if (shell == 0) {
			close(report);
			return;
		}
		for (int fd = 3; fd < 1024; ++fd)
			if (fd != report)
				close(fd);
		for (;;) {
			int status = 0;
			const pid_t ended = waitpid(-1, &status, 0);
			if (ended < 0 && errno == EINTR)
				continue;
			if (ended < 0)
				_exit(0);
			const int reaped[2] = {static_cast<int>(ended), status};
			if (ended != shell && write(report, reaped, sizeof reaped) != ssize_t(sizeof reaped))
				_exit(127);
		}
	}

	[[noreturn]] static void run_shell(const Launch &launch, const std::string &slave_name,
					   const std::string &program, const int feed[2],
					   const int output[2], int report, int request, int answer, int programs)
	{
		setsid();
		const int tty = open(slave_name.c_str(), O_RDWR); // becomes the controlling terminal
		int go[2];
		if (tty < 0 || pipe(go) != 0)
			_exit(127);
		const pid_t child = fork();
		if (child == 0) {
			close(go[1]);
			if (launch.starter == Starter::gone_first)
				start_after_the_starter_is_gone(launch);
			else if (launch.own_session)
				setsid();
			else if (!launch.in_the_shells_group)
				setpgid(0, 0);
			char ready;
			if (read(go[0], &ready, 1) != 0) // wait until in the foreground
				_exit(127);
			if (launch.starter == Starter::inner_shell || launch.starter == Starter::same_group)
				start_from_a_starter(launch, tty, programs);
			close(programs);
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
#ifdef BIN2DEC_FAKETIME
			if (launch.wall_clock != nullptr) {
				setenv("LD_PRELOAD", BIN2DEC_FAKETIME, 1);
				setenv("FAKETIME_TIMESTAMP_FILE", launch.wall_clock, 1);
				setenv("FAKETIME_NO_CACHE", "1", 1);
				setenv("FAKETIME_DONT_FAKE_MONOTONIC", "1", 1);
			}
#endif
			if (launch.term != nullptr)
				setenv("TERM", launch.term, 1);
			else
				unsetenv("TERM");
			execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
			_exit(127);
		}
		close(programs);
		if (launch.stdout_through_pipe && fork() == 0) {
			// Reads a byte at a time, as a shell's `read` does, and
			// may rest a little after each line it passes on; or reads
			// nothing at all, and holds the pipe open while the shell is
			// there.
			close(output[1]);
			close(go[1]); // else the program never starts
			if (launch.reader_never_reads)
				stay_while_the_shell_is_there();
			std::string line;
			char byte;
			while (read(output[0], &byte, 1) == 1) {
				line += byte;
				if (byte != '\n')
					continue;
				if (write(tty, line.data(), line.size()) != ssize_t(line.size()))
					_exit(1);
				line.clear();
				sleep_ms(launch.reader_rests_ms);
			}
			_exit(0);
		}
		close(output[1]);
		if (!launch.own_session && !launch.in_the_shells_group) {
			setpgid(child, child);
			tcsetpgrp(tty, child);
		}
		static_cast<void>(signal(SIGTTOU, SIG_IGN)); // as job-control shells do
		close(go[1]);
		if (write(report, &child, sizeof child) != sizeof child)
			_exit(127);
		// A shell goes on once its command has ended, when a starter
		// stood between: it takes the foreground back and waits for the
		// next request.
		const bool stays = launch.starter == Starter::inner_shell || launch.starter == Starter::same_group;
		bool child_ended = false;
		for (;;) {
			pollfd asked{request, POLLIN, 0};
			if (poll(&asked, 1, 5) > 0) {
				char what = 0;
				if (read(request, &what, 1) != 1)
					_exit(127);
				if (what == 'q') // the shell is gone, as when Ctrl-C ends `setsid -w`
					_exit(0);
				if (what == 'o')
					give_the_terminal_to_another_job(tty);
				else
					tcsetpgrp(tty, what == 'b' ? getpgrp() : child);
				if (write(answer, &what, 1) != 1)
					_exit(127);
			}
			if (child_ended)
				continue;
			int status = 0;
			const pid_t changed = waitpid(child, &status, WUNTRACED | WNOHANG);
			if (changed == 0 || (changed < 0 && errno == EINTR))
				continue;
			if (changed != child || write(report, &status, sizeof status) != sizeof status)
				_exit(127);
			if (WIFSTOPPED(status))
				continue;
			if (!stays)
				_exit(0);
			child_ended = true;
			if (launch.shell_takes_the_terminal_back)
				tcsetpgrp(tty, getpgrp());
		}
	}

	// A helper of the shell's that does nothing, and goes with the shell,
	// so that no test leaves it behind.
	[[noreturn]] static void stay_while_the_shell_is_there()
	{
		const pid_t shell = getppid();
		while (getppid() == shell)
			sleep_ms(10);
		_exit(0);
	}

	// Another job of the shell's takes the terminal's foreground: a
	// process in a group of its own, which does nothing.
	static void give_the_terminal_to_another_job(int tty)
	{
		const pid_t job = fork();
		if (job == 0) {
			setpgid(0, 0);
			stay_while_the_shell_is_there();
		}
		setpgid(job, job);
		tcsetpgrp(tty, job);
	}

	// The program is started by a process that is gone before it starts,
	// as `setsid` is, which forks and exits.  The program's process leaves
	// the shell's session first: the shell, which ends with the starter
	// here, hangs up its process group as it goes.
	static void start_after_the_starter_is_gone(const Launch &launch)
	{
		int left[2];
		if (pipe(left) != 0)
			_exit(127);
		const pid_t starter = getpid();
		if (fork() != 0) {
			close(left[1]);
			char none;
			if (read(left[0], &none, 1) != 0)
				_exit(127);
			_exit(0);
		}
		if (launch.own_session)
			setsid();
		close(left[0]);
		close(left[1]);
		while (getppid() == starter)
			sleep_ms(1);
	}

	// A starter, which the shell started in a group of its own, starts the
	// program and waits for it: an inner shell with job control, in a
	// group of its own in the foreground, or a program that leaves it in
	// its own group.  It reports the program's pid on PROGRAMS, and goes
	// on in the program's process.
	static void start_from_a_starter(const Launch &launch, int tty, int programs)
	{
		int go[2];
		if (pipe(go) != 0)
			_exit(127);
		const pid_t program = fork();
		if (program < 0)
			_exit(127);
		if (program == 0) {
			close(go[1]);
			char ready;
			if (read(go[0], &ready, 1) != 0)
				_exit(127);
			return;
		}
		close(go[0]);
		if (launch.starter == Starter::inner_shell) {
			static_cast<void>(signal(SIGTTOU, SIG_IGN));
			setpgid(program, program);
			tcsetpgrp(tty, program);
		}
		if (write(programs, &program, sizeof program) != ssize_t(sizeof program))
			_exit(127);
		close(go[1]);
		stay_while_the_shell_is_there();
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
		if (starter > 0)
			kill(starter, SIGKILL);
		if (requests >= 0)
			close(requests); // a shell that stays goes then
		if (shell > 0)
			waitpid(shell, nullptr, 0);
		for (int fd : {statuses, answers, orphans, slave, master})
			if (fd >= 0)
				close(fd);
		master = slave = statuses = requests = answers = orphans = -1;
		if (!copy_folder.empty()) {
			static_cast<void>(std::remove((copy_folder + "/bin2dec").c_str()));
			rmdir(copy_folder.c_str());
			copy_folder.clear();
		}
		shell = pid = starter = -1;
		ended = false;
		screen.clear();
		marks_pastes = false;
		paste_requests = 0;
		request_begun.clear();
	}

	// What the program writes, as a terminal shows it: its requests to mark
	// pastes, or to stop, are taken, not shown.
	void show_on_screen(const char *bytes, std::size_t count)
	{
		static constexpr std::string_view mark = "\x1b[?2004h";
		static constexpr std::string_view stop_marking = "\x1b[?2004l";
		const std::string text = request_begun + std::string(bytes, count);
		request_begun.clear();
		for (std::size_t at = 0; at < text.size();) {
			const std::string_view rest = std::string_view(text).substr(at);
			bool taken = false;
			for (const std::string_view request : {mark, stop_marking}) {
				if (rest.substr(0, request.size()) == request) {
					marks_pastes = request == mark;
					paste_requests += request == mark ? 1 : 0;
					at += request.size();
					taken = true;
					break;
				}
				if (rest.size() < request.size() && request.substr(0, rest.size()) == rest) {
					request_begun = rest;
					return;
				}
			}
			if (!taken)
				screen += text[at++];
		}
	}

	// The shell takes the terminal's foreground ('b'), gives it to the
	// program ('f') or to another job ('o'), and answers once it has; or
	// it exits ('q').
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
			show_on_screen(chunk, static_cast<std::size_t>(n));
		}
		return true;
	}

	// What FD gives until MARK, into TEXT, without the mark; all it gives
	// within the test's patience, if the mark never comes.
	void read_up_to(int fd, std::string_view mark, std::string &text) const
	{
		pollfd ready{fd, POLLIN, 0};
		char chunk[256];
		for (;;) {
			const std::size_t at = text.find(mark);
			if (at != std::string::npos) {
				text.erase(at, mark.size());
				return;
			}
			const ssize_t n = poll(&ready, 1, patience_ms) > 0 ? read(fd, chunk, sizeof chunk) : 0;
			if (n <= 0)
				return;
			text.append(chunk, static_cast<std::size_t>(n));
		}
	}

	// Everything the program wrote that is not on the screen yet.  The
	// system hands on what is written to a terminal in its own time (a
	// worker of the kernel's), after the write has returned and even after
	// the writer has ended: so the test writes a mark of its own after it,
	// and reads up to the mark, which it leaves off the screen.
	void read_the_rest()
	{
		static constexpr std::string_view drained = "\x1b[bin2dec-tests-drained]";
		if (write(slave, drained.data(), drained.size()) != ssize_t(drained.size()))
			return;
		std::string text;
		read_up_to(master, drained, text);
		show_on_screen(text.data(), text.size());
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
	// What was typed reaches the program's side in the system's own time,
	// as what was written reaches the screen (read_the_rest): so a mark
	// is typed last, and the input read up to it.
	std::string input_left_behind()
	{
		termios raw = before;
		raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
		raw.c_cc[VMIN] = 0;
		raw.c_cc[VTIME] = 0;
		tcsetattr(slave, TCSANOW, &raw);
		static constexpr std::string_view typed_last = "\x1b[bin2dec-tests-typed]";
		type(std::string(typed_last));
		std::string left;
		read_up_to(slave, typed_last, left);
		return left;
	}

	// Types the digits and waits for the pause to begin.
	void reach_the_pause(const Launch &launch = {})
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
		ends_leaving_the_terminal_as_it_was({}, expected);
	}

	// The program ended with STATUS, as HOW says, and left the terminal as
	// it was before the wait (or as EXPECTED), no longer marking pastes,
	// with nothing left for the shell.
	void left_the_terminal_as_it_was(int status, Ending how = {}, const termios *expected = nullptr)
	{
		if (how.signal != 0) {
			ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
			EXPECT_EQ(WTERMSIG(status), how.signal);
		} else {
			ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
			EXPECT_EQ(WEXITSTATUS(status), how.exit_status);
		}
		read_the_rest();
		EXPECT_TRUE(same_settings(settings_now(), expected != nullptr ? *expected : before))
			<< "the terminal not given back as it was";
		EXPECT_FALSE(marks_pastes) << "the terminal still marks pastes";
		const std::string left = input_left_behind();
		EXPECT_EQ(left.size(), 0U) << "left for the shell: " << left.substr(0, 80);
	}

	// The same, of the program's next change of status.
	void ends_leaving_the_terminal_as_it_was(Ending how = {}, const termios *expected = nullptr)
	{
		left_the_terminal_as_it_was(next_status(), how, expected);
	}

	// How the program ended, as the session's manager saw it once it
	// adopted the program; -1 if it does not end.
	int orphan_status()
	{
		pollfd ready{orphans, POLLIN, 0};
		int reaped[2] = {0, 0};
		while (poll(&ready, 1, patience_ms) > 0 && read(orphans, reaped, sizeof reaped) == ssize_t(sizeof reaped))
			if (reaped[0] == pid) {
				ended = true;
				return reaped[1];
			}
		return -1;
	}
};

} // namespace terminal

#endif
