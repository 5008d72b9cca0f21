// The web host: the program compiled to WebAssembly, run by a page's
// terminal (web/page.js) or by node (tests/node_host.js).  Whoever runs it
// gives it two functions that return promises: Module.readInput(size), the
// next bytes typed (at most size; none at the end of input), and
// Module.waitForKey(hint), which shows the hint and waits for one key, or
// returns at once where there is no one to press it.  The program waits on
// them without blocking the page: Asyncify unwinds its stack while the
// promise is pending and rewinds it when it settles.
#include <emscripten.h>

#include <streambuf>

#include "host.hpp"

namespace {

const char hint[] = "Appuyez sur une touche pour continuer...";

EM_ASYNC_JS(int, read_input, (char *buffer, int size), {
	const bytes = await Module.readInput(size);
	HEAPU8.set(bytes, buffer);
	return bytes.length;
});

EM_ASYNC_JS(void, wait_for_key, (const char *text), {
	await Module.waitForKey(UTF8ToString(text));
});

// Hands over what has been typed as soon as it is handed to the program: a
// line at a time from the page, whatever is there from node's standard
// input.  In a page nothing can fail to be read.
class Input : public std::streambuf {
protected:
	int_type underflow() override
	{
		const int got = read_input(buffer_, sizeof buffer_);
		if (got <= 0)
			return traits_type::eof();
		setg(buffer_, buffer_, buffer_ + got);
		return traits_type::to_int_type(*gptr());
	}

private:
	// cppcheck-suppress uninitMemberVarPrivate ; filled before use
	char buffer_[65536];
};

} // namespace

std::streambuf *host_stdin()
{
	static Input standard_input;
	return &standard_input;
}

int host_stdin_error()
{
	return 0;
}

void host_pause()
{
	wait_for_key(hint);
}
