/*
 * Drives a console through message adding, wrapping, trimming, scrolling, selecting and copying,
 * and then the diagnostics log that is kept in the same kind of messages. The tests add messages,
 * call render or refresh to bring text and lines up to date, and compare the getters or the calls
 * the recording surface kept. Expected pixels follow from the fixture's font: 5 pixels a
 * character, 14 a row. The time stamp option lives in the global engine and the diagnostics lines
 * are static, so both are put back after a test.
 */
#include "GuiFixture.h"

#include "engine/Engine.h"
#include "foundation/DebugLog.h"
#include "foundation/TextHelpers.h"
#include "gui/DiagnosticsConsole.h"
#include "gui/GUI_Console.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <set>

namespace
{
// The left (0x40) and right (0x80) control bits of SDL's modifier mask together.
const std::uint16_t CTRL = 0xC0;
// 12:05 on some day in local time is not needed: the expected time text is formatted the same way.
const std::time_t SOME_TIME = 1700000000;

// Runs console tests with time stamps off, so expected texts hold just speaker, level and message
// unless a test switches stamps on.
class ConsoleTest : public GuiTest
{
protected:
	void SetUp() override
	{
		GuiTest::SetUp();
		g_engine.setTimeStamps(false);
	}
	// The option belongs to the global engine and would otherwise stay off for the tests that run
	// later.
	void TearDown() override
	{
		g_engine.setTimeStamps(true);
		GuiTest::TearDown();
	}

