// The program as the web build compiles it: bin2dec.cpp itself, unchanged,
// and one function more, through which the page (web/page.js) finds the
// program's cells in the module's memory, to show them as the program
// reads them.
#include "bin2dec.cpp"

#include <emscripten.h>

// Where bit7 ... bit0 and then nombre are: nine addresses of 32-bit
// integers.
extern "C" EMSCRIPTEN_KEEPALIVE const std::int32_t *const *bin2dec_cells()
{
	static const std::int32_t *const cells[] = {&bit7, &bit6, &bit5, &bit4, &bit3, &bit2, &bit1, &bit0, &nombre};
	return cells;
}
