#ifndef BIN2DEC_TESTS_PROGRAM_HPP
#define BIN2DEC_TESTS_PROGRAM_HPP

#include <string>
#include <vector>

// The command that starts the program under test: BIN2DEC_PROGRAM, behind
// BIN2DEC_LAUNCHER (wine, for instance) where that is not empty, both
// compiled in (tests/CMakeLists.txt builds a test program for each
// program under test).
std::vector<std::string> program_command();

// True when the program under test is a Windows build.
bool program_is_windows();

enum class Stdin { file, directory, closed };
// A pipe nobody reads: its reader has gone before the program writes.
enum class Stdout { captured, dev_full, closed, pipe_nobody_reads };

struct Outcome {
	std::string out;
	std::string err;
	int exit_status;  // -1 if the program did not exit normally
	int ended_by = 0; // the signal that ended it, if one did
};

// Runs the program to its end with `input` as its whole standard input
// (a file, so neither side can block the other), or with standard input
// that cannot be read.
Outcome run_program(const std::string &input, Stdout stdout_to = Stdout::captured,
		    Stdin stdin_from = Stdin::file);

#endif