	// Speaker and level come after the text here so that most calls can leave them out; addMessage
	// takes them before it. The colour 10, 20, 30 is fixed, and the wrapping test reads it back
	// from the lines.
	static void add(GUI_Console& console, const std::string& text, const std::string& speaker = "",
		std::uint16_t level = 0)
	{
		console.addMessage(0, SOME_TIME, speaker, level, text, 10, 20, 30, 0);
	}
};

struct DisplayCase
{
	const char* speaker;
	std::uint16_t level;
	bool timeStamps;
	std::string shown;
};

// The level appears in brackets only behind a speaker: Knight with 42 gives "Knight[42]: text",
// while level 7 without a speaker leaves plain "text". Level 0 is not shown.
TEST_F(ConsoleTest, AMessageShowsTimeSpeakerAndLevelAsTheOptionsSay)
{
	std::string time = formatTime("%H:%M", SOME_TIME);
	const DisplayCase cases[] = {
		{"Error", 0, false, "Error: text"},
		{"Error", 0, true, time + " Error: text"},
		{"Knight", 42, false, "Knight[42]: text"},
		{"", 7, false, "text"},
		{"", 0, true, time + " text"},
	};
	for(const DisplayCase& test : cases)
	{
		SCOPED_TRACE(test.shown);
		g_engine.setTimeStamps(test.timeStamps);
		// A new console for each case, made after the option is set, so getText holds one message
		// and no trace of the case before.
		GUI_Console console(Rect(0, 0, 400, 140), 0);
		add(console, "text", test.speaker, test.level);
		console.refresh();
		EXPECT_EQ(console.getText(), test.shown);
	}
}

TEST_F(ConsoleTest, LongMessagesWrapWithAHangingIndentInTheirColour)
{
	// Wrap width 128 - 28 = 100 pixels: 20 characters.
	GUI_Console console(Rect(0, 0, 128, 140), 0);
	add(console, "aaaaaaaaaa bbbbbbbbbb cccccccccc");
	add(console, "next");
	console.refresh();
	const std::vector<ConsoleLine>& lines = console.getLines();
	ASSERT_EQ(lines.size(), 3u);
	EXPECT_EQ(lines[0].m_indent, 4);
	EXPECT_EQ(lines[1].m_indent, 14);
	EXPECT_EQ(lines[2].m_indent, 4);
	EXPECT_EQ(lines[1].m_start, 11u);
	EXPECT_EQ(lines[2].m_messageId, 2u);
	// The continuation line must carry the colour too, since each line holds its own copy of the
	// three values.
	for(const ConsoleLine& line : lines)
		EXPECT_EQ(std::vector<int>({line.m_red, line.m_green, line.m_blue}), std::vector<int>({10, 20, 30}));
}

TEST_F(ConsoleTest, TheThousandAndFirstMessageDropsTheFirstAndShiftsTheKeptLines)
{
	GUI_Console console(Rect(0, 0, 400, 140), 0);
	for(std::int32_t i = 1; i <= 1000; ++i)
		add(console, "message " + std::to_string(i));
	// Rendering before the 1001st message builds the lines first, so the drop has existing offsets
	// to shift.
	console.render();
	size_t firstLength = std::string("message 1").size() + 1;
	size_t secondStart = console.getLines()[1].m_start;
	EXPECT_EQ(secondStart, firstLength);
	add(console, "message 1001");
	console.render();
	ASSERT_EQ(console.getMessages().size(), 1000u);
	EXPECT_EQ(console.getMessages().front().m_id, 2u);
	EXPECT_EQ(console.getLines().front().m_messageId, 2u);
	EXPECT_EQ(console.getLines().front().m_start, 0u);
	EXPECT_EQ(console.getLines()[1].m_start, std::string("message 2").size() + 1);
	EXPECT_EQ(console.getLines().back().m_messageId, 1001u);
	EXPECT_EQ(console.getLines().size(), 1000u);

	// The same lines as a full rebuild makes.
	std::vector<std::pair<size_t, size_t>> incremental;
	for(const ConsoleLine& line : console.getLines())
		incremental.emplace_back(line.m_start, line.m_length);
	// Switching the option on and off again, with a refresh after each, makes the console build
	// its lines anew twice. The second build is without stamps, as the shifted lines were, so the
	// two lists of offsets and lengths can be compared.
	g_engine.setTimeStamps(true);
	console.refresh();
	g_engine.setTimeStamps(false);
	console.refresh();
	std::vector<std::pair<size_t, size_t>> rebuilt;
	for(const ConsoleLine& line : console.getLines())
		rebuilt.emplace_back(line.m_start, line.m_length);
	EXPECT_EQ(incremental, rebuilt);
}

// A server's texts of 60,000 bytes, or of as many line feeds, each a display line: past what a console
// holds, its oldest messages go, the newest stays, and the text and lines are those of the messages
// kept; the first time, one line tells it.
TEST_F(ConsoleTest, PastWhatAConsoleHoldsTheOldestMessagesGo)
{
	LogCapture log;
	const struct
	{
		const char* m_what;
		char m_filler;
	} cases[] = {{"letters", 'x'}, {"line feeds", '\n'}};
	for(const auto& test : cases)
	{
		SCOPED_TRACE(test.m_what);
		// Each console tells of its first drop, so the log is emptied per case and the count of
		// one at the end belongs to this console alone.
		log.clear();
		GUI_Console console(Rect(0, 0, 400, 140), 0);
		for(std::int32_t i = 1; i <= 20; ++i)
		{
			// The leading digit is the last digit of the message's id, so the first character of
			// the console's text shows which message is now the oldest. Rendering after each
			// message makes the trimming work on lines that are already built.
			add(console, std::to_string(i % 10) + std::string(60000, test.m_filler));
			console.render();
		}
		const RingQueue<ConsoleMessage>& messages = console.getMessages();
		ASSERT_FALSE(messages.empty());
		EXPECT_EQ(messages.back().m_id, 20u);
		EXPECT_GT(messages.front().m_id, 1u);
		size_t bytes = 0;
		for(const ConsoleMessage& message : messages)
			bytes += message.m_text.size();
		EXPECT_LE(bytes, GUI_Console::MAX_BYTES);
		// A line feed makes a display line, and what the lines take counts too: those of the messages
		// kept beside the newest fit within the bound.
		const size_t olderLines = size_t(std::count_if(console.getLines().begin(), console.getLines().end(),
			[&messages](const ConsoleLine& line) { return line.m_messageId != messages.back().m_id; }));
		EXPECT_LE(olderLines * sizeof(ConsoleLine), GUI_Console::MAX_BYTES);
		EXPECT_EQ(console.getText()[0], char('0' + messages.front().m_id % 10));
		EXPECT_EQ(console.getLines().front().m_messageId, messages.front().m_id);
		EXPECT_EQ(log.getLines().size(), 1u);
	}
}

// Three lines of 14 take 42 of the 140 pixels, so the first row starts at 140 - 42 = 98. A point
// above it gives offset 0 whatever its x: at x 50 it lies right of "one", which ends at 4 + 15 =
// 19. Y 115 falls in the row from 112 to 125.
TEST_F(ConsoleTest, FewLinesSitAtTheBottomAndPointsAboveThemGiveTheFirst)
{
	// Ten rows of 14 pixels; three lines take the rows from y 98.
	GUI_Console console(Rect(0, 0, 400, 140), 0);
	add(console, "one");
	add(console, "two");
	add(console, "three");
	console.render();
	std::vector<std::int64_t> rows;
	for(const auto& drawn : drawnTexts())
		rows.push_back(std::get<1>(drawn));
	EXPECT_EQ(rows, (std::vector<std::int64_t>{98, 112, 126}));
	EXPECT_EQ(console.positionAt(50, 10), 0u);
	ASSERT_NE(console.messageAt(50, 10), nullptr);
	EXPECT_EQ(console.messageAt(50, 10)->m_text, "one");
	EXPECT_EQ(console.messageAt(50, 115)->m_text, "two");
	// Below the rows: the end of the text.
	EXPECT_EQ(console.positionAt(50, 500), console.getText().size());

	// Clearing also restarts the ids, so the next message is number 1 again.
	console.clear();
	EXPECT_EQ(console.messageAt(50, 10), nullptr);
	add(console, "again");
	console.render();
	EXPECT_EQ(console.getMessages().front().m_id, 1u);
}

// A height of 10 is less than one row of 14, so the number of visible rows is zero. Wheel and hit
// tests must still work: above the line the offset is 0, below it 3, the end of "one".
TEST_F(ConsoleTest, AConsoleTooLowForARowGivesTheFirstLineBelowIt)
{
	GUI_Console console(Rect(0, 0, 300, 10), 0);
	add(console, "one");
	console.render();
	console.onMouseWheel(10, 5, true);
	EXPECT_EQ(console.positionAt(50, 0), 0u);
	EXPECT_EQ(console.positionAt(50, 20), 3u);
	ASSERT_NE(console.messageAt(50, 20), nullptr);
	EXPECT_EQ(console.messageAt(50, 20)->m_text, "one");
}

// The scroll maximum is lines less visible rows: 20 - 5 = 15, then 16 and 17. At the bottom the
// value follows to 16. One wheel step up gives 15, and the next message raises the maximum but
// leaves the value, so a reader's place is kept.
TEST_F(ConsoleTest, NewMessagesFollowOnlyAViewAtTheBottom)
{
	// Five rows.
	GUI_Console console(Rect(0, 0, 400, 70), 0);
	for(std::int32_t i = 0; i < 20; ++i)
		add(console, "line " + std::to_string(i));
	console.render();
	EXPECT_EQ(console.getScrollBar().getValue(), 15);
	add(console, "more");
	console.render();
	EXPECT_EQ(console.getScrollBar().getValue(), 16);
	console.onMouseWheel(0, 0, true);
	add(console, "and more");
	console.render();
	EXPECT_EQ(console.getScrollBar().getMaximum(), 17);
	EXPECT_EQ(console.getScrollBar().getValue(), 15);
}

// A stamp and its space take 6 bytes a message, so the text shrinks from 24 bytes to 12 when
// stamps go. Caret and selection end stood at 24 and must be pulled back to 12, or they would
// point past the text. Up then goes from the end of "second" to the end of the shorter "first",
// offset 5.
TEST_F(ConsoleTest, SwitchingTimeStampsRebuildsEveryLineAndKeepsCaretAndSelectionInTheText)
{
	GUI_Console console(Rect(0, 0, 400, 140), 0);
	g_engine.setTimeStamps(true);
	add(console, "first");
	add(console, "second");
	console.render();
	std::string stamped = console.getText();
	console.onKeyDown(keyEvent(SDLK_a, CTRL));
	EXPECT_EQ(console.getSelectionEnd(), stamped.size());
	g_engine.setTimeStamps(false);
	console.render();
	EXPECT_EQ(console.getText(), "first\nsecond");
	EXPECT_EQ(console.getSelectionEnd(), console.getText().size());
	EXPECT_EQ(console.getCaret(), console.getText().size());
	console.onKeyDown(keyEvent(SDLK_UP));
	EXPECT_EQ(console.getCaret(), 5u);
}

TEST_F(ConsoleTest, CopyingTakesTheSelectionWithoutColourEscapesAndDeletesNothing)
{
	GUI_Console console(Rect(0, 0, 400, 140), 0);
	// The literal is split because b and c are hex digits: written together, "\x03b" would be read
	// as one escape.
	add(console, std::string("a\x0e\x01\x02\x03" "b\x0f" "c"), "Npc");
	console.render();
	for(SDL_Keycode key : {SDLK_c, SDLK_x})
	{
		// Emptied before each key, so what Ctrl+C copied cannot pass for the result of Ctrl+X.
		SDL_SetClipboardText("");
		console.onKeyDown(keyEvent(SDLK_a, CTRL));
		console.onKeyDown(keyEvent(key, CTRL));
		// SDL hands over an allocated string, which the caller must release with SDL_free.
		char* copied = SDL_GetClipboardText();
		EXPECT_STREQ(copied, "Npc: abc");
		SDL_free(copied);
		EXPECT_EQ(console.getMessages().size(), 1u);
	}
}

// The press at x 34 is before character 6 of "first line", which leaves 4 characters or 20 pixels.
// "middle" is taken whole, 6 * 5 = 30, and the drag ends behind 4 characters of the last line. The
// release at 0, 0 does not move the selection's end.
TEST_F(ConsoleTest, ADragOverThreeLinesHighlightsTheirSelectedParts)
{
	GUI_Console console(Rect(0, 0, 400, 140), 0);
	add(console, "first line");
	add(console, "middle");
	add(console, "last line");
	console.render();
	// Rows at 98, 112 and 126; text from x 4, 5 pixels a character.
	console.onLButtonDown(4 + 6 * 5, 100);
	console.onMouseMove(4 + 4 * 5, 130, true);
	console.onLButtonUp(0, 0);
	console.render();
	const std::vector<ConsoleLine>& lines = console.getLines();
	EXPECT_EQ(std::make_pair(lines[0].m_highlightX, lines[0].m_highlightWidth), std::make_pair(34, 20));
	EXPECT_EQ(std::make_pair(lines[1].m_highlightX, lines[1].m_highlightWidth), std::make_pair(4, 30));
	EXPECT_EQ(std::make_pair(lines[2].m_highlightX, lines[2].m_highlightWidth), std::make_pair(4, 20));
	EXPECT_EQ(surface().callsTo("fillRect").size(), 3u);
}

// The diagnostics lines are static and outlive a test, so they are cleared after each one.
class DebugLogTest : public GuiTest
{
protected:
	void TearDown() override
	{
		DiagnosticsConsole::clear();
		GuiTest::TearDown();
	}
};

// The diagnostics console is a console too: reaching what it holds, it takes the line telling so.
TEST_F(DebugLogTest, LongLinesPastWhatTheConsoleHoldsAreToldOnceInIt)
{
	DiagnosticsConsole::clear();
	// The line telling it is pushed out by the long lines after it in turn.
	std::set<std::uint64_t> told;
	for(std::int32_t i = 0; i < 20; ++i)
	{
		DebugLog::addLogLine(DEBUG_LOG_ERROR, std::string(60000, 'x'));
		for(const ConsoleMessage& line : DiagnosticsConsole::getLines())
			if(line.m_speaker == "Warning")
				told.insert(line.m_id);
	}
	EXPECT_EQ(told.size(), 1u);
	EXPECT_LT(DiagnosticsConsole::getLines().size(), 20u);
}

TEST_F(DebugLogTest, LinesOfTheThreeKindsAreKeptUpToAThousandAndDrawnOverAShade)
{
	DiagnosticsConsole::clear();
	DebugLog::addLogLine(3, "ignored");
	DebugLog::addLogLine(-1, "ignored");
	EXPECT_TRUE(DiagnosticsConsole::getLines().empty());
	for(std::int32_t i = 0; i < 1001; ++i)
		DebugLog::addLogLine(i % 3, "line " + std::to_string(i));
	ASSERT_EQ(DiagnosticsConsole::getLines().size(), 1000u);
	const ConsoleMessage& first = DiagnosticsConsole::getLines().front();
	EXPECT_EQ(first.m_text, "line 1");
	EXPECT_EQ(first.m_speaker, "Warning");
	EXPECT_EQ(std::vector<int>({first.m_red, first.m_green, first.m_blue}), std::vector<int>({255, 255, 0}));
	EXPECT_EQ(DiagnosticsConsole::getLines()[1].m_speaker, "Error");

	DiagnosticsConsole::render(0, 0, 800, 600);
	ASSERT_FALSE(surface().callsTo("fillRect").empty());
	// The shade is 12 pixels narrower than the 800 asked for, and black with alpha 128, about half
	// opaque.
	EXPECT_EQ(surface().callsTo("fillRect").front().arguments, (std::vector<std::int64_t>{0, 0, 788, 600, 0, 0, 0, 128}));
	EXPECT_FALSE(drawnTexts().empty());
}
}
