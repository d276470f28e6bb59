/*
 * Shows one message box at a time through the code that produces it in the client, then checks who
 * owns it and whether it outlasts leaving the game. Each case is a row of a table: a call that
 * opens the box, the dialog type to look it up by, and the expected owner. Rows that need server
 * messages go through receive(), which wraps the bytes as a packet for a fresh protocol object;
 * the others call the client's function directly. The rows share the global engine, so the loop
 * clears the dialogs after each one.
 */
#include "NetFixture.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "gui/GUI_Window.h"
#include "net/Connection.h"
#include "net/LoginPacket.h"
#include "net/ProtocolGame.h"
#include "net/ProtocolLogin.h"
#include "net/ProtocolNotices.h"
#include "net/WebLogin.h"
#include "support/PacketInput.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/MessageWindow.h"

#include <SDL.h>
#include <functional>
#include <gtest/gtest.h>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Takes the bytes by value, so a row can pass a literal opcode and get the whole message back:
// {0x11} with "8.0" gives 0x11, a u16 count of 3, then the three characters.
Bytes withString(Bytes bytes, const std::string& text)
{
	addString(bytes, text);
	return bytes;
}

// One packet of a game or login server at the version, through the real receive path.
template<typename ServerProtocol>
void receive(std::uint32_t version, const Bytes& messages)
{
	Bytes input = {0};
	input.insert(input.end(), messages.begin(), messages.end());
	// A failed assertion leaves only receive(), not the test that called it; the loop's own check
	// for the box still runs afterwards.
	ASSERT_TRUE(parsePacketInput(input.data(), input.size(), &version, 1,
		[] { return static_cast<Protocol*>(new ServerProtocol()); }));
}

class MessageBoxOwners : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The hint has to come before SDL_Init, which picks the video driver; "dummy" lets the
		// test run without a display.
		SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
		ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
		m_savedVersion = g_clientVersion;
	}
	void TearDown() override
	{
		// Closing a dialog and deleting its window are separate steps, so both are needed, in this
		// order.
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
		g_engine.closeConnection();
		g_clientVersion = m_savedVersion;
		// The feature set follows from the version, so restoring the number alone would leave the
		// features of the last case's version in force for later tests.
		g_game.setupFeatures(g_clientVersion, g_clientVersion);
		SDL_Quit();
	}

	std::uint32_t m_savedVersion = 0;
};
}

// Every box the servers' messages and the way in show, and whose it is. A game session that closes
// before the player entered takes the game's boxes with it, those the game shows from the game
// server's messages, and leaves the way in's: what refused or advised the login, why the connection
// failed, what is still under way.
TEST_F(MessageBoxOwners, TheGamesBoxesGoWithASessionThatNeverEnteredAndTheWayInsStay)
{
	const struct
	{
		const char* what;
		std::function<void()> show;
		std::int32_t dialogType;
		DialogOwner owner;
	} cases[] = {
		{"the game server asks for a newer client", [] { receive<ProtocolGame>(772, withString({0x11}, "8.0")); },
			MESSAGE_DIALOG_TYPE, DialogOwner::Program},
		{"the game server refuses the login", [] { receive<ProtocolGame>(772, withString({0x14}, "Banned.")); },
			MESSAGE_DIALOG_TYPE, DialogOwner::Program},
		{"the game server advises at login", [] { receive<ProtocolGame>(772, withString({0x15}, "Welcome.")); },
			MESSAGE_DIALOG_TYPE, DialogOwner::Program},
		{"the game server asks for a new token", [] { receive<ProtocolGame>(1098, {0x18, 0}); }, MESSAGE_DIALOG_TYPE,
			DialogOwner::Program},
		{"the game server has no character data yet", [] { receive<ProtocolGame>(1215, {0xDA, 0, 1}); },
			MESSAGE_DIALOG_TYPE, DialogOwner::Game},
		{"a market message", [] { g_game.showTextMessage(MessageMode::Market, "Offer accepted."); },
			MESSAGE_DIALOG_TYPE, DialogOwner::Game},
		{"a game message the client does not know", [] { receive<ProtocolGame>(772, {0x01}); }, MESSAGE_DIALOG_TYPE,
			DialogOwner::Game},
		{"the game connection fails", [] { showConnectionError(Connection::ERROR_RECEIVE, "game"); },
			MESSAGE_DIALOG_TYPE, DialogOwner::Program},
		{"the login is refused before it is sent", [] { reportLoginRefusal(LoginRefusal::NoRandomKey); },
			MESSAGE_DIALOG_TYPE, DialogOwner::Program},
		{"the connecting notice", [] { showConnectingNotice("Connecting to the game world. Please wait."); },
			MESSAGE_DIALOG_TYPE, DialogOwner::Program},
		{"the login server refuses", [] { receive<ProtocolLogin>(772, withString({0x0A}, "Wrong password.")); },
			MESSAGE_DIALOG_TYPE, DialogOwner::Program},
		{"the login server asks for a token", [] { receive<ProtocolLogin>(1098, {0x0D, 0}); }, MESSAGE_DIALOG_TYPE,
			DialogOwner::Program},
		{"the login server asks for a newer client", [] { receive<ProtocolLogin>(772, {0x1E, 0, 0, 0, 0, 0}); },
			MESSAGE_DIALOG_TYPE, DialogOwner::Program},
		{"a login message the client does not know", [] { receive<ProtocolLogin>(772, {0x01}); }, MESSAGE_DIALOG_TYPE,
			DialogOwner::Program},
		{"the message of the day", [] { receive<ProtocolLogin>(772, withString({0x14}, "4711\nHello.")); },
			MOTD_DIALOG_TYPE, DialogOwner::Program},
		{"the web login refuses", [] { parseWebLoginReply(R"({"errorCode":3,"errorMessage":"Wrong password."})"); },
			MESSAGE_DIALOG_TYPE, DialogOwner::Program},
	};
	for(const auto& test : cases)
	{
		SCOPED_TRACE(test.what);
		test.show();
		const GUI_Window* box = g_engine.findDialog(test.dialogType);
		// Stops the test when no box appeared, because the next line reads the owner through this
		// pointer.
		ASSERT_NE(box, nullptr);
		EXPECT_EQ(box->getOwner(), test.owner);
		g_engine.leaveGame();
		// Compares two booleans, so it fails both when a Program box vanished and when a Game box
		// stayed.
		EXPECT_EQ(g_engine.findDialog(test.dialogType) != nullptr, test.owner == DialogOwner::Program);
		// The lookup goes by type alone and nearly all rows use MESSAGE_DIALOG_TYPE, so a Program
		// box left open here could be taken for the next row's.
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
		// The message of the day carries a number, 4711 in its row; resetting the remembered one
		// keeps it from reaching a later case or test.
		g_engine.setLastMotd(0);
	}
}
