/*
 * Checks the tutorial hints: how their windows are laid out, which hints open none, what closing
 * one repeats on the screen and how several wait for their turn. A hint is shown by number and
 * then examined as the engine's current dialog. Only one dialog is current at a time, so a test
 * that goes through many hints closes each before the next. Closing by key or button writes the
 * hint's lines to the map's screen text, where the tests read them.
 */
#include "InGameDialogFixture.h"

#include "engine/Engine.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_StaticImage.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/TutorialHints.h"
#include "world/Map.h"

namespace
{
using Sent = std::vector<std::string>;

// The window's size, its lines' and pictures' places and the places of its separator and buttons.
struct Shape
{
	// Holds the size alone: shapeOf sets the position to zero, so that two windows at different
	// places can compare equal.
	Rect m_window;
	std::vector<Rect> m_children;
	bool operator==(const Shape& other) const { return m_window == other.m_window && m_children == other.m_children; }
};

Shape shapeOf(const GUI_Window* window)
{
	Shape shape{window->getRect(), {}};
	shape.m_window.x = shape.m_window.y = 0;
	for(const GUI_Element* child : window->getChildren())
	{
		const Rect& rect = child->getRect();
		// Children have screen positions, so the window's corner is subtracted to make them
		// relative to it.
		shape.m_children.push_back(Rect(rect.x - window->getRect().x, rect.y - window->getRect().y, rect.w, rect.h));
	}
	return shape;
}

// Takes only hints that open a window, since the current dialog is used unchecked. The shape is a
// copy and stays valid after the window is deleted.
Shape shownShape(std::uint8_t hint)
{
	showTutorialHint(hint);
	const Shape shape = shapeOf(g_engine.getCurrentDialog());
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();
	return shape;
}
}

using TutorialHints = InGameDialog;

TEST_F(TutorialHints, DialogsHaveTheirSizesAndBottomRows)
{
	struct Case
	{
		std::uint8_t m_hint;
		std::int32_t m_width;
		std::int32_t m_height;
		std::int32_t m_lines;
		std::int32_t m_pictures;
		// Mostly 26 narrower than the window, 13 on each side: 433 - 26 = 407. Hints 33 and 38
		// differ with 293 and 385, so the width is listed rather than computed.
		Rect m_separator;
		// Not derived from the height, because the distance to the bottom varies: 164 - 135 = 29
		// for hint 1, but 137 - 107 = 30 for hint 9.
		std::int32_t m_buttonY;
	};
	const Case cases[] = {
		{0, 163, 107, 1, 0, Rect(13, 68, 137, 2), 78},
		{39, 163, 107, 1, 0, Rect(13, 68, 137, 2), 78},
		{255, 163, 107, 1, 0, Rect(13, 68, 137, 2), 78},
		{1, 433, 164, 2, 2, Rect(13, 124, 407, 2), 135},
		{2, 428, 259, 3, 1, Rect(13, 219, 402, 2), 230},
		{9, 389, 137, 3, 0, Rect(13, 97, 363, 2), 107},
		{13, 426, 403, 7, 2, Rect(13, 363, 400, 2), 373},
		{14, 427, 182, 6, 0, Rect(13, 142, 401, 2), 152},
		{30, 290, 340, 1, 2, Rect(13, 300, 264, 2), 310},
		{33, 359, 242, 1, 1, Rect(13, 202, 293, 2), 212},
		{37, 420, 258, 2, 3, Rect(13, 218, 394, 2), 228},
		{38, 415, 358, 2, 2, Rect(13, 318, 385, 2), 328},
	};
	for(const Case& test : cases)
	{
		showTutorialHint(test.m_hint);
		const GUI_Window* window = g_engine.getCurrentDialog();
		ASSERT_NE(window, nullptr) << int(test.m_hint);
		EXPECT_EQ(window->getDialogType(), TUTORIAL_HINT_DIALOG_TYPE);
		EXPECT_EQ(window->getTitle(), "Tutorial Hint");
		EXPECT_EQ(window->getRect().w, test.m_width) << int(test.m_hint);
		EXPECT_EQ(window->getRect().h, test.m_height) << int(test.m_hint);
		EXPECT_EQ(std::int32_t(labelTexts(window).size()), test.m_lines) << int(test.m_hint);
		std::int32_t pictures = 0;
		for(const GUI_Element* child : window->getChildren())
			pictures += dynamic_cast<const GUI_StaticImage*>(child) != nullptr;
		EXPECT_EQ(pictures, test.m_pictures) << int(test.m_hint);
		const std::vector<Rect> children = shapeOf(window).m_children;
		// Protects the index below: size() is unsigned, and with fewer than three children the
		// subtraction would wrap around to a huge number.
		ASSERT_GE(children.size(), 3u);
		EXPECT_TRUE(children[children.size() - 3] == test.m_separator) << int(test.m_hint);
		// Both elements share one place, 13 from the right edge: at width 163 they start at 107
		// and end at 150.
		for(const std::int32_t element : {2000, 2001})
			EXPECT_TRUE(childRect(window, element) == Rect(test.m_width - 56, test.m_buttonY, 43, 20)) << int(test.m_hint);
		// Without this the next hint would wait behind the open one and the old window would be
		// measured again.
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
	}
	EXPECT_TRUE(shownShape(26) == shownShape(27));
	EXPECT_TRUE(shownShape(29) == shownShape(34));
}

