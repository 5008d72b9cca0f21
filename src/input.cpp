// Standard input, read through a buffer of the program's own, the same on
// every host: only the read itself is the host's.
#include "input.hpp"

#include <cerrno>

#include "host.hpp"

namespace {

// One read takes whatever has arrived, up to a buffer's worth: a line from
// a terminal, a large block from a file or a pipe, so that long runs of
// blanks or digits cost a read per 64 KiB and not per character.  A
// failed read is remembered, and told apart from the end of input.  The
// web build names Input among the classes whose functions may wait on the
// page (cmake/hosts/web.cmake): a new name goes there too.
class Input : public std::streambuf {
public:
	int error() const { return error_; }

protected:
	int_type underflow() override
	{
		if (error_ != 0)
			return traits_type::eof();
		long got;
		while ((got = host_read(buffer_, sizeof buffer_)) < 0 && errno == EINTR)
			;
		if (got <= 0) {
			if (got < 0)
				error_ = errno != 0 ? errno : EIO;
			return traits_type::eof();
		}
		setg(buffer_, buffer_, buffer_ + got);
		return traits_type::to_int_type(*gptr());
	}

private:
	// Filled by a read before any of it is used; clearing it first would
	// cost every run 64 KiB of memory written for nothing.
	// cppcheck-suppress uninitMemberVarPrivate
	char buffer_[65536];
	int error_ = 0;
};

// Made on first use, not before main: building a stream buffer may throw.
Input &input()
{
	static Input buffer;
	return buffer;
}

} // namespace

std::streambuf *standard_input()
{
	return &input();
}

int standard_input_error()
{
	return input().error();
}
