// Output that cannot be written is a failure: status 1 and one line on
// standard error, not a silent 0.
#include <gtest/gtest.h>

#include "program.hpp"

TEST(WriteError, FullDeviceIsReported)
{
	const Outcome run = run_program("1 0 1 0 1 0 1 0\n", Stdout::dev_full);
	EXPECT_EQ(run.err, "bin2dec: write error: No space left on device\n");
	EXPECT_EQ(run.exit_status, 1);
}

TEST(WriteError, ClosedStandardOutputIsReported)
{
	const Outcome run = run_program("1 0 1 0 1 0 1 0\n", Stdout::closed);
	EXPECT_EQ(run.err, "bin2dec: write error: Bad file descriptor\n");
	EXPECT_EQ(run.exit_status, 1);
}
