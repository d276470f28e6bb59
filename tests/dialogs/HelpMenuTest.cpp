/*
 * Runs the help menu in the session of the shared fixture, with the URL opener swapped for a
 * recorder, so an entry that opens a page just adds its address to g_openedUrls. Entries are
 * mostly triggered by calling onHelpMenu with their event number, and the tests then look at the
 * bytes sent, the recorded addresses, the mouse mode and the open dialogs. Addresses and mouse
 * mode are global, so they are cleared between table cases and again around each test.
 */
#include "InGameDialogFixture.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/DeploymentSettings.h"
#include "foundation/PlatformHelpers.h"
#include "gui/GUI_Window.h"
#include "support/EngineTestAccess.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/HelpMenu.h"

namespace
{
using Sent = std::vector<std::string>;

std::vector<std::string> g_openedUrls;

void recordUrl(const std::string& address)
{
	g_openedUrls.push_back(address);
}
}

class HelpMenu : public InGameDialog
{
protected:
	void SetUp() override
	{
		InGameDialog::SetUp();
		// setUrlOpener hands back the opener it replaces, which TearDown needs to restore it for
		// later tests.
		m_savedOpener = setUrlOpener(recordUrl);
		g_openedUrls.clear();
	}

	void TearDown() override
	{
		setUrlOpener(m_savedOpener);
		// Entry 1001 leaves mouse mode 7 in the shared engine, which the base fixture does not
		// reset.
		g_engine.setMouseMode(0);
		InGameDialog::TearDown();
	}

	UrlOpener m_savedOpener = nullptr;
};

TEST_F(HelpMenu, OpensOnceAndEveryOkKeyClosesIt)
{
	for(const SDL_Keycode key : {SDLK_RETURN, SDLK_ESCAPE})
	{
		openHelpMenu();
		const GUI_Window* menu = g_engine.getCurrentDialog();
		openHelpMenu();
		EXPECT_EQ(g_engine.getCurrentDialog(), menu);
		EXPECT_EQ(menu->getTitle(), "Help");
		EXPECT_EQ(labelTexts(menu).size(), 6u);
		pressKey(key);
		EXPECT_EQ(g_engine.findDialog(HELP_MENU_DIALOG_TYPE), nullptr);
	}
}

TEST_F(HelpMenu, EntriesAct)
{
	struct Case
	{
		std::uint32_t m_event;
		bool m_inGame;
		Sent m_sent;
		bool m_opensUrl;
		bool m_closes;
		std::uint8_t m_mouseMode;
	};
	// 1003 closes the menu in both states but sends its message only in the game. 999 belongs to
	// no entry, so nothing happens and the menu stays open.
	const Case cases[] = {
		{1001, true, {}, false, true, 7},
		{1003, true, {"sent 98 07 00"}, false, true, 0},
		{1003, false, {}, false, true, 0},
		{1005, true, {}, true, true, 0},
		{1006, false, {}, true, true, 0},
		{999, true, {}, false, false, 0},
	};
	for(const Case& test : cases)
	{
		EngineTestAccess::setInGame(g_engine, test.m_inGame);
		openHelpMenu();
		onHelpMenu(test.m_event, 0);
		EXPECT_EQ(takeSent(), test.m_sent) << test.m_event;
		EXPECT_EQ(g_openedUrls, test.m_opensUrl ? Sent{getDeploymentSettings().m_homePage} : Sent{}) << test.m_event;
		EXPECT_EQ(g_engine.findDialog(HELP_MENU_DIALOG_TYPE) == nullptr, test.m_closes) << test.m_event;
		EXPECT_EQ(g_engine.getMouseMode(), test.m_mouseMode) << test.m_event;
		g_openedUrls.clear();
		g_engine.setMouseMode(0);
		// After event 999 the menu is still open, and openHelpMenu would keep that one instead of
		// opening a new one for the next case.
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
	}
}

TEST_F(HelpMenu, TutorHelpJoinsTheHelpChannelOfTheClientVersion)
{
	const std::uint32_t saved = g_clientVersion;
	// The pairs 839/840, 869/870 and 870/871 pin each change of channel from both sides; 870 alone
	// gives channel 6.
	const std::pair<std::uint32_t, const char*> cases[] = {
		{772, "7"}, {790, "8"}, {839, "8"}, {840, "9"}, {869, "9"}, {870, "6"}, {871, "7"}, {1250, "7"}};
	for(const auto& [version, channel] : cases)
	{
		g_clientVersion = version;
		openHelpMenu();
		onHelpMenu(1003, 0);
		EXPECT_EQ(takeSent(), Sent{std::string("sent 98 0") + channel + " 00"}) << version;
		g_engine.deleteClosedWindows();
	}
	g_clientVersion = saved;
}

TEST_F(HelpMenu, MessagesWaitBehindTheMenuAndNeverStack)
{
	openHelpMenu();
	const GUI_Window* menu = g_engine.getCurrentDialog();
	onHelpMenu(1002, 0);
	// The second message takes the place of the first while both are behind the menu, so closing
	// one message below leaves no dialog at all.
	onHelpMenu(1002, 0);
	g_engine.deleteClosedWindows();
	EXPECT_EQ(g_engine.getCurrentDialog(), menu);
	pressKey(SDLK_ESCAPE);
	ASSERT_EQ(currentDialogType(), MESSAGE_DIALOG_TYPE);
	EXPECT_EQ(g_engine.getCurrentDialog()->getTitle(), "Tutorial Hints");
	g_engine.closeDialog(g_engine.getCurrentDialog());
	EXPECT_EQ(g_engine.getCurrentDialog(), nullptr);

	openHelpMenu();
	onHelpMenu(1004, 0);
	pressKey(SDLK_RETURN);
	ASSERT_EQ(currentDialogType(), MESSAGE_DIALOG_TYPE);
	EXPECT_EQ(g_engine.getCurrentDialog()->getTitle(), "Rule Violations");
}

TEST_F(HelpMenu, IgnoresEventsWhileAnotherDialogIsCurrent)
{
	openHelpMenu();
	auto* other = new GUI_Window(Rect(0, 0, 100, 100), "Other", 15, DialogOwner::Program);
	g_engine.showDialog(other, true);
	for(std::uint32_t event = 1000; event <= 1006; ++event)
		onHelpMenu(event, 0);
	EXPECT_TRUE(takeSent().empty());
	EXPECT_TRUE(g_openedUrls.empty());
	EXPECT_NE(g_engine.findDialog(HELP_MENU_DIALOG_TYPE), nullptr);
	EXPECT_EQ(g_engine.findDialog(MESSAGE_DIALOG_TYPE), nullptr);
}
