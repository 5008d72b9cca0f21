#ifndef BIN2DEC_WAIT_RULES_HPP
#define BIN2DEC_WAIT_RULES_HPP

// The rules of the closing wait at a terminal, apart from the terminal:
// which settings the wait sets, which it gives back, and when the burst of
// bytes that a key or a paste sends is over.  Each is a function of what
// it is given and nothing else, so that a table of cases can show it
// (tests/wait_rules_test.cpp); host_posix.cpp applies them.

#include <cstddef>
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

inline bool carries_the_mark(const Held &held, const termios &now)
{
	return held.taken && now.c_cc[VTIME] == held.one_key.c_cc[VTIME];
}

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
	if (!carries_the_mark(held, now))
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
	bool in_paste() const { return in_paste_; }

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
		if (escape_ != Escape::none || utf8_left_ > 0)
			return bound;
		return last_ms_ + quiet_ms < bound ? last_ms_ + quiet_ms : bound;
	}

private:
	static constexpr unsigned char esc = 0x1b;
	// ESC [ 200 ~ begins a paste; only ESC [ 201 ~ ends it.
	static constexpr std::string_view paste_begins = "200";
	static constexpr std::string_view paste_ends = "\x1b[201~";

	// Where an escape sequence stands: after ESC; in a control sequence
	// (ESC [, its parameters up to a final byte); after ESC O (one final
	// byte); after ESC and intermediate bytes (up to a final byte).
	enum class Escape { none, after_escape, control, single, intermediate };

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
		if (byte == esc) {
			escape_ = Escape::after_escape;
			return;
		}
		switch (escape_) {
		case Escape::none:
			return;
		case Escape::after_escape:
			if (byte == '[') {
				escape_ = Escape::control;
				parameters_ = 0;
				parameters_mark_a_paste_ = true;
			} else if (byte == 'O') {
				escape_ = Escape::single;
			} else if (byte >= 0x20 && byte <= 0x2f) {
				escape_ = Escape::intermediate;
			} else {
				escape_ = Escape::none; // Alt with a key
			}
			return;
		case Escape::control:
			if (byte >= 0x40 && byte <= 0x7e) {
				escape_ = Escape::none;
				in_paste_ = byte == '~' && parameters_mark_a_paste_ && parameters_ == paste_begins.size();
			} else if (byte >= 0x20 && byte <= 0x3f) {
				parameters_mark_a_paste_ = parameters_mark_a_paste_ && parameters_ < paste_begins.size() &&
							   byte == static_cast<unsigned char>(paste_begins[parameters_]);
				++parameters_;
			} else {
				escape_ = Escape::none;
			}
			return;
		case Escape::single:
			escape_ = Escape::none;
			return;
		case Escape::intermediate:
			if (byte < 0x20 || byte > 0x2f)
				escape_ = Escape::none;
			return;
		}
	}

	long bound_from_ms_ = -1;
	long last_ms_ = -1;
	Escape escape_ = Escape::none;
	std::size_t parameters_ = 0;          // bytes of the control sequence so far
	bool parameters_mark_a_paste_ = false; // and they are those of a paste's mark
	bool in_paste_ = false;
	std::size_t paste_matched_ = 0; // bytes of the end mark seen so far
	int utf8_left_ = 0;             // bytes of a UTF-8 sequence still to come
};

// When the result went into a pipe (`bin2dec | cat`), whatever reads it
// is given this long to show it before the hint goes to the terminal.
inline constexpr int pipe_drain_bound_ms = 500;

} // namespace wait_rules

#endif
