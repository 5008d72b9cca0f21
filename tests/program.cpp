/*
 * Runs the program under test as a child process and gathers what it wrote and how it ended. Input
 * is put in a temporary file first, then a list of descriptor changes is built for the child,
 * which is spawned and waited for. Captured output goes to temporary files read after the wait, so
 * a long output cannot block the child as a full pipe would. Failures of the harness itself throw,
 * which keeps them apart from a failing program's Outcome.
 */
#include "program.hpp"
#include "dialogue.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX defines environ but no header has to declare it (glibc does only
// with _GNU_SOURCE), so it is declared here.
extern char **environ; // NOLINT(readability-redundant-declaration)

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE *)>;

File temporary_file()
{
	File file(std::tmpfile(), &std::fclose);
	if (!file)
		throw std::runtime_error("tmpfile failed");
	return file;
}

std::string contents(std::FILE *file)
{
	// The child writes through a duplicate of this descriptor and so moves the shared offset;
	// without the rewind, reading would start where the child stopped.
	std::rewind(file);
	std::string text;
	char chunk[4096];
	std::size_t n;
	while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
		text.append(chunk, n);
	return text;
}

constexpr std::string_view program = BIN2DEC_PROGRAM;
constexpr const char *launcher = BIN2DEC_LAUNCHER; // empty: none

} // namespace

std::vector<std::string> program_command()
{
	std::vector<std::string> command;
	if (*launcher != '\0')
		command.emplace_back(launcher);
	command.emplace_back(program);
	return command;
}

bool program_is_windows()
{
	return program.ends_with(".exe");
}

Outcome run_program(const std::string &input, Stdout stdout_to, Stdin stdin_from)
{
	File in = temporary_file();
	File out = temporary_file();
	File err = temporary_file();
	// The flush matters because the child reads the descriptor and cannot see bytes still in this
	// process's stdio buffer.
	if (std::fwrite(input.data(), 1, input.size(), in.get()) != input.size() || std::fflush(in.get()) != 0)
		throw std::runtime_error("cannot write the input file");
	std::rewind(in.get());

	int pipe_ends[2] = {-1, -1};
	if (stdout_to == Stdout::pipe_nobody_reads && pipe(pipe_ends) != 0)
		throw std::runtime_error("cannot make a pipe");
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	switch (stdin_from) {
	case Stdin::file:
		posix_spawn_file_actions_adddup2(&actions, fileno(in.get()), STDIN_FILENO);
		break;
	case Stdin::directory:
		posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/", O_RDONLY, 0);
		break;
	case Stdin::closed:
		posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
		break;
	}
	switch (stdout_to) {
	case Stdout::captured:
		posix_spawn_file_actions_adddup2(&actions, fileno(out.get()), STDOUT_FILENO);
		break;
	case Stdout::dev_full:
		posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
		break;
	case Stdout::closed:
		posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
		break;
	case Stdout::pipe_nobody_reads:
		// Closed before the spawn so that the child does not inherit a read end, which would count
		// as a reader and prevent SIGPIPE.
		close(pipe_ends[0]);
		posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
		break;
	}
	posix_spawn_file_actions_adddup2(&actions, fileno(err.get()), STDERR_FILENO);

	std::vector<std::string> command = program_command();
	// One slot more than the words, left null to end the list: a launcher and a program make
	// three. The pointers lead into the strings of `command`, which must stay unchanged until the
	// spawn.
	std::vector<char *> argv(command.size() + 1, nullptr);
	std::transform(command.begin(), command.end(), argv.begin(),
		       [](std::string &word) { return word.data(); });

	// SIGPIPE as a shell gives it, whatever the test runner does with it.
	posix_spawnattr_t attributes;
	posix_spawnattr_init(&attributes);
	sigset_t defaults;
	sigemptyset(&defaults);
	sigaddset(&defaults, SIGPIPE);
	posix_spawnattr_setsigdefault(&attributes, &defaults);
	posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

	pid_t pid;
	int spawned = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	posix_spawnattr_destroy(&attributes);
	// Done before the check below, so a failed spawn does not leak the write end; it is still -1
	// when no pipe was made.
	if (pipe_ends[1] >= 0)
		close(pipe_ends[1]);
	if (spawned != 0)
		throw std::runtime_error("cannot start " + command[0]);

	int status = 0;
	pid_t waited;
	while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR)
		;
	if (waited != pid)
		throw std::runtime_error("cannot wait for " + command[0]);
	// An exit with status 1 gives 1 and 0; an end by SIGPIPE gives -1 and SIGPIPE.
	return {contents(out.get()), contents(err.get()), WIFEXITED(status) ? WEXITSTATUS(status) : -1,
		WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

std::string dialogue::written(const std::string &value)
{
	return lines(value, program_is_windows() ? "\r\n" : "\n");
}
