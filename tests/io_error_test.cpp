// Input that cannot be read and output that cannot be written are failures:
// the dialogue goes on as far as it can, then status 1 and one line on
// standard error, not a silent 0.  The end of input is not a failure.
#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogue.hpp"
#include "program.hpp"
#include "table.hpp"

namespace {

struct Case : table::Row {
	Stdin stdin_from;
	Stdout stdout_to;
	bool shows_dialogue; // else nothing can be written
	const char *err;
	const char *err_on_windows; // nullptr: not a case for the Windows program
};

const Case cases[] = {
	{{"ReadFromDirectory"}, Stdin::directory, Stdout::captured, true,
	 "bin2dec: read error: Is a directory\n", "bin2dec: read error: Invalid argument\r\n"},
	{{"ReadFromClosedInput"}, Stdin::closed, Stdout::captured, true,
	 "bin2dec: read error: Bad file descriptor\n", "bin2dec: read error: Invalid argument\r\n"},
	{{"WriteToFullDevice"}, Stdin::file, Stdout::dev_full, false,
	 "bin2dec: write error: No space left on device\n", nullptr},
	{{"WriteToClosedOutput"}, Stdin::file, Stdout::closed, false,
	 "bin2dec: write error: Bad file descriptor\n", nullptr},
	{{"BothFail"}, Stdin::directory, Stdout::dev_full, false,
	 "bin2dec: read error: Is a directory\n"
	 "bin2dec: write error: No space left on device\n", nullptr},
};

// The cases for the program under test, with what it says on its host.
std::vector<Case> cases_for_this_program()
{
	std::vector<Case> chosen;
	for (Case c : cases) {
		if (program_is_windows()) {
			if (c.err_on_windows == nullptr)
				continue;
			c.err = c.err_on_windows;
		}
		chosen.push_back(c);
	}
	return chosen;
}

class IoError : public testing::TestWithParam<Case> {};

TEST_P(IoError, IsReportedWithStatusOne)
{
	const Case &c = GetParam();
	const Outcome run = run_program("1 0 1 0 1 0 1 0\n", c.stdout_to, c.stdin_from);
	EXPECT_EQ(run.out, c.shows_dialogue ? dialogue::written("0") : "");
	EXPECT_EQ(run.err, c.err);
	EXPECT_EQ(run.exit_status, 1);
}

INSTANTIATE_TEST_SUITE_P(Io, IoError, testing::ValuesIn(cases_for_this_program()), table::RowName());

// Output into a pipe whose reader has gone (`bin2dec | true`) ends the
// program by SIGPIPE, as it ends cat and any filter, with nothing said:
// the pipeline's reader chose to stop.  Windows has no such signal.
TEST(Io, APipeNobodyReadsEndsItAsItEndsAFilter)
{
	if (program_is_windows())
		GTEST_SKIP() << "no SIGPIPE on Windows";
	const Outcome run = run_program("1 0 1 0 1 0 1 0\n", Stdout::pipe_nobody_reads);
	EXPECT_EQ(run.err, "");
	EXPECT_EQ(run.ended_by, SIGPIPE);
}

} // namespace
