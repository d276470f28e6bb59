/*
 * Checks the quit warning through the shared engine: it is opened over nothing or over another
 * dialog, then answered by a key or by a direct call of onExitWarning. The results are read from
 * the dialog stack, the bytes sent and the flags g_running and g_surfaceLoopActive. The exit case
 * leaves both flags false, and the fixture's TearDown sets them back for later tests.
 */
#include "InGameDialogFixture.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/ExitWarning.h"

namespace
{
using Sent = std::vector<std::string>;
}

using ExitWarning = InGameDialog;

TEST_F(ExitWarning, CoversTheCurrentDialogOnceAndCancelGoesBack)
{
	auto* other = new GUI_Window(Rect(0, 0, 100, 100), "Other", 12, DialogOwner::Program);
	g_engine.showDialog(other, false);
	openExitWarning();
	const GUI_Window* warning = g_engine.getCurrentDialog();
	ASSERT_NE(warning, nullptr);
	EXPECT_EQ(warning->getDialogType(), EXIT_WARNING_DIALOG_TYPE);
	EXPECT_EQ(warning->getTitle(), "Warning");
	EXPECT_EQ(labelTexts(warning).size(), 3u);
	// Buttons are 43 wide with a gap of 10, so the left one at 409 puts the right one at 409 + 43
	// + 10 = 462.
	EXPECT_TRUE(childRect(warning, 2001) == Rect(462, 104, 43, 20));
	EXPECT_TRUE(childRect(warning, 2000) == Rect(409, 104, 43, 20));
	// A second quit request opens no second warning.
	openExitWarning();
	EXPECT_EQ(g_engine.getCurrentDialog(), warning);
	pressKey(SDLK_ESCAPE);
	EXPECT_EQ(g_engine.getCurrentDialog(), other);
	EXPECT_EQ(g_engine.findDialog(EXIT_WARNING_DIALOG_TYPE), nullptr);
	EXPECT_TRUE(takeSent().empty());
	EXPECT_TRUE(g_running);
}

TEST_F(ExitWarning, LogoutKeepsTheProgramRunningAndExitEndsIt)
{
	openExitWarning();
	pressKey(SDLK_RETURN);
	EXPECT_EQ(g_engine.findDialog(EXIT_WARNING_DIALOG_TYPE), nullptr);
	EXPECT_EQ(takeSent(), (Sent{"sent e9 00 00", "sent 14"}));
	EXPECT_TRUE(g_running);
	EXPECT_TRUE(g_surfaceLoopActive);

	openExitWarning();
	// Both ways out send the same two messages, so only the flags tell exit from logout.
	onExitWarning(1002, 0);
	EXPECT_EQ(takeSent(), (Sent{"sent e9 00 00", "sent 14"}));
	EXPECT_FALSE(g_running);
	EXPECT_FALSE(g_surfaceLoopActive);
}

TEST_F(ExitWarning, IgnoresEventsWhileAnotherDialogIsCurrent)
{
	openExitWarning();
	auto* other = new GUI_Window(Rect(0, 0, 100, 100), "Other", 12, DialogOwner::Program);
	// Passing true puts the new window in front of the warning, which stays open behind it.
	g_engine.showDialog(other, true);
	for(const std::uint32_t event : {1000u, 1001u, 1002u})
		onExitWarning(event, 0);
	EXPECT_TRUE(takeSent().empty());
	EXPECT_TRUE(g_running);
	EXPECT_NE(g_engine.findDialog(EXIT_WARNING_DIALOG_TYPE), nullptr);
}
