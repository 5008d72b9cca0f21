// The web host: the program compiled to WebAssembly, run by a page
// (web/page.js) or by node (tests/node_host.js).  Whoever runs it gives it
// two functions that return promises: Module.readInput(size), the next
// bytes typed (at most size; none at the end of input), and
// Module.waitForKey(hint), which shows the hint and waits for one key, or
// returns at once where there is no one to press it.  The program waits on
// them without blocking the page: Asyncify unwinds its stack while the
// promise is pending and rewinds it when it settles.
#include <emscripten.h>

#include "host.hpp"

namespace {

EM_ASYNC_JS(int, read_input, (char *buffer, int size), {
	const bytes = await Module.readInput(size);
	HEAPU8.set(bytes, buffer);
	return bytes.length;
});

EM_ASYNC_JS(void, wait_for_key, (const char *text), {
	await Module.waitForKey(UTF8ToString(text));
});

} // namespace

// Hands over what has been typed as soon as it is handed to the program: a
// line at a time from a page, whatever is there from node's standard
// input.  In a page nothing can fail to be read.
long host_read(char *buffer, std::size_t size)
{
	return read_input(buffer, static_cast<int>(size));
}

void host_pause()
{
	wait_for_key(pause_hint);
}
