// Input that cannot be read and output that cannot be written are failures:
// the dialogue goes on as far as it can, then status 1 and one line on
// standard error, not a silent 0.  The end of input is not a failure.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "program.hpp"

namespace {

struct Case {
	const char *name;
	Stdin stdin_from;
	Stdout stdout_to;
	const char *out;
	const char *err;
};

void PrintTo(const Case &c, std::ostream *os)
{
	*os << c.name;
}

const char dialogue_of_nothing[] =
	"enter les nombres binaires un a un en partant de la gauche(0<nombre<1)\n"
	"le nombre decimal vaut:\n"
	"0\n";

const Case cases[] = {
	{"ReadFromDirectory", Stdin::directory, Stdout::captured, dialogue_of_nothing,
	 "bin2dec: read error: Is a directory\n"},
	{"ReadFromClosedInput", Stdin::closed, Stdout::captured, dialogue_of_nothing,
	 "bin2dec: read error: Bad file descriptor\n"},
	{"WriteToFullDevice", Stdin::file, Stdout::dev_full, "",
	 "bin2dec: write error: No space left on device\n"},
	{"WriteToClosedOutput", Stdin::file, Stdout::closed, "",
	 "bin2dec: write error: Bad file descriptor\n"},
	{"BothFail", Stdin::directory, Stdout::dev_full, "",
	 "bin2dec: read error: Is a directory\n"
	 "bin2dec: write error: No space left on device\n"},
};

class IoError : public testing::TestWithParam<Case> {};

TEST_P(IoError, IsReportedWithStatusOne)
{
	const Case &c = GetParam();
	const Outcome run = run_program("1 0 1 0 1 0 1 0\n", c.stdout_to, c.stdin_from);
	EXPECT_EQ(run.out, c.out);
	EXPECT_EQ(run.err, c.err);
	EXPECT_EQ(run.exit_status, 1);
}

INSTANTIATE_TEST_SUITE_P(Io, IoError, testing::ValuesIn(cases),
			 [](const testing::TestParamInfo<Case> &info) { return info.param.name; });

} // namespace
