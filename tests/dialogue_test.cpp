// The whole dialogue through the built program: bytes in on standard
// input, standard output compared byte for byte, nothing on standard
// error, exit status 0, whatever the input.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogue.hpp"
#include "program.hpp"
#include "table.hpp"

namespace {

struct Case : table::Row {
	std::string input;
	const char *value;
};

class Dialogue : public testing::TestWithParam<Case> {};

TEST_P(Dialogue, ShowsTheWeightedSum)
{
	const Case &c = GetParam();
	const Outcome run = run_program(c.input);
	EXPECT_EQ(run.out, dialogue::written(c.value));
	EXPECT_EQ(run.err, "");
	EXPECT_EQ(run.exit_status, 0);
}

// Standard input is read in blocks of this size: a number or a sign may
// be cut in two by the end of a block.
constexpr std::size_t block = 65536;

std::vector<Case> cases()
{
	return {
	// Digits of a binary number, however they are spaced.
	{{"Alternating"}, "1 0 1 0 1 0 1 0\n", "170"},
	{{"AllZeros"}, "0 0 0 0 0 0 0 0\n", "0"},
	{{"AllOnes"}, "1 1 1 1 1 1 1 1\n", "255"},
	{{"OnePerLine"}, "1\n0\n1\n0\n1\n0\n1\n0\n", "170"},
	{{"EveryKindOfWhitespace"}, " \t1\t\t0  \n\n1\r\n0\v1\f0 \t 1\n\n0", "170"},
	{{"CrLfLineEnds"}, "1\r\n0\r\n1\r\n0\r\n1\r\n0\r\n1\r\n0\r\n", "170"},

	// Only the first eight numbers count; what follows is never read.
	{{"NinthNumberIgnored"}, "1 0 1 0 1 0 1 0 1 1 1\n", "170"},
	{{"GarbageAfterEighth"}, "1 0 1 0 1 0 1 0 x\n", "170"},
	{{"OverflowAfterEighth"}, "1 0 1 0 1 0 1 0 2147483648\n", "170"},

	// Any integer is weighted, not only 0 and 1.
	{{"TwoInLastCell"}, "0 0 0 0 0 0 0 2\n", "2"},
	{{"TwoInFirstCell"}, "2 0 0 0 0 0 0 0\n", "256"},
	{{"MinusOneInFirstCell"}, "-1 0 0 0 0 0 0 0\n", "-128"},
	{{"PlusSign"}, "+1 0 0 0 0 0 0 +1\n", "129"},
	{{"LeadingZeros"}, "0001 1\n", "192"},
	{{"ManyLeadingZeros"}, std::string(5000, '0') + "1 1\n", "192"},
	{{"HexIsDecimalZero"}, "0x10 1\n", "0"},

	// A read that takes no digit fails; its cell and all later ones stay 0.
	{{"LetterStopsReading"}, "1 1 x 1 1\n", "192"},
	{{"PointEndsNumber"}, "1.5 1 1\n", "128"},
	{{"LettersAfterDigits"}, "12abc\n", "1536"},
	{{"CommaEndsNumber"}, "1,000 1\n", "128"},
	{{"DoubleSign"}, "--1 1\n", "0"},
	{{"LoneSign"}, "- 1\n", "0"},
	{{"SignsOfBothKinds"}, "+-1 1\n", "0"},
	{{"MinusBetweenDigits"}, "1-1 0 0 0 0 0 0\n", "64"},

	// Fewer than eight numbers: the missing cells stay 0.
	{{"ThreeNumbers"}, "1 1 1", "224"},
	{{"EmptyInput"}, "", "0"},
	{{"OnlyWhitespace"}, " \n\t\n", "0"},

	// A number outside 32 bits fails its read: no clamping to the limit.
	{{"JustAboveInt32Max"}, "2147483648 1 1 1 1 1 1 1\n", "0"},
	{{"JustBelowInt32Min"}, "-2147483649 1 1 1 1 1 1 1\n", "0"},
	{{"AboveInt64Max"}, "1 99999999999999999999 1\n", "128"},

	// The sum wraps modulo 2^32 and is shown as a signed value.
	{{"Int32Limits"}, "2147483647 -2147483648\n", "-128"},
	{{"WrapsToInt32Min"}, "16777216 0 0 0 0 0 0 0\n", "-2147483648"},
	{{"ReachesInt32Max"}, "16777215 1 1 1 1 1 1 1\n", "2147483647"},
	{{"WrapsOnLastAddition"}, "0 0 0 0 0 0 1 2147483647\n", "-2147483647"},

	// A number, a sign or the blanks before a number across two blocks.
	{{"NumberAcrossBlocks"}, std::string(block - 1, ' ') + "10 1 0 1 0 1 0 1\n", "1365"},
	{{"SignAtEndOfBlock"}, std::string(block - 1, ' ') + "-1 1 0 0 0 0 0 0\n", "-64"},
	{{"NumberEndsWithBlock"}, std::string(block - 2, ' ') + "10 1 0 1 0 1 0 1\n", "1365"},
	{{"LongNumberAcrossBlocks"}, std::string(block + 10, '0') + "1 1 1 1 1 1 1 1\n", "255"},
	{{"LetterAfterBlock"}, "1 1 " + std::string(block - 4, ' ') + "x 1\n", "192"},
	// A number of 8 MB of digits (a paste), too large for any cell,
	// whatever memory the library takes to read it.
	{{"NumberOf8Megabytes"}, std::string(std::size_t{8} << 20U, '9') + " 1\n", "0"},
	};
}

INSTANTIATE_TEST_SUITE_P(Input, Dialogue, testing::ValuesIn(cases()), table::RowName());

} // namespace
