/*
 * Drives the channel dialog through its event handler and checks what comes of it: the bytes sent
 * over the test wire, the current channel in g_chat, and whether the dialog is still there. The
 * game and chat are globals, so they are reset around each test to keep features and channels from
 * leaking into the next. The tests call deleteClosedWindows before checking that a dialog is gone.
 */
#include "engine/Engine.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "gui/GUI_ListBox.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Window.h"
#include "support/EngineTestAccess.h"
#include "support/GameWire.h"
#include "ui/dialogs/ChannelDialog.h"
#include "ui/dialogs/DialogTypes.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{
using Calls = std::vector<std::string>;

class ChannelDialog : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
		g_game = Game();
		g_chat = Chat();
		g_chat.resetChannels();
		ASSERT_TRUE(m_wire.isOpen());
		EngineTestAccess::setInGame(g_engine, true);
	}
	void TearDown() override
	{
		EngineTestAccess::setInGame(g_engine, false);
		m_wire.close();
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
		g_chat = Chat();
		g_game = Game();
		SDL_Quit();
	}

	static void open(bool npcs)
	{
		if(npcs)
			g_game.enableFeature(FeatureNpcChannel);
		// The NPC channel is not in this list; with its feature on, the dialog adds it as row 2.
		openChannelDialog({{0xFFFF, "Private Chat Channel"}, {4, "Trade"}});
	}
	static GUI_Window* dialog() { return g_engine.findDialog(CHANNEL_DIALOG_TYPE); }
	static GUI_ListBox& list() { return *dynamic_cast<GUI_ListBox*>(dialog()->findChild(1002)); }
	static GUI_TextBox& name() { return *dynamic_cast<GUI_TextBox*>(dialog()->findChild(3000)); }
	// What the dialog sent to the server since the last look.
	Calls takeCalls()
	{
		return m_wire.takeSentText();
	}
	GameWire m_wire;
};
}

TEST_F(ChannelDialog, RowsMapToChannelsAndTheNpcRowNeedsItsFeature)
{
	open(false);
	EXPECT_EQ(g_channelDialogRows, (std::map<std::int32_t, std::int32_t>{{0, 0xFFFF}, {1, 4}}));
	// A double click on the own-channel row asks for a new own channel, not a join.
	onChannelDialogEvent(1002, -1);
	EXPECT_EQ(takeCalls(), Calls{"sent aa"});
	g_engine.deleteClosedWindows();
	EXPECT_EQ(dialog(), nullptr);
	EXPECT_TRUE(g_channelDialogRows.empty());

	open(true);
	EXPECT_EQ(g_channelDialogRows.at(2), CHANNEL_NPC);
	onChannelDialogEvent(1002, 0);
	EXPECT_NE(dialog(), nullptr);
	// A double click on a row arrives as -(row + 1), so -3 is row 2, while the 0 above leaves the
	// dialog open.
	onChannelDialogEvent(1002, -3);
	EXPECT_EQ(g_chat.getCurrentChannel()->m_id, CHANNEL_NPC);
	g_engine.deleteClosedWindows();

	// A second list replaces an open dialog.
	open(true);
	open(true);
	g_engine.deleteClosedWindows();
	// Row 1 is Trade, whose id 4 goes out as the two bytes 04 00, low byte first.
	onChannelDialogEvent(1002, -2);
	EXPECT_EQ(takeCalls(), Calls{"sent 98 04 00"});
}

TEST_F(ChannelDialog, OpenPrefersATypedNameAndWithoutEitherOnlyCloses)
{
	open(false);
	// The name field cuts 40 letters to 32.
	name().setText(std::string(40, 'a'), true);
	EXPECT_EQ(name().getText().size(), 32u);
	name().setText("Bob", true);
	// With a row selected as well, only the message with the name may go out, not a join of
	// channel 4.
	list().setSelection(1);
	onChannelDialogEvent(1001, 0);
	EXPECT_EQ(takeCalls(), Calls{GameWire::withText({0x9A}, "Bob")});
	g_engine.deleteClosedWindows();

	open(false);
	onChannelDialogEvent(1001, 0);
	EXPECT_EQ(takeCalls(), Calls{});
	g_engine.deleteClosedWindows();
	EXPECT_EQ(dialog(), nullptr);

	// Events for another dialog on top do nothing.
	onChannelDialogEvent(1000, 0);
	EXPECT_EQ(takeCalls(), Calls{});
}
