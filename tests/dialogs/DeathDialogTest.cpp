#include "InGameDialogFixture.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "gui/GUI_Window.h"
#include "net/CharacterDetail.h"
#include "net/Connection.h"
#include "net/NetworkMessage.h"
#include "net/ProtocolGame.h"
#include "support/EngineTestAccess.h"
#include "ui/dialogs/CharacterList.h"
#include "ui/dialogs/DeathDialog.h"
#include "ui/dialogs/DialogTypes.h"
#include "world/Creature.h"
#include "world/Map.h"

#include <algorithm>

namespace
{
const std::uint32_t OK_EVENT = 1001;

using Sent = std::vector<std::string>;
}

class DeathDialog : public InGameDialog
{
protected:
	void SetUp() override
	{
		InGameDialog::SetUp();
		auto* player = new Creature();
		player->setId(7);
		player->setType(0);
		player->setName("Mira");
		g_map.addCreature(7, player);
		g_map.setLocalPlayer(player);
		// Registering the player tells the battle list, which is not what these tests look at.
		takeSent();
		std::vector<CharacterDetail>& characters = g_engine.getCharacterList();
		characters.assign(3, CharacterDetail());
		characters[0].m_name = "Ann";
		characters[1].m_name = "Mira";
		characters[2].m_name = "Mira";
		g_engine.setSelectedCharacterIndex(0);
	}

	void TearDown() override
	{
		// A logout after death without a character list opened since leaves the list's re-entry
		// armed: the next test's character list would enter by itself.
		clearCharacterListReconnect();
		g_engine.getCharacterList().clear();
		InGameDialog::TearDown();
	}

	// Mira in the game over a game connection of her own, with no re-entry an earlier test left
	// waiting (the character list it opened uses that up).
	static bool enterOverAGameConnection()
	{
		openCharacterList();
		g_engine.closeDialogs();
		g_engine.setSelectedCharacterIndex(1);
		if(!g_engine.connect(true))
			return false;
		NetworkMessage enter;
		enter.addU8(0x0F);
		enter.setOffset(0);
		g_connection->getProtocol()->getProtocolGame()->parseMessage(enter);
		return true;
	}
};

TEST_F(DeathDialog, KindFollowsTheDeathTypeAndPenalty)
{
	struct Case
	{
		std::uint8_t m_type;
		std::uint8_t m_percent;
		std::int32_t m_width;
		std::int32_t m_height;
		std::string m_penaltyLine; // empty: the kind shows none
	};
	const Case cases[] = {
		{0, 100, 340, 162, ""},
		{0, 30, 340, 207, "This death penalty has been reduced by 70%"},
		{0, 0, 340, 207, "This death penalty has been reduced by 100%"},
		// More than 100 from the server shows no reduction rather than a wrapped-around number.
		{0, 250, 340, 207, "This death penalty has been reduced by 0%"},
		{1, 30, 430, 192, "This death penalty has been reduced by 100%"},
		{1, 100, 430, 192, "This death penalty has been reduced by 100%"},
		{5, 30, 340, 162, ""},
	};
	for(const Case& test : cases)
	{
		openDeathDialog(test.m_type, test.m_percent);
		const GUI_Window* window = g_engine.getCurrentDialog();
		ASSERT_NE(window, nullptr);
		EXPECT_EQ(window->getTitle(), "You are dead");
		EXPECT_EQ(window->getRect().w, test.m_width) << int(test.m_type) << " " << int(test.m_percent);
		EXPECT_EQ(window->getRect().h, test.m_height) << int(test.m_type) << " " << int(test.m_percent);
		EXPECT_TRUE(childRect(window, 2001) == Rect(test.m_width - 56, test.m_height - 30, 43, 20));
		EXPECT_TRUE(childRect(window, 2000) == Rect(test.m_width - 109, test.m_height - 30, 43, 20));
		const std::vector<std::string> lines = labelTexts(window);
		EXPECT_EQ(lines.front().rfind("Alas! Brave adventurer", 0), 0u);
		EXPECT_EQ(lines.back(), "Simply click on 'Ok' to resume your journeys!");
		const bool hasPenalty = std::find(lines.begin(), lines.end(), test.m_penaltyLine) != lines.end();
		EXPECT_EQ(hasPenalty, !test.m_penaltyLine.empty()) << int(test.m_type) << " " << int(test.m_percent);
		// Each death replaces the dialog of the one before.
		g_engine.deleteClosedWindows();
		EXPECT_EQ(g_engine.getCurrentDialog(), window);
	}
}

TEST_F(DeathDialog, WaitsBehindAnotherDialogAndIgnoresEventsUntilCurrent)
{
	auto* other = new GUI_Window(Rect(0, 0, 100, 100), "Other", 12, DialogOwner::Program);
	g_engine.showDialog(other, false);
	openDeathDialog(0, 100);
	onDeathDialog(OK_EVENT, 0);
	EXPECT_EQ(g_engine.getCurrentDialog(), other);
	EXPECT_TRUE(takeSent().empty());
	g_engine.closeDialog(other);
	EXPECT_EQ(currentDialogType(), DEATH_DIALOG_TYPE);
}

