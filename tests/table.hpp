#ifndef BIN2DEC_TESTS_TABLE_HPP
#define BIN2DEC_TESTS_TABLE_HPP

#include <ostream>
#include <string>

#include <gtest/gtest.h>

// A row of a parameterised test table.  Its name names the test, and is
// what GoogleTest prints of the row.
namespace table {

struct Row {
	const char *name;
};

inline std::ostream &operator<<(std::ostream &os, const Row &row)
{
	return os << row.name;
}

// For INSTANTIATE_TEST_SUITE_P: each test is named after its row.
struct RowName {
	template <typename R>
	std::string operator()(const testing::TestParamInfo<R> &info) const
	{
		return info.param.name;
	}
};

} // namespace table

#endif
