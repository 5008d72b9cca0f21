#ifndef BIN2DEC_TESTS_PROGRAM_HPP
#define BIN2DEC_TESTS_PROGRAM_HPP

#include <string>
#include <vector>

// The command that starts the program under test: BIN2DEC_PROGRAM, behind
// BIN2DEC_LAUNCHER (wine, for instance) where that is not empty.  The
// environment's BIN2DEC_TESTED_PROGRAM and BIN2DEC_TESTED_LAUNCHER, where
// set, name others in their place: the same platform's program as a
// release's artifact holds it, or as its installer installed it.
std::vector<std::string> program_command();

// True when the program under test is a Windows build.
bool program_is_windows();

enum class Stdin { file, directory, closed };
enum class Stdout { captured, dev_full, closed };

struct Outcome {
	std::string out;
	std::string err;
	int exit_status; // -1 if the program did not exit normally
};

// Runs the program to its end with `input` as its whole standard input
// (a file, so neither side can block the other), or with standard input
// that cannot be read.
Outcome run_program(const std::string &input, Stdout stdout_to = Stdout::captured,
		    Stdin stdin_from = Stdin::file);

#endif
