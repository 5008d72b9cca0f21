#ifndef BIN2DEC_WAIT_RULES_HPP
#define BIN2DEC_WAIT_RULES_HPP

// The rules of the closing wait at a terminal, apart from the terminal:
// which settings the wait sets, which it gives back, when it shows the
// hint again, which terminals it asks to mark pastes, what it does on each
// event, when the burst of bytes that a key or a paste sends is over, and
// what the system says of a process's terminal.  Each is a function of
// what it is given and nothing else, so that a table of cases can show it
// (tests/wait_rules_test.cpp); host_posix.cpp applies them.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <termios.h>

namespace wait_rules {

inline bool same_settings(const termios &a, const termios &b)
{
	return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
	       a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// One key, not one line; not echoed; Ctrl-C, Ctrl-Z, Ctrl-S and Ctrl-Q
// are keys like any other.  The one-key mode also carries a mark: a VTIME
// unlike the one given back.  VTIME counts only between the bytes of a
// read that wants more than VMIN (1), and the wait reads only once it is
// told there is something to read, so the mark changes nothing; but no
// shell puts it back, and `stty sane` clears it, so that after a SIGSTOP
// the wait can tell its own mode, however changed since, from settings
// put back whole.
inline constexpr tcflag_t one_key_clears_local = ICANON | ECHO | ISIG | IEXTEN;
inline constexpr tcflag_t one_key_clears_input = IXON;
inline constexpr cc_t one_key_mark = 1;

inline termios one_key_from(const termios &usual)
{
	termios wait = usual;
	wait.c_lflag &= ~one_key_clears_local;
	wait.c_iflag &= ~one_key_clears_input;
	wait.c_cc[VMIN] = 1;
	wait.c_cc[VTIME] = usual.c_cc[VTIME] != one_key_mark ? one_key_mark : one_key_mark + 1;
	return wait;
}

// What the wait holds of a terminal: the one-key mode it set, over the
// settings it is to give back, while `taken`.
struct Held {
	termios saved{};
	termios one_key{};
	bool taken = false;
};

// The settings to give back, from those in force NOW.  A terminal the wait
// does not hold (it gave it back before a stop) is as the shell or the
// user left it since, and so is one that no longer carries the wait's
// mark (the shell put its own settings back, as bash does, or the user
// typed `stty sane`): all of it is kept.  Otherwise the wait's own
// one-key mode is still there under whatever was changed on top of it (a
// SIGSTOP that nothing cleaned up after, then `stty echo icanon isig
// iexten` or `stty intr ^X`, or a shell such as fish that puts back what
// it saved for the job): each flag the wait clears comes from the
// settings taken before, unless the user turned it back on, VMIN and
// VTIME come from them too, and the rest is as it is now.
inline termios settings_to_give_back(const Held &held, const termios &now)
{
	if (!held.taken || now.c_cc[VTIME] != held.one_key.c_cc[VTIME])
		return now;
	const termios &before = held.saved;
	termios kept = now;
	kept.c_lflag = (now.c_lflag & ~one_key_clears_local) | ((before.c_lflag | now.c_lflag) & one_key_clears_local);
	kept.c_iflag = (now.c_iflag & ~one_key_clears_input) | ((before.c_iflag | now.c_iflag) & one_key_clears_input);
	kept.c_cc[VMIN] = before.c_cc[VMIN];
	kept.c_cc[VTIME] = before.c_cc[VTIME];
	return kept;
}

// From the background a program does not touch the terminal: it is the
// shell's.  On its way out, though, nobody else will mend what the
// program set, and whoever started it may be gone (killed, or hung up)
// with the shell behind it none the wiser: the settings are given back
// then, if the terminal is still exactly in the wait's own mode, which
// nobody has set since.
inline bool gives_back_from_the_background(const Held &held, const termios &now)
{
	return held.taken && same_settings(now, held.one_key);
}

// SIGSTOP cannot be caught, so a program continued after it cannot tell
// that it was stopped, unless the terminal was changed meanwhile.  No
// person can stop a program and bring it back within a second, so a
// continue that comes sooner after the hint, with the terminal untouched,
// did not let anything else write to the screen: the hint is not shown
// again, however many such continues come.  A terminal the wait gave
// back (before its own stop) is taken again, and the hint shown, always.
inline constexpr long hint_again_after_ms = 1000;

inline bool shows_the_hint_again(const Held &held, const termios &now, long since_hint_ms)
{
	return !held.taken || !same_settings(now, held.one_key) || since_hint_ms >= hint_again_after_ms;
}

// A terminal is asked to mark pastes unless its name (TERM) says it
// cannot take such requests (a dumb terminal, or none named, as in an
// editor's shell window), where the request would show as text.
inline bool takes_requests(const char *term)
{
	return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

// What can happen during the wait: the keyboard has something to read;
// the time the wait waited for is up; a signal came that stops, ends or
// continues the program, or one that leaves it alone (or a signal woke
// the wait, which takes it next); the program is not in the foreground;
// whoever started it is gone; the keyboard cannot be waited on.
enum class Event { input, time_up, stop, end, cont, harmless, background, starter_gone, failed };

// What the wait does then: reads the keyboard; waits on; stops, as it
// was told or as a reader in the background is; ends by the signal; comes
// back from a stop (a continue); keeps a stop or an end until after the
// burst; is over.
enum class Step { read, wait_on, stop, stop_as_a_reader, end, come_back, after_the_burst, over };

// What each event does before the key and in the key's burst.  Before the
// key, the time that is up is the one after which the wait looks again
// whether it still has its terminal; in the burst, its end.  Once the key
// has come, a stop or an end waits for the end of the burst, so that the
// rest of a paste is taken and flushed, not left for the shell to run.
// Once the starter is gone, nobody waits for the program, and the shell
// behind it takes the terminal back: the wait ends.
inline Step on_event(bool in_burst, Event event)
{
	constexpr Step before_the_key[] = {Step::read, Step::wait_on, Step::stop, Step::end, Step::come_back,
					    Step::wait_on, Step::stop_as_a_reader, Step::over, Step::over};
	constexpr Step in_the_burst[] = {Step::read, Step::over, Step::after_the_burst, Step::after_the_burst,
					  Step::come_back, Step::wait_on, Step::over, Step::over, Step::over};
	return (in_burst ? in_the_burst : before_the_key)[static_cast<int>(event)];
}

// A key's burst: the bytes that come with it, as one key or one paste.
// After the first byte, the wait goes on reading until the burst is over:
// - once the input has been quiet for quiet_ms, or at the latest
//   burst_bound_ms after the first byte (a key held down), so that the
//   rest of a key's escape sequence or of a paste is not left for the
//   shell;
// - an escape sequence that has begun and not ended (an arrow sends ESC
//   [ A, and a slow line may space them out) is waited for up to that
//   bound, however quiet the input, and so is a key of several UTF-8
//   bytes (é sends C3 A9);
// - a paste that the terminal marks (bracketed paste: ESC [ 200 ~ before
//   it, ESC [ 201 ~ after) is taken whole, however slowly and unevenly
//   it comes, as long as no more than paste_stall_ms pass between two of
//   its bytes (where the end was lost); the bound starts again at its end.
inline constexpr long quiet_ms = 100;
inline constexpr long burst_bound_ms = 500;
inline constexpr long paste_stall_ms = 5000;

class Burst {
public:
	bool began() const { return last_ms_ >= 0; }

	// BYTES came at NOW_MS.
	void take(const char *bytes, std::size_t count, long now_ms)
	{
		if (!began())
			bound_from_ms_ = now_ms;
		last_ms_ = now_ms;
		for (std::size_t i = 0; i < count; ++i)
			take(static_cast<unsigned char>(bytes[i]), now_ms);
	}

	// When the burst is over, unless more comes first; -1 before it began.
	long ends_ms() const
	{
		if (!began())
			return -1;
		if (in_paste_)
			return last_ms_ + paste_stall_ms;
		const long bound = bound_from_ms_ + burst_bound_ms;
		if (escape_length_ > 0 || utf8_left_ > 0)
			return bound;
		return last_ms_ + quiet_ms < bound ? last_ms_ + quiet_ms : bound;
	}

private:
	static constexpr unsigned char esc = 0x1b;
	// Only ESC [ 201 ~ ends a paste.
	static constexpr std::string_view paste_begins = "\x1b[200~";
	static constexpr std::string_view paste_ends = "\x1b[201~";

	void take(unsigned char byte, long now_ms)
	{
		if (in_paste_) {
			// Only its end mark ends a paste, whatever it holds.
			paste_matched_ = byte == static_cast<unsigned char>(paste_ends[paste_matched_]) ? paste_matched_ + 1
					 : byte == esc						       ? 1
													       : 0;
			if (paste_matched_ == paste_ends.size()) {
				in_paste_ = false;
				paste_matched_ = 0;
				bound_from_ms_ = now_ms;
			}
			return;
		}
		// A UTF-8 sequence: its first byte says how many follow.
		utf8_left_ = byte >= 0xc2 && byte <= 0xdf   ? 1
			     : byte >= 0xe0 && byte <= 0xef ? 2
			     : byte >= 0xf0 && byte <= 0xf4 ? 3
			     : (byte & 0xc0U) == 0x80 && utf8_left_ > 0 ? utf8_left_ - 1
									  : 0;
		if (byte == esc)
			escape_length_ = 0;
		else if (escape_length_ == 0)
			return;
		if (escape_length_ < sizeof escape_)
			escape_[escape_length_] = static_cast<char>(byte);
		++escape_length_;
		if (escape_ended(byte)) {
			in_paste_ = std::string_view(escape_, escape_length_ < sizeof escape_ ? escape_length_ : sizeof escape_) ==
				    paste_begins;
			escape_length_ = 0;
		}
	}

	// Whether the escape sequence so far ends with LAST: ESC [ and its
	// parameters end at a final byte (an arrow sends ESC [ A, F5 ESC [ 1 5
	// ~); ESC O at the byte after it (F1 sends ESC O P); ESC and any
	// intermediate bytes at a final byte (Alt with a key sends ESC and it).
	bool escape_ended(unsigned char last) const
	{
		if (escape_length_ < 2)
			return false;
		if (escape_[1] == '[')
			return escape_length_ > 2 && (last < 0x20 || last > 0x3f);
		return escape_[1] == 'O' ? escape_length_ > 2 : last < 0x20 || last > 0x2f;
	}

	long bound_from_ms_ = -1;
	long last_ms_ = -1;
	char escape_[8] = {};           // the first bytes of an escape sequence not yet ended
	std::size_t escape_length_ = 0; // and how many it has, 0 for none
	bool in_paste_ = false;
	std::size_t paste_matched_ = 0; // bytes of the end mark seen so far
	int utf8_left_ = 0;             // bytes of a UTF-8 sequence still to come
};

// What the system says of a process's terminal, in a line of
// /proc/PID/stat (Linux): its process group, its controlling terminal's
// device number (0 for none), and that terminal's foreground group.  The
// line is `pid (name) state ppid pgrp session tty_nr tpgid ...`, and the
// name may hold anything, so the fields are counted from its last
// parenthesis.  The kernel writes a device number as major in bits 8-19,
// minor in bits 0-7 and 20-31.
struct ProcessTerminal {
	long group = 0;
	unsigned long major_number = 0;
	unsigned long minor_number = 0;
	long foreground = 0;
};

inline bool process_terminal_from(const char *line, ProcessTerminal &found)
{
	const char *field = std::strrchr(line, ')');
	if (field == nullptr || std::strlen(field) < 4)
		return false;
	field += 3; // past the state
	long fields[5] = {}; // ppid pgrp session tty_nr tpgid
	for (long &number : fields) {
		char *end = nullptr;
		number = std::strtol(field, &end, 10);
		if (end == field)
			return false;
		field = end;
	}
	const auto device = static_cast<unsigned long>(fields[3]);
	found = {fields[1], (device >> 8U) & 0xfffU, (device & 0xffU) | ((device >> 12U) & 0xfff00U), fields[4]};
	return true;
}

// When the result went into a pipe (`bin2dec | cat`), whatever reads it
// is given this long to show it before the hint goes to the terminal.
inline constexpr int pipe_drain_bound_ms = 500;

} // namespace wait_rules

#endif
