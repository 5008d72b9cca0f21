// The closing wait's rules (src/wait_rules.hpp) as tables of cases, with
// no terminal and no clock: the settings the wait sets, those it gives
// back after what was changed meanwhile, when it shows the hint again,
// which terminals it asks to mark pastes, what it does on each event, when
// a key's burst is over, and what it reads of a process's terminal.
#include <string>
#include <vector>

#include <termios.h>

#include <gtest/gtest.h>

#include "table.hpp"
#include "wait_rules.hpp"

namespace {

using wait_rules::Burst;
using wait_rules::Event;
using wait_rules::Held;
using wait_rules::Step;

// A terminal as a shell leaves it for a command: a line at a time, echoed,
// Ctrl-C and Ctrl-Z as signals, Ctrl-S and Ctrl-Q as flow control.
termios usual(cc_t vtime = 0)
{
	termios settings{};
	settings.c_iflag = ICRNL | IXON;
	settings.c_oflag = OPOST | ONLCR;
	settings.c_cflag = CS8 | CREAD;
	settings.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN;
	settings.c_cc[VINTR] = 003;
	settings.c_cc[VMIN] = 1;
	settings.c_cc[VTIME] = vtime;
	return settings;
}

// What the wait holds once it has taken a terminal set as BEFORE.
Held taken_from(const termios &before)
{
	return {before, wait_rules::one_key_from(before), true};
}

// Settings are the same when every flag and every control character is;
// the rest (the line discipline, the speeds kept apart from the flags)
// is not the wait's.
enum class Field { none, input, output, control, local, interrupt_key, vtime, line_discipline };

struct Compared : table::Row {
	Field changed;
	bool same;
};

class SameSettings : public testing::TestWithParam<Compared> {};

TEST_P(SameSettings, ComparesEveryFlagAndControlCharacter)
{
	const Compared &row = GetParam();
	const termios before = usual();
	termios now = before;
	switch (row.changed) {
	case Field::none:
		break;
	case Field::input:
		now.c_iflag &= ~static_cast<tcflag_t>(IXON);
		break;
	case Field::output:
		now.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
		break;
	case Field::control:
		now.c_cflag |= PARENB;
		break;
	case Field::local:
		now.c_lflag &= ~static_cast<tcflag_t>(ECHO);
		break;
	case Field::interrupt_key:
		now.c_cc[VINTR] = 030;
		break;
	case Field::vtime:
		now.c_cc[VTIME] = 1;
		break;
	case Field::line_discipline:
		now.c_line = 1;
		break;
	}
	EXPECT_EQ(wait_rules::same_settings(before, now), row.same);
	EXPECT_EQ(wait_rules::same_settings(now, before), row.same);
}

const Compared compared[] = {
	{{"Identical"}, Field::none, true},
	{{"InputFlag"}, Field::input, false},
	{{"OutputFlag"}, Field::output, false},
	{{"ControlFlag"}, Field::control, false},
	{{"LocalFlag"}, Field::local, false},
	{{"InterruptKey"}, Field::interrupt_key, false},
	{{"TheMark"}, Field::vtime, false},
	{{"LineDiscipline"}, Field::line_discipline, true},
};

INSTANTIATE_TEST_SUITE_P(WaitRules, SameSettings, testing::ValuesIn(compared), table::RowName());

struct OneKey : table::Row {
	cc_t vtime;      // the terminal's, before the wait
	cc_t mark;       // the one-key mode's
};

class OneKeyMode : public testing::TestWithParam<OneKey> {};

// One key, unechoed, every control key a key, and a VTIME unlike the
// terminal's; nothing else changed.
TEST_P(OneKeyMode, ClearsTheLineRulesAndCarriesAMark)
{
	const termios before = usual(GetParam().vtime);
	const termios one_key = wait_rules::one_key_from(before);
	EXPECT_EQ(one_key.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0U);
	EXPECT_EQ(one_key.c_iflag & IXON, 0U);
	EXPECT_EQ(one_key.c_lflag | ICANON | ECHO | ISIG | IEXTEN, before.c_lflag);
	EXPECT_EQ(one_key.c_iflag | IXON, before.c_iflag);
	EXPECT_EQ(one_key.c_cc[VMIN], 1);
	EXPECT_EQ(one_key.c_cc[VTIME], GetParam().mark);
	EXPECT_EQ(one_key.c_cc[VINTR], before.c_cc[VINTR]);
}

const OneKey one_keys[] = {{{"Time0"}, 0, 1}, {{"Time1"}, 1, 2}, {{"Time2"}, 2, 1}};

INSTANTIATE_TEST_SUITE_P(WaitRules, OneKeyMode, testing::ValuesIn(one_keys), table::RowName());

// The settings found when the wait takes the terminal again or lets it
// go, after what was done meanwhile, and those it gives back.
enum class Meanwhile {
	nothing,                 // SIGSTOP, and nothing put back (dash)
	shell_puts_its_own_back, // bash
	stty_sane,               // clears VTIME, the mark
	stty_minus_ixon,         // settings put back whole, with a change
	stty_echo,               // on top of the wait's own mode
	stty_every_local_flag,   // echo icanon isig iexten, on top of it
	stty_intr,               // intr ^X, on top of it
};

struct GiveBack : table::Row {
	cc_t vtime; // the terminal's, before the wait
	Meanwhile meanwhile;
	bool taken; // the wait still holds the terminal
};

termios found(const GiveBack &row, const Held &held)
{
	const termios before = held.saved;
	termios now = held.one_key;
	switch (row.meanwhile) {
	case Meanwhile::nothing:
		break;
	case Meanwhile::shell_puts_its_own_back:
		now = before;
		break;
	case Meanwhile::stty_sane:
		now = usual();
		break;
	case Meanwhile::stty_minus_ixon:
		now = before;
		now.c_iflag &= ~static_cast<tcflag_t>(IXON);
		break;
	case Meanwhile::stty_echo:
		now.c_lflag |= ECHO;
		break;
	case Meanwhile::stty_every_local_flag:
		now.c_lflag |= ECHO | ICANON | ISIG | IEXTEN;
		break;
	case Meanwhile::stty_intr:
		now.c_cc[VINTR] = 030;
		break;
	}
	return now;
}

// What the wait is to give back: the settings found where they no longer
// carry its mark or it no longer holds the terminal; otherwise those it
// took first, with whatever was changed on top of its own mode.
termios expected(const GiveBack &row, const Held &held, const termios &now)
{
	if (!row.taken)
		return now;
	termios back = held.saved;
	switch (row.meanwhile) {
	case Meanwhile::nothing:
	case Meanwhile::stty_echo:
	case Meanwhile::stty_every_local_flag:
		break;
	case Meanwhile::shell_puts_its_own_back:
	case Meanwhile::stty_sane:
	case Meanwhile::stty_minus_ixon:
		back = now;
		break;
	case Meanwhile::stty_intr:
		back.c_cc[VINTR] = 030;
		break;
	}
	return back;
}

class SettingsToGiveBack : public testing::TestWithParam<GiveBack> {};

TEST_P(SettingsToGiveBack, KeepWhatWasChangedAndNeverTheOneKeyMode)
{
	const GiveBack &row = GetParam();
	Held held = taken_from(usual(row.vtime));
	held.taken = row.taken;
	const termios now = found(row, held);
	const termios back = wait_rules::settings_to_give_back(held, now);
	EXPECT_TRUE(wait_rules::same_settings(back, expected(row, held, now)));
	EXPECT_FALSE(wait_rules::same_settings(back, held.one_key));
}

const GiveBack give_backs[] = {
	{{"Nothing"}, 0, Meanwhile::nothing, true},
	{{"ShellPutsItsOwnBack"}, 0, Meanwhile::shell_puts_its_own_back, true},
	{{"SttySane"}, 0, Meanwhile::stty_sane, true},
	{{"SttyMinusIxon"}, 0, Meanwhile::stty_minus_ixon, true},
	{{"SttyMinusIxon_AfterSttyTime1"}, 1, Meanwhile::stty_minus_ixon, true},
	{{"SttyMinusIxon_AfterSttyTime2"}, 2, Meanwhile::stty_minus_ixon, true},
	{{"SttyEcho"}, 0, Meanwhile::stty_echo, true},
	{{"SttyEchoIcanonIsigIexten"}, 0, Meanwhile::stty_every_local_flag, true},
	{{"SttyIntr"}, 0, Meanwhile::stty_intr, true},
	{{"SttyIntr_AfterSttyTime1"}, 1, Meanwhile::stty_intr, true},
	{{"SttyMinusIxon_NotHeld"}, 0, Meanwhile::stty_minus_ixon, false},
};

INSTANTIATE_TEST_SUITE_P(WaitRules, SettingsToGiveBack, testing::ValuesIn(give_backs), table::RowName());

// From the background, the wait gives the settings back on its way out
// only where the terminal is still exactly in its own mode.
struct Background : table::Row {
	Meanwhile meanwhile;
	bool taken;
	bool gives_back;
};

class FromTheBackground : public testing::TestWithParam<Background> {};

TEST_P(FromTheBackground, GivesBackOnlyTheWaitsOwnMode)
{
	const Background &row = GetParam();
	Held held = taken_from(usual());
	held.taken = row.taken;
	const termios now = found({{""}, 0, row.meanwhile, row.taken}, held);
	EXPECT_EQ(wait_rules::gives_back_from_the_background(held, now), row.gives_back);
}

const Background backgrounds[] = {
	{{"TheWaitsOwnMode"}, Meanwhile::nothing, true, true},
	{{"ShellsOwn"}, Meanwhile::shell_puts_its_own_back, true, false},
	{{"ChangedOnTopOfTheWaitsOwn"}, Meanwhile::stty_echo, true, false},
	{{"NotHeld"}, Meanwhile::nothing, false, false},
};

INSTANTIATE_TEST_SUITE_P(WaitRules, FromTheBackground, testing::ValuesIn(backgrounds), table::RowName());

// After a continue before the key, the hint is shown again but for a
// continue within a second of it, with the terminal still exactly in the
// wait's own mode.
struct Continued : table::Row {
	bool taken;          // the wait still holds the terminal
	Meanwhile meanwhile; // what was done to it since
	long since_hint_ms;
	bool hint_again;
};

class HintAgain : public testing::TestWithParam<Continued> {};

TEST_P(HintAgain, UnlessNoPersonCanHaveStoppedTheProgram)
{
	const Continued &row = GetParam();
	Held held = taken_from(usual());
	held.taken = row.taken;
	const termios now = found({{""}, 0, row.meanwhile, row.taken}, held);
	EXPECT_EQ(wait_rules::shows_the_hint_again(held, now, row.since_hint_ms), row.hint_again);
}

const Continued continues[] = {
	{{"WithinASecond"}, true, Meanwhile::nothing, 999, false},
	{{"AtOnce"}, true, Meanwhile::nothing, 0, false},
	{{"ASecondAfter"}, true, Meanwhile::nothing, 1000, true},
	{{"WithinASecondAfterSttyEcho"}, true, Meanwhile::stty_echo, 10, true},
	{{"WithinASecondAfterSttySane"}, true, Meanwhile::stty_sane, 10, true},
	{{"WithinASecondOfAStopItTookItself"}, false, Meanwhile::shell_puts_its_own_back, 10, true},
};

INSTANTIATE_TEST_SUITE_P(WaitRules, HintAgain, testing::ValuesIn(continues), table::RowName());

// Which terminals are asked to mark pastes, by their name (TERM).
struct Named : table::Row {
	const char *term; // nullptr: unset
	bool asked;
};

class TerminalNames : public testing::TestWithParam<Named> {};

TEST_P(TerminalNames, AllButADumbOneAreAskedToMarkPastes)
{
	const Named &row = GetParam();
	EXPECT_EQ(wait_rules::takes_requests(row.term), row.asked);
}

const Named names[] = {
	{{"Xterm"}, "xterm-256color", true}, {{"LinuxConsole"}, "linux", true}, {{"Screen"}, "screen", true},
	{{"Dumb"}, "dumb", false},           {{"Empty"}, "", false},            {{"Unset"}, nullptr, false},
};

INSTANTIATE_TEST_SUITE_P(WaitRules, TerminalNames, testing::ValuesIn(names), table::RowName());

// What each event does before the key and in its burst, row by row.
struct Happening : table::Row {
	bool in_burst;
	Event event;
	Step step;
};

class OnEvent : public testing::TestWithParam<Happening> {};

TEST_P(OnEvent, DoesWhatTheStateSays)
{
	const Happening &row = GetParam();
	EXPECT_EQ(wait_rules::on_event(row.in_burst, row.event), row.step);
}

const Happening happenings[] = {
	{{"BeforeTheKey_Input"}, false, Event::input, Step::read},
	{{"BeforeTheKey_TimeToLookAgain"}, false, Event::time_up, Step::wait_on},
	{{"BeforeTheKey_Stop"}, false, Event::stop, Step::stop},
	{{"BeforeTheKey_End"}, false, Event::end, Step::end},
	{{"BeforeTheKey_Continue"}, false, Event::cont, Step::come_back},
	{{"BeforeTheKey_Harmless"}, false, Event::harmless, Step::wait_on},
	{{"BeforeTheKey_Background"}, false, Event::background, Step::stop_as_a_reader},
	{{"BeforeTheKey_StarterGone"}, false, Event::starter_gone, Step::over},
	{{"BeforeTheKey_Failed"}, false, Event::failed, Step::over},
	{{"InTheBurst_Input"}, true, Event::input, Step::read},
	{{"InTheBurst_ItsEnd"}, true, Event::time_up, Step::over},
	{{"InTheBurst_Stop"}, true, Event::stop, Step::after_the_burst},
	{{"InTheBurst_End"}, true, Event::end, Step::after_the_burst},
	{{"InTheBurst_Continue"}, true, Event::cont, Step::come_back},
	{{"InTheBurst_Harmless"}, true, Event::harmless, Step::wait_on},
	{{"InTheBurst_Background"}, true, Event::background, Step::over},
	{{"InTheBurst_StarterGone"}, true, Event::starter_gone, Step::over},
	{{"InTheBurst_Failed"}, true, Event::failed, Step::over},
};

INSTANTIATE_TEST_SUITE_P(WaitRules, OnEvent, testing::ValuesIn(happenings), table::RowName());

// A burst: what comes when, and when the burst is over after it (-1:
// not begun).
struct Arrival {
	std::string bytes;
	long at_ms;
};

struct Bursts : table::Row {
	std::vector<Arrival> arrivals;
	long ends_ms;
};

class KeyBurst : public testing::TestWithParam<Bursts> {};

TEST_P(KeyBurst, EndsWhenTheKeyOrPasteIsWhole)
{
	const Bursts &row = GetParam();
	Burst burst;
	for (const Arrival &arrival : row.arrivals)
		burst.take(arrival.bytes.data(), arrival.bytes.size(), arrival.at_ms);
	EXPECT_EQ(burst.ends_ms(), row.ends_ms);
}

constexpr long quiet = wait_rules::quiet_ms;
constexpr long bound = wait_rules::burst_bound_ms;
constexpr long stall = wait_rules::paste_stall_ms;

std::vector<Bursts> bursts()
{
	std::vector<Arrival> held_down;
	for (long at = 0; at < 2 * bound; at += quiet / 2)
		held_down.push_back({"a", at});
	return {
		{{"NothingYet"}, {}, -1},
		{{"Letter"}, {{"a", 1000}}, 1000 + quiet},
		{{"KeyHeldDown"}, held_down, bound},
		{{"Arrow"}, {{"\x1b[A", 0}}, quiet},
		{{"ArrowWithControl"}, {{"\x1b[1;5A", 0}}, quiet},
		{{"FunctionKeyF1"}, {{"\x1bOP", 0}}, quiet},
		{{"FunctionKeyF5"}, {{"\x1b[15~", 0}}, quiet},
		{{"AltAndALetter"}, {{"\x1bx", 0}}, quiet},
		{{"Escape"}, {{"\x1b", 0}}, bound},
		{{"ArrowSlowerThanTheQuiet"}, {{"\x1b", 0}, {"[", 150}, {"A", 300}}, 300 + quiet},
		{{"ArrowNotEndedAtTheBound"}, {{"\x1b", 0}, {"[", 150}, {"1", 300}}, bound},
		{{"MarkedPaste"}, {{"\x1b[200~ls\r", 0}}, stall},
		{{"MarkedPasteWithGaps"}, {{"\x1b[200~ls\r", 0}, {"pwd\r", 2000}}, 2000 + stall},
		{{"MarkedPasteEnded"}, {{"\x1b[200~ls\r", 0}, {"pwd\r\x1b[201~", 3000}}, 3000 + quiet},
		{{"MarkedPasteEndedInPieces"}, {{"\x1b[200~ls\r\x1b[2", 0}, {"01~", 150}}, 150 + quiet},
		{{"MarkedPasteOfEscapes"}, {{"\x1b[200~\x1b[A\x1b[201\x1b\x1b[20", 0}}, stall},
		{{"MarkedPasteThenAKeyHeld"}, {{"\x1b[200~ls\x1b[201~", 3000}, {"a", 3050}, {"a", 3100}}, 3100 + quiet},
		{{"KeyOfTwoBytes"}, {{"\xc3\xa9", 0}}, quiet},
		{{"KeyOfTwoBytesBegun"}, {{"\xc3", 0}}, bound},
		{{"KeyOfTwoBytesSlowerThanTheQuiet"}, {{"\xc3", 0}, {"\xa9", 150}}, 150 + quiet},
		{{"KeyOfFourBytesNotEndedAtTheBound"}, {{"\xf0\x9f", 0}, {"\x98", 300}}, bound},
		{{"StrayContinuationByte"}, {{"\xa9", 0}}, quiet},
		{{"NotAPasteMark"}, {{"\x1b[2000~", 0}}, quiet},
		{{"NotAPasteMarkEither"}, {{"\x1b[1200~", 0}}, quiet},
	};
}

INSTANTIATE_TEST_SUITE_P(WaitRules, KeyBurst, testing::ValuesIn(bursts()), table::RowName());

// A line of /proc/PID/stat, and what it says of the process's terminal:
// its process group, the terminal's device number, its foreground group.
struct StatLine : table::Row {
	const char *line;
	bool read;
	long group;
	unsigned long major_number;
	unsigned long minor_number;
	long foreground;
};

class ProcessTerminal : public testing::TestWithParam<StatLine> {};

TEST_P(ProcessTerminal, IsReadFromTheFieldsAfterTheName)
{
	const StatLine &row = GetParam();
	wait_rules::ProcessTerminal its;
	ASSERT_EQ(wait_rules::process_terminal_from(row.line, its), row.read);
	if (!row.read)
		return;
	EXPECT_EQ(its.group, row.group);
	EXPECT_EQ(its.major_number, row.major_number);
	EXPECT_EQ(its.minor_number, row.minor_number);
	EXPECT_EQ(its.foreground, row.foreground);
}

// A pseudo-terminal's major number is 136 and a console's 4; a minor
// number past 255 has its high bits at bit 20.
const StatLine stat_lines[] = {
	{{"PseudoTerminal"}, "4242 (bash) S 4200 4242 4242 34816 4300 4194560 0", true, 4242, 136, 0, 4300},
	{{"PseudoTerminal300"}, "4242 (bash) S 4200 4242 4242 1083436 4242 0", true, 4242, 136, 300, 4242},
	{{"Console"}, "4242 (login) S 1 4242 4242 1025 4242 0", true, 4242, 4, 1, 4242},
	{{"NoTerminal"}, "4242 (setsid) S 1 4242 4242 0 -1 0", true, 4242, 0, 0, -1},
	{{"NameWithParenthesesAndSpaces"}, "4242 (a) S 1 (b) R 4200 77 77 34817 77 0", true, 77, 136, 1, 77},
	{{"Cut"}, "4242 (bash) S 4200 4242", false, 0, 0, 0, 0},
	{{"NoName"}, "4242 bash S 4200 4242 4242 34816 4300", false, 0, 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(WaitRules, ProcessTerminal, testing::ValuesIn(stat_lines), table::RowName());

} // namespace