TEST_F(DeathDialog, OkWithTheFeatureEntersAgainOverTheSameConnection)
{
	g_game.enableFeature(FeatureEnterAfterDeath);
	openDeathDialog(0, 100);
	pressKey(SDLK_RETURN);
	EXPECT_EQ(g_engine.findDialog(DEATH_DIALOG_TYPE), nullptr);
	EXPECT_EQ(takeSent(), Sent{"sent 0f"});
	EXPECT_NE(g_connection, nullptr);
	// The first character of that name is selected.
	EXPECT_EQ(g_engine.getSelectedCharacterIndex(), 1);
}

TEST_F(DeathDialog, OkWithoutTheFeatureLogsOutAndDropsTheConnection)
{
	g_engine.connect(false);
	g_game.onGmActions();
	openDeathDialog(0, 100);
	onDeathDialog(OK_EVENT, 0);
	// The connection is the login one, so the logout sends nothing but still ends the GM actions.
	EXPECT_EQ(takeSent(), Sent{});
	EXPECT_FALSE(g_game.hasGmActions());
	EXPECT_EQ(g_connection, nullptr);
	EXPECT_EQ(g_engine.getSelectedCharacterIndex(), 1);
}

TEST_F(DeathDialog, OkWithoutTheFeatureEntersAgainFromTheCharacterListThatTheGameConnectionReopens)
{
	// Closing a game connection reopens the character list at once; it must press Ok by itself.
	ASSERT_TRUE(enterOverAGameConnection());
	openDeathDialog(0, 100);
	onDeathDialog(OK_EVENT, 0);
	EXPECT_EQ(g_connection, nullptr);
	EXPECT_NE(g_engine.findDialog(CHARACTER_LIST_DIALOG_TYPE), nullptr);
	drainEvents();
	// The list's Ok connects to the same character's world again.
	ASSERT_NE(g_connection, nullptr);
	EXPECT_NE(g_connection->getProtocol()->getProtocolGame(), nullptr);
	g_engine.closeConnection();
	g_engine.closeDialogs();
}

TEST_F(DeathDialog, LeavingTheGameAfterOkStopsAtTheCharacterList)
{
	// With the feature Ok enters again over the same connection, so nothing may wait for the
	// character list, whether the player logs out or the server ends the connection; and a logout
	// the player asks for (Ctrl+L) drops any re-entry still armed.
	const struct
	{
		bool enterAfterDeath;
		bool playerLogsOut;
	} cases[] = {{true, true}, {true, false}, {false, true}};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "enter after death " << c.enterAfterDeath << ", logout " << c.playerLogsOut);
		ASSERT_TRUE(enterOverAGameConnection());
		if(c.enterAfterDeath)
		{
			g_game.enableFeature(FeatureEnterAfterDeath);
			openDeathDialog(0, 100);
			onDeathDialog(OK_EVENT, 0);
			ASSERT_NE(g_connection, nullptr);
		}
		else
			setCharacterListReconnect();
		if(c.playerLogsOut)
			g_game.sendLogout();
		g_engine.closeConnection();
		EXPECT_NE(g_engine.findDialog(CHARACTER_LIST_DIALOG_TYPE), nullptr);
		drainEvents();
		EXPECT_EQ(g_connection, nullptr);
		g_engine.closeConnection();
		g_engine.closeDialogs();
		g_game.disableFeature(FeatureEnterAfterDeath);
	}
}

TEST_F(DeathDialog, OkOutOfTheGameOnlyCloses)
{
	EngineTestAccess::setInGame(g_engine, false);
	g_engine.connect(false);
	openDeathDialog(0, 100);
	onDeathDialog(OK_EVENT, 0);
	EXPECT_EQ(g_engine.findDialog(DEATH_DIALOG_TYPE), nullptr);
	EXPECT_TRUE(takeSent().empty());
	EXPECT_NE(g_connection, nullptr);
	EXPECT_EQ(g_engine.getSelectedCharacterIndex(), 0);
}

TEST_F(DeathDialog, AnUnknownNameKeepsTheSelection)
{
	g_engine.getCharacterList()[1].m_name = "mira";
	g_engine.getCharacterList()[2].m_name = "Mirabel";
	g_game.enableFeature(FeatureEnterAfterDeath);
	openDeathDialog(1, 0);
	onDeathDialog(OK_EVENT, 0);
	EXPECT_EQ(g_engine.getSelectedCharacterIndex(), 0);
}

TEST_F(DeathDialog, CancelLogsOutAndDropsTheConnectionInOrOutOfTheGame)
{
	for(const bool inGame : {true, false})
	{
		EngineTestAccess::setInGame(g_engine, inGame);
		g_engine.connect(false);
		g_game.onGmActions();
		openDeathDialog(0, 100);
		pressKey(SDLK_ESCAPE);
		EXPECT_EQ(g_engine.findDialog(DEATH_DIALOG_TYPE), nullptr) << inGame;
		// A logout on the login connection sends nothing; in the game it still ends the GM actions.
		EXPECT_EQ(takeSent(), Sent{}) << inGame;
		EXPECT_EQ(g_game.hasGmActions(), !inGame) << inGame;
		EXPECT_EQ(g_connection, nullptr) << inGame;
	}
}