TEST_F(TutorialHints, ActionHintsOpenNoWindow)
{
	struct Case
	{
		std::uint8_t m_hint;
		// The messages expected to be sent. Of these hints only 12 sends one.
		Sent m_calls;
	};
	const Case cases[] = {
		{3, {}}, {15, {}}, {17, {}}, {18, {}},
		{7, {}}, {12, {"sent d2"}}, {19, {}},
	};
	for(const Case& test : cases)
	{
		showTutorialHint(test.m_hint);
		EXPECT_EQ(g_engine.getCurrentDialog(), nullptr) << int(test.m_hint);
		EXPECT_EQ(takeSent(), test.m_calls) << int(test.m_hint);
	}
}

// The message is built from the labels themselves, each followed by a space, so the expected text
// ends in a space too.
TEST_F(TutorialHints, ClosingRepeatsTheLinesAsOneMessage)
{
	showTutorialHint(13);
	const std::vector<std::string> lines = labelTexts(g_engine.getCurrentDialog());
	std::string expected;
	for(const std::string& line : lines)
		expected += line + " ";
	// Key words carry the highlight colour and the return to the label's colour.
	EXPECT_NE(expected.find("\x0E\xFF\x7F\x7F"), std::string::npos);
	EXPECT_NE(expected.find('\x0F'), std::string::npos);
	// A line feed followed by the joining space proves that one of the lines ends in a line feed,
	// which the positions below depend on.
	EXPECT_NE(expected.find("\n "), std::string::npos);
	// The line after the one ending in a line feed leaves a blank slot.
	const GUI_Window* window = g_engine.getCurrentDialog();
	// Rows are 14 apart, so these two lie at 62 and 90: a gap of 28, with one empty row between
	// them.
	EXPECT_EQ(childRect(window, 1003).y, 34 + 14 * 2);
	EXPECT_EQ(childRect(window, 1004).y, 34 + 14 * 4);
	pressKey(SDLK_RETURN);
	EXPECT_EQ(g_map.getScreenText(0).getLastText(), expected);
	EXPECT_EQ(g_engine.getCurrentDialog(), nullptr);

	// A number without a hint of its own still opens a window, and Escape repeats its line just as
	// Enter does.
	showTutorialHint(200);
	pressKey(SDLK_ESCAPE);
	EXPECT_EQ(g_map.getScreenText(0).getLastText(), "Unknown tutorial hint ");
}

TEST_F(TutorialHints, HintsWaitInLineBehindTheCurrentDialog)
{
	auto* other = new GUI_Window(Rect(0, 0, 100, 100), "Other", 12, DialogOwner::Program);
	g_engine.showDialog(other, false);
	showTutorialHint(21);
	showTutorialHint(22);
	// A closed hint repeats itself on the screen; nothing else is told.
	g_map.addScreenMessage(0, 38, "before");
	// Neither hint is showing yet, so the button id has no effect and the screen text stays.
	onTutorialHintDialog(1000, 0);
	EXPECT_EQ(g_map.getScreenText(0).getLastText(), "before");
	g_engine.closeDialog(other);
	ASSERT_EQ(currentDialogType(), TUTORIAL_HINT_DIALOG_TYPE);
	// The two hints are told apart by width: 253 is hint 21, shown first, and 242 is hint 22.
	EXPECT_EQ(g_engine.getCurrentDialog()->getRect().w, 253);
	// An id other than the button's 1000 must neither close the hint nor repeat it.
	onTutorialHintDialog(999, 0);
	EXPECT_EQ(g_map.getScreenText(0).getLastText(), "before");
	onTutorialHintDialog(1000, 0);
	EXPECT_NE(g_map.getScreenText(0).getLastText(), "before");
	ASSERT_EQ(currentDialogType(), TUTORIAL_HINT_DIALOG_TYPE);
	EXPECT_EQ(g_engine.getCurrentDialog()->getRect().w, 242);
}
