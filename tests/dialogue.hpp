#ifndef BIN2DEC_TESTS_DIALOGUE_HPP
#define BIN2DEC_TESTS_DIALOGUE_HPP

#include <string>

// What the program says, as dialogue.txt spells it (the build hands it
// over as BIN2DEC_DIALOGUE_<name>).
namespace dialogue {

inline constexpr char prompt[] = BIN2DEC_DIALOGUE_PROMPT;
inline constexpr char label[] = BIN2DEC_DIALOGUE_LABEL;
inline constexpr char hint[] = BIN2DEC_DIALOGUE_HINT;

// The three lines of a run that shows `value`, each ended by `line_end`.
inline std::string lines(const std::string &value, const std::string &line_end = "\n")
{
	return prompt + line_end + label + line_end + value + line_end;
}

// Everything the program under test writes to a file or a pipe in a run
// that shows `value`: its three lines, which on Windows end in CR LF.  The
// command processor's pause has its say on the console, not there.
std::string written(const std::string &value);

} // namespace dialogue

#endif
