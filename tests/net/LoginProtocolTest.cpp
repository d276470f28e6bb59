#include "NetFixture.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/DeploymentSettings.h"
#include "game/Game.h"
#include "gui/GUI_Console.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_ListBox.h"
#include "gui/GUI_Window.h"
#include "net/ProtocolLogin.h"
#include "net/ProtocolNotices.h"
#include "net/WebLogin.h"
#include "net/RsaKey.h"
#include "net/SecureRandom.h"
#include "support/EngineTestAccess.h"
#include "support/KeyEvents.h"
#include "support/LogCapture.h"
#include "support/TestRsaKey.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/MessageWindow.h"
#include "ui/dialogs/ProtocolOptions.h"
#include "world/ClassicThingTypeFile.h"
#include "world/SpriteCatalog.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <zlib.h>

namespace
{
using Bytes = std::vector<std::uint8_t>;

}

class LoginProtocol : public NetFixture
{
protected:
	void SetUp() override
	{
		NetFixture::SetUp();
		m_savedVersion = g_clientVersion;
		g_engine.setAccountName("1234567");
		g_engine.setPassword("secret");
		g_engine.setAuthToken("");
		g_engine.setLastMotd(0);
		g_engine.setCharacterList({});
		g_datSignature = 0x11111111;
		g_sprSignature = 0x22222222;
		g_pictureSignature = 0x33333333;
	}

	void TearDown() override
	{
		NetFixture::TearDown();
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
		g_engine.setProxy("");
		g_engine.setProxyAuth("");
		g_rsaKey = RsaKey();
		g_clientVersion = m_savedVersion;
		g_game.setupFeatures(g_clientVersion, g_clientVersion);
	}

	// Starts a login at the version the way the login dialog does: "Connecting", then connect; by
	// default to the scripted server.
	void startLogin(std::uint32_t version, const std::string& host = "127.0.0.1", std::uint16_t port = 0)
	{
		g_clientVersion = version;
		g_game.setupFeatures(version, version);
		g_engine.closeDialogs();
		showMessage("Connecting", "Your character list is being loaded. Please wait.", DialogOwner::Program);
		g_engine.setLoginHost(host);
		g_engine.setLoginPort(std::to_string(port ? port : m_server.getPort()));
		m_stream.clear();
		m_consumed = 0;
		g_engine.connect(false);
	}

	// Waits for the login packet and returns it without its length prefix.
	Bytes loginPacket()
	{
		EXPECT_TRUE(pollUntil([this] { return state() == Connection::STATE_CONNECTED || state() >= Connection::STATE_CLOSED; }));
		EXPECT_TRUE(m_server.acceptClient());
		EXPECT_TRUE(m_server.waitReceived(2));
		Bytes stream = m_server.received();
		EXPECT_TRUE(m_server.waitReceived(2 + readU16(stream.data())));
		stream = m_server.received();
		Bytes packet;
		EXPECT_TRUE(cutPacket(stream, packet));
		return packet;
	}

	const GUI_Window* messageWindow() const { return g_engine.findDialog(MESSAGE_DIALOG_TYPE); }

	std::uint32_t m_savedVersion = 772;
};

TEST_F(LoginProtocol, TheLoginPacketAtEachGenerationAndTheReplyThatFollows)
{
	struct Case
	{
		std::uint32_t m_version;
		bool m_checksum;
		std::uint8_t m_secondByte;
		bool m_encrypted;
		bool m_accountAsText;
		bool m_versionAndPreview;
		bool m_graphicsAndToken;
	};
	const Case cases[] = {
		{760, false, 2, false, false, false, false},
		{772, false, 2, true, false, false, false},
		{1012, true, 2, true, true, true, false},
		{1098, true, 2, true, true, true, true},
		{1250, true, 5, true, true, true, true},
	};
	LogCapture log;
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.m_version);
		// The engine holds the account and the password as the login dialog took them, in UTF-8
		// (a umlaut C3 A4, e acute C3 A9); the login message carries Latin-1 (E4, E9).
		g_engine.setAccountName(test.m_accountAsText ? "pl\xc3\xa4yer@example.test" : "1234567");
		g_engine.setPassword("s\xc3\xa9" "cret");
		g_engine.setAuthToken(test.m_graphicsAndToken ? "654321" : "");
		log.clear();
		startLogin(test.m_version);
		const Bytes packet = loginPacket();
		WireReader reader{packet};
		if(test.m_checksum)
		{
			EXPECT_EQ(reader.u32(), adler32(1, packet.data() + 4, uInt(packet.size() - 4)));
		}
		EXPECT_EQ(reader.u8(), 0x01);
		EXPECT_EQ(reader.u8(), test.m_secondByte);
		EXPECT_EQ(reader.u8(), 106);
		EXPECT_EQ(reader.u16(), 39);
		if(test.m_versionAndPreview)
		{
			EXPECT_EQ(reader.u32(), test.m_version);
		}
		EXPECT_EQ(reader.u32(), 0x11111111u);
		EXPECT_EQ(reader.u32(), 0x22222222u);
		EXPECT_EQ(reader.u32(), 0x33333333u);
		if(test.m_versionAndPreview)
		{
			EXPECT_EQ(reader.u8(), 0);
		}

		Bytes secrets = packet;
		WireReader block{secrets};
		std::uint32_t key[4] = {};
		if(test.m_encrypted)
		{
			secrets = reader.rsaBlock();
			ASSERT_EQ(secrets.size(), 128u);
			block.m_position = 0;
			EXPECT_EQ(block.u8(), 0);
			for(std::uint32_t& word : key)
				word = block.u32();
		}
		else
		{
			block.m_position = reader.m_position;
			// The old servers take the credentials in clear; the player's log says so.
			ASSERT_EQ(log.getLines().size(), 1u);
		}
		if(test.m_accountAsText)
		{
			EXPECT_EQ(block.string(), "pl\xe4yer@example.test");
		}
		else
		{
			EXPECT_EQ(block.u32(), 1234567u);
		}
		EXPECT_EQ(block.string(), "s\xe9" "cret");
		if(test.m_encrypted)
		{
			while(block.m_position < 128)
				EXPECT_EQ(block.u8(), 0xFF) << block.m_position;
		}
		else
			reader.m_position = block.m_position;
		if(test.m_graphicsAndToken)
		{
			EXPECT_EQ(reader.u8(), 1);
			EXPECT_EQ(reader.u8(), 1);
			reader.string();
			reader.string();
			const Bytes tokenBlock = reader.rsaBlock();
			WireReader token{tokenBlock};
			EXPECT_EQ(token.u8(), 0);
			EXPECT_EQ(token.string(), "654321");
			EXPECT_EQ(token.u8(), 1);
			EXPECT_EQ(token.u8(), 0xFF);
		}
		EXPECT_EQ(reader.m_position, packet.size());
		// From 1074 the game login sends the session key, so the password goes once it is sent;
		// before, every entry from the character list sends it again.
		EXPECT_EQ(g_engine.getPassword(), test.m_version >= 1074 ? "" : "s\xc3\xa9" "cret");

		// The reply: message of the day, session key and character list in one packet, then a close.
		m_peer = PeerFraming();
		m_peer.m_checksumMode = test.m_checksum ? 1 : 0;
		m_peer.m_xtea = test.m_encrypted;
		std::copy(key, key + 4, m_peer.m_key);
		Bytes reply = {0x14};
		addString(reply, "7\nWelcome!\nHave fun.");
		reply.push_back(0x28);
		addString(reply, "session-key");
		reply.push_back(0x64);
		if(test.m_version < 1012)
		{
			reply.push_back(1);
			addString(reply, "Knight");
			addString(reply, "Quellwelt");
			reply.insert(reply.end(), {0x7F, 0x00, 0x00, 0x01});
			appendU16(reply, 7172);
			if(test.m_versionAndPreview)
				reply.push_back(0);
		}
		else
		{
			reply.push_back(1);
			reply.push_back(3);
			addString(reply, "Quellwelt");
			addString(reply, "127.0.0.1");
			appendU16(reply, 7172);
			reply.push_back(0);
			reply.push_back(1);
			reply.push_back(3);
			addString(reply, "Knight");
		}
		if(test.m_version < 1080)
			appendU16(reply, 30);
		else
		{
			if(test.m_version >= 1082)
				reply.push_back(0);
			reply.push_back(1);
			appendU32(reply, std::uint32_t(std::time(nullptr) + 30 * 86400 + 3600));
		}
		ASSERT_TRUE(m_server.write(m_peer.frame(reply)));
		m_server.closeClient();
		ASSERT_TRUE(pollUntil([this] { return state() >= Connection::STATE_CLOSED; }));

		ASSERT_NE(g_engine.getCurrentDialog(), nullptr);
		EXPECT_EQ(g_engine.getCurrentDialog()->getDialogType(), MOTD_DIALOG_TYPE);
		EXPECT_EQ(windowText(g_engine.getCurrentDialog()), "Welcome!\nHave fun.");
		EXPECT_EQ(g_engine.getLastMotd(), 7u);
		EXPECT_EQ(messageWindow(), nullptr) << "the Connecting message closes and the close stays silent";
		EXPECT_EQ(g_engine.getSessionKey(), "session-key");
		ASSERT_EQ(g_engine.getCharacterList().size(), 1u);
		const CharacterDetail& character = g_engine.getCharacterList()[0];
		EXPECT_EQ(character.m_name, "Knight");
		EXPECT_EQ(character.m_worldName, "Quellwelt");
		EXPECT_EQ(character.m_worldAddress, "127.0.0.1");
		EXPECT_EQ(character.m_worldPort, 7172);
		EXPECT_TRUE(g_engine.isPremium());
		EXPECT_EQ(g_engine.getPremiumDays(), 30);
		g_engine.setLastMotd(0);
	}
}

TEST_F(LoginProtocol, APortOutsideTheRangeFailsAsItStartsInsteadOfWrapping)
{
	g_engine.setLoginHost("127.0.0.1");
	for(const char* port : {"99999", "65536", "-1", "0", "abc"})
	{
		SCOPED_TRACE(port);
		g_engine.closeDialogs();
		g_engine.setLoginPort(port);
		g_engine.connect(false);
		ASSERT_TRUE(pollUntil([this] { return state() >= Connection::STATE_CLOSED; }));
		ASSERT_NE(messageWindow(), nullptr);
		EXPECT_EQ(messageWindow()->getTitle(), "Connection Failed");
		EXPECT_EQ(windowText(messageWindow()), "Cannot connect to a login server.\n\nError: Cannot connect.");
	}
}

TEST_F(LoginProtocol, ServerErrorsAndUnknownMessagesShowTheirWindows)
{
	// A refused port: the box of code 3, and a line naming the address tried.
	std::uint16_t gonePort = 0;
	{
		ScriptedServer gone;
		gonePort = gone.getPort();
		g_engine.setLoginPort(std::to_string(gonePort));
	}
	g_engine.closeDialogs();
	{
		LogCapture log;
		g_engine.connect(false);
		ASSERT_TRUE(pollUntil([this] { return state() >= Connection::STATE_CLOSED; }));
		EXPECT_EQ(log.getLines(), std::vector<std::string>{"[Connection] " + g_engine.getLoginHost() + ":" +
			std::to_string(gonePort) + ": Connection refused."});
	}
	ASSERT_NE(messageWindow(), nullptr);
	EXPECT_EQ(messageWindow()->getTitle(), "Connection Failed");
	EXPECT_EQ(windowText(messageWindow()), "Cannot connect to a login server.\n\nError: Connection refused.");

	// An unknown opcode drops the rest of its packet and names itself; the connection stays open,
	// and the same message again brings no second window.
	startLogin(760);
	loginPacket();
	m_peer = PeerFraming();
	ASSERT_TRUE(m_server.write(m_peer.frame({0x99, 0x0A, 0, 0})));
	ASSERT_TRUE(m_server.write(m_peer.frame({0x99})));
	ASSERT_TRUE(pollUntil([this] { return messageWindow() && messageWindow()->getTitle() == "Error"; }));
	settleAndPoll();
	EXPECT_EQ(windowText(messageWindow()), "Received unsupported packet header: 0x99");
	EXPECT_TRUE(isMessageShown("Error", "Received unsupported packet header: 0x99"));
	EXPECT_EQ(state(), Connection::STATE_CONNECTED);

	Bytes sorry = {0x0A};
	addString(sorry, "Account name or password is not correct.");
	ASSERT_TRUE(m_server.write(m_peer.frame(sorry)));
	ASSERT_TRUE(pollUntil([this] { return messageWindow() && messageWindow()->getTitle() == "Sorry"; }));
	EXPECT_EQ(windowText(messageWindow()), "Account name or password is not correct.");

	// A server that answered and then closes was reached: no line about the address.
	LogCapture log;
	m_server.closeClient();
	ASSERT_TRUE(pollUntil([this] { return state() >= Connection::STATE_CLOSED; }));
	EXPECT_TRUE(log.getLines().empty()) << log.getLines().front();
}

// A server that answers but closes before its character list leaves the player waiting for a list
// that will not come: the "Connecting" notice gives way to the failure.
TEST_F(LoginProtocol, AServerClosingBeforeItsListEndsTheWait)
{
	startLogin(760);
	loginPacket();
	m_peer = PeerFraming();
	Bytes sessionKey = {0x28};
	addString(sessionKey, "session-key");
	ASSERT_TRUE(m_server.write(m_peer.frame(sessionKey)));
	m_server.closeClient();
	ASSERT_TRUE(pollUntil([this] { return state() >= Connection::STATE_CLOSED; }));
	EXPECT_EQ(g_engine.countDialogs(MESSAGE_DIALOG_TYPE), 1u);
	EXPECT_TRUE(isMessageShown("Connection Failed", "Cannot connect to a login server.\n\nError: Failed to call recv()."));
}

// A message repeated over a whole packet leaves one box, without building and closing a window for
// every repetition (the "Connecting" box is the one closed), and the rest of the packet is read.
TEST_F(LoginProtocol, APacketOfRepeatedErrorsOpensOneBox)
{
	Bytes banned;
	addString(banned, "Your account is banned.");
	const struct
	{
		std::uint8_t m_opcode;
		Bytes m_body;
		const char* m_title;
		const char* m_text;
	} cases[] = {
		{0x0A, banned, "Sorry", "Your account is banned."},
		{0x0B, banned, "Sorry", "Your account is banned."},
		{0x0D, {0}, "Two-Factor Authentification", "Invalid authentification token.\nPlease enter a new, valid token:"},
		{0x15, {0, 0, 0, 0, 0}, "Error", "Client needs update."},
	};
	for(const auto& repeated : cases)
	{
		SCOPED_TRACE(int(repeated.m_opcode));
		g_engine.setSessionKey("");
		startLogin(760);
		loginPacket();
		m_peer = PeerFraming();
		Bytes messages;
		for(std::size_t i = 0; i < 2000; ++i)
		{
			messages.push_back(repeated.m_opcode);
			messages.insert(messages.end(), repeated.m_body.begin(), repeated.m_body.end());
		}
		messages.push_back(0x28);
		addString(messages, "key");
		g_engine.deleteClosedWindows();
		ASSERT_TRUE(m_server.write(m_peer.frame(messages)));
		ASSERT_TRUE(pollUntil([] { return g_engine.getSessionKey() == "key"; }));
		EXPECT_TRUE(isMessageShown(repeated.m_title, repeated.m_text));
		EXPECT_EQ(g_engine.countDialogs(MESSAGE_DIALOG_TYPE), 1u);
		EXPECT_LE(EngineTestAccess::closedDialogCount(g_engine), 1u);
		g_engine.closeConnection();
	}
}

TEST_F(LoginProtocol, CharacterListsOfBothLayouts)
{
	struct Case
	{
		const char* m_name;
		std::uint32_t m_version;
		Bytes m_reply;
		std::vector<std::string> m_names;
		std::string m_lastAddress;
		bool m_premium;
		std::int32_t m_days;
	};
	Bytes unknownWorld = {0x64, 1, 2};
	addString(unknownWorld, "Quellwelt");
	addString(unknownWorld, "game.example.test");
	appendU16(unknownWorld, 7172);
	unknownWorld.push_back(1);
	unknownWorld.push_back(2);
	unknownWorld.push_back(9);
	addString(unknownWorld, "Lost");
	unknownWorld.push_back(2);
	addString(unknownWorld, "Found");
	unknownWorld.push_back(1);
	unknownWorld.push_back(0);
	appendU32(unknownWorld, std::uint32_t(std::time(nullptr) - 3600));

	Bytes oldList = {0x64, 1};
	addString(oldList, "Old");
	addString(oldList, "Quellwelt");
	oldList.insert(oldList.end(), {0x0A, 0x00, 0x00, 0x07});
	appendU16(oldList, 7172);
	appendU16(oldList, 0xFFFF);

	Bytes outfits = {0x65, 1};
	appendU16(outfits, 80);
	appendU16(outfits, 128);
	outfits.insert(outfits.end(), {1, 2, 3, 4, 3});
	for(std::uint32_t value : {100u, 200u, 50u, 60u})
		appendU32(outfits, value);
	addString(outfits, "Sorcerer");
	addString(outfits, "Dressed");
	addString(outfits, "Quellwelt");
	outfits.insert(outfits.end(), {0x7F, 0x00, 0x00, 0x01});
	appendU16(outfits, 7172);
	appendU16(outfits, 0xFFFF);

	const Case cases[] = {
		{"unknown world at 1098, premium end in the past", 1098, unknownWorld, {"", "Found"}, "game.example.test", false, 0},
		{"0xFFFF days before 1080", 772, oldList, {"Old"}, "10.0.0.7", true, -1},
		{"0xFFFF days with outfits", 772, outfits, {"Dressed"}, "127.0.0.1", true, 0},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.m_name);
		startLogin(test.m_version);
		const Bytes packet = loginPacket();
		m_peer = PeerFraming();
		m_peer.m_checksumMode = test.m_version >= 830 ? 1 : 0;
		m_peer.m_xtea = true;
		// The key sits at the start of the first RSA block.
		const std::size_t blockStart = test.m_version >= 1012 ? 4 + 1 + 1 + 1 + 2 + 4 + 12 + 1 : 1 + 1 + 1 + 2 + 12;
		const Bytes block = decryptWithTestKey(packet.data() + blockStart);
		for(int i = 0; i < 4; ++i)
			m_peer.m_key[i] = readU32(block.data() + 1 + 4 * i);
		ASSERT_TRUE(m_server.write(m_peer.frame(test.m_reply)));
		ASSERT_TRUE(pollUntil([&] { return g_engine.getCharacterList().size() == test.m_names.size(); }));
		std::vector<std::string> names;
		for(const CharacterDetail& character : g_engine.getCharacterList())
			names.push_back(character.m_name);
		EXPECT_EQ(names, test.m_names);
		EXPECT_EQ(g_engine.isPremium(), test.m_premium);
		EXPECT_EQ(g_engine.getPremiumDays(), test.m_days);
		EXPECT_EQ(g_engine.getAccountStatus(), test.m_version >= 1082 ? 1 : 0);
		// The address bytes on the wire, lowest first, as dotted text.
		EXPECT_EQ(g_engine.getCharacterList().back().m_worldAddress, test.m_lastAddress);
		EXPECT_EQ(g_engine.hasCharacterListOutfits(), test.m_reply[0] == 0x65);
		g_engine.setCharacterList({});
	}
}

TEST_F(LoginProtocol, CredentialsTooLongForTheRsaBlockAreNeverSent)
{
	// 1 + 16 + 2 + 80 + 2 + 30 = 131 bytes: more than the block holds.
	g_engine.setAccountName(std::string(80, 'a'));
	g_engine.setPassword(std::string(30, 'p'));
	startLogin(1250);
	ASSERT_TRUE(pollUntil([this] { return g_connection == nullptr || state() >= Connection::STATE_CLOSED; }));
	EXPECT_EQ(g_connection, nullptr);
	ASSERT_NE(messageWindow(), nullptr);
	EXPECT_EQ(windowText(messageWindow()), "The account name or password is too long.");
	m_server.acceptClient(200);
	EXPECT_FALSE(m_server.waitReceived(1, 200));
	EXPECT_TRUE(m_server.received().empty());
}

// Without a random key the login must not go out, and the player learns the true reason.
TEST_F(LoginProtocol, ALoginWithoutARandomKeyIsNeverSent)
{
	replaceSecureRandomSource([](void*, std::size_t) { return false; });
	startLogin(1250);
	ASSERT_TRUE(pollUntil([this] { return g_connection == nullptr || state() >= Connection::STATE_CLOSED; }));
	replaceSecureRandomSource(nullptr);
	EXPECT_EQ(g_connection, nullptr);
	EXPECT_TRUE(isMessageShown("Connection Failed", "No secure random numbers for the encryption key are available."));
	m_server.acceptClient(200);
	EXPECT_FALSE(m_server.waitReceived(1, 200));
	EXPECT_TRUE(m_server.received().empty());
}

// The built-in key's private half is in the project's sources, so a login under it reaches no other
// machine; a listener on this machine's own network address stands for one. A proxy takes the
// bytes beyond this machine whatever the host. The loopback login without a proxy is the one of
// the generations test above.
TEST_F(LoginProtocol, TheBuiltInKeyCarriesNoLoginBeyondThisMachine)
{
	const std::string away = otherAddressOfThisMachine();
	if(away.empty())
		GTEST_SKIP() << "this machine has no address outside the loopback";
	ScriptedServer remote(away);
	ASSERT_NE(remote.getPort(), 0);
	const std::string connectReply = "HTTP/1.1 200 Connection established\r\n\r\n";
	struct Case
	{
		const char* m_name;
		bool m_viaProxy;
		bool m_chosen;
	};
	const Case cases[] = {
		{"another machine", false, false},
		{"this machine through a proxy", true, false},
		{"another machine under a chosen key", false, true},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.m_name);
		if(test.m_chosen)
			ASSERT_TRUE(g_rsaKey.setModulus(DEFAULT_RSA_MODULUS));
		g_engine.setProxy(test.m_viaProxy ? "127.0.0.1:" + std::to_string(m_server.getPort()) : "");
		ScriptedServer& peer = test.m_viaProxy ? m_server : remote;
		startLogin(772, test.m_viaProxy ? "127.0.0.1" : away, test.m_viaProxy ? 7171 : remote.getPort());
		ASSERT_TRUE(pollUntil([&] { return peer.acceptClient(0) || !g_connection; }));
		std::size_t before = 0;
		if(test.m_viaProxy)
		{
			ASSERT_TRUE(pollUntil([&] {
				peer.drain();
				const std::string head(peer.received().begin(), peer.received().end());
				return head.find("\r\n\r\n") != std::string::npos;
			}));
			ASSERT_EQ(std::string(peer.received().begin(), peer.received().begin() + 8), "CONNECT ");
			before = peer.received().size();
			ASSERT_TRUE(peer.write(Bytes(connectReply.begin(), connectReply.end())));
		}
		if(test.m_chosen)
		{
			EXPECT_TRUE(pollUntil([&] {
				peer.drain();
				return peer.received().size() >= before + 2;
			}));
		}
		else
		{
			ASSERT_TRUE(pollUntil([] { return g_connection == nullptr; }));
			ASSERT_NE(messageWindow(), nullptr);
			const std::string text = windowText(messageWindow());
			EXPECT_NE(text.find("RsaModulus"), std::string::npos) << text;
			EXPECT_NE(text.find("\"deployment.cfg\""), std::string::npos) << text;
			EXPECT_FALSE(peer.waitReceived(before + 1, 200));
			EXPECT_EQ(peer.received().size(), before);
		}
		g_engine.closeConnection();
		peer.closeClient();
	}
}

// The proxy's credentials as the player typed them into the Protocol Options, a letter Latin-1 has
// (\u00fc) and one it lacks (\u0142) alike, reach the proxy in UTF-8 (c3 bc, c5 82), as the Basic
// scheme takes them (RFC 7617), in base64 (RFC 4648).
TEST_F(LoginProtocol, TheProxysCredentialsReachItInUtf8)
{
	ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
	g_engine.setProxy("127.0.0.1:" + std::to_string(m_server.getPort()));
	openProtocolOptions();
	for(int box = 0; box < 3; ++box)
		pressAndRelease(SDLK_TAB, SDL_SCANCODE_TAB, 0);
	typeText({"j", "\xc3\xbc", "r", "g", "e", "n", ":", "h", "a", "s", "\xc5\x82", "o"});
	pressAndRelease(SDLK_RETURN, SDL_SCANCODE_RETURN, 0);
	SDL_Quit();
	ASSERT_EQ(g_engine.findDialog(PROTOCOL_OPTIONS_TYPE), nullptr);
	startLogin(772, "127.0.0.1", 7171);
	ASSERT_TRUE(pollUntil([this] { return m_server.acceptClient(0) || !g_connection; }));
	std::string head;
	ASSERT_TRUE(pollUntil([&] {
		m_server.drain();
		head.assign(m_server.received().begin(), m_server.received().end());
		return head.find("\r\n\r\n") != std::string::npos;
	}));
	// "j\xc3\xbcrgen:has\xc5\x82o" in base64.
	EXPECT_NE(head.find("\r\nProxy-Authorization: Basic asO8cmdlbjpoYXPFgm8=\r\n"), std::string::npos) << head;
	g_engine.closeConnection();
	m_server.closeClient();
}

namespace
{
// One received packet of the login server, parsed at the version as the connection hands it over.
void parseLoginReply(std::uint32_t version, const Bytes& payload)
{
	g_clientVersion = version;
	g_game.setupFeatures(version, version);
	auto message = std::make_unique<NetworkMessage>();
	std::copy(payload.begin(), payload.end(), message->getBuffer());
	message->setLength(std::uint32_t(payload.size()));
	auto protocol = std::make_unique<ProtocolLogin>();
	protocol->parseMessages(*message);
}

const char HOSTILE_WORLD[] = "PING\r\nSET pwned 1\r\nQUIT\r\n";

// A list of the 1012 layout: Knight on the world given, at the address given (this machine by
// default), Druid on "Quellwelt" on this machine, both at the port.
Bytes worldListReply(const std::string& world, std::uint16_t port, const std::string& address = "127.0.0.1")
{
	Bytes reply = {0x64, 2, 0};
	addString(reply, world);
	addString(reply, address);
	appendU16(reply, port);
	reply.push_back(0);
	reply.push_back(1);
	addString(reply, "Quellwelt");
	addString(reply, "127.0.0.1");
	appendU16(reply, port);
	reply.push_back(0);
	reply.insert(reply.end(), {2, 0});
	addString(reply, "Knight");
	reply.push_back(1);
	addString(reply, "Druid");
	reply.insert(reply.end(), {0, 0});
	appendU32(reply, 0);
	return reply;
}
}

// The world name is shown in the list at every version; from 1102 it is also sent as a raw line to
// the address the list names, where a line break or any other control byte would carry commands of
// the server's choosing: only there are its characters left out, and the player is told so before
// the list shows. A name as long as a list can carry is no reason. Each list layout and the web
// login's reply, at versions below, at and after 1102.
TEST_F(LoginProtocol, OnlyWorldNamesThatCannotBeSentAsALineLeaveTheirCharactersOut)
{
	struct Name
	{
		std::string m_world;
		// As a JSON string of the web login's reply; null where that cannot carry the name.
		const char* m_json;
		bool m_control;
	};
	const std::string longName(300, 'w');
	const Name names[] = {
		{"Quellwelt Abenteuerland Nord-Ost2", "Quellwelt Abenteuerland Nord-Ost2", false},
		{longName, longName.c_str(), false},
		{"Gr\xFCnwald", nullptr, false},
		{"Quellwelt\n", "Quellwelt\\n", true},
		{HOSTILE_WORLD, "PING\\r\\nSET pwned 1\\r\\nQUIT\\r\\n", true},
		{"Quell\twelt", "Quell\\twelt", true},
		{"Quell\x7Fwelt", "Quell\x7Fwelt", true},
		{std::string("Quell\0welt", 10), nullptr, true},
	};
	const auto oldList = [](const std::string& world) {
		Bytes reply = {0x64, 2};
		for(const char* name : {"Knight", "Druid"})
		{
			addString(reply, name);
			addString(reply, name == std::string("Knight") ? world : "Quellwelt");
			reply.insert(reply.end(), {0x7F, 0x00, 0x00, 0x01});
			appendU16(reply, 7172);
		}
		appendU16(reply, 0);
		return reply;
	};
	const auto outfitList = [](const std::string& world) {
		Bytes reply = {0x65, 2};
		for(const char* name : {"Knight", "Druid"})
		{
			reply.insert(reply.end(), 4 + 5 + 16, 0);
			addString(reply, "Knight");
			addString(reply, name);
			addString(reply, name == std::string("Knight") ? world : "Quellwelt");
			reply.insert(reply.end(), {0x7F, 0x00, 0x00, 0x01});
			appendU16(reply, 7172);
		}
		appendU16(reply, 0);
		return reply;
	};
	const auto webReply = [](const char* world) {
		return std::string("{\"playdata\":{\"worlds\":[{\"id\":0,\"name\":\"") + world +
			"\",\"externaladdress\":\"127.0.0.1\",\"externalport\":7172},"
			"{\"id\":1,\"name\":\"Quellwelt\",\"externaladdress\":\"127.0.0.1\",\"externalport\":7172}],"
			"\"characters\":[{\"worldid\":0,\"name\":\"Knight\"},{\"worldid\":1,\"name\":\"Druid\"},"
			"{\"worldid\":0,\"name\":\"Sorcerer\"}]}}";
	};
	struct Reply
	{
		const char* m_name;
		std::function<void(std::uint32_t version, const Name& name)> m_parse;
		// The characters in the reply's order, and whether each is on the world of the name.
		std::vector<std::pair<std::string, bool>> m_characters;
		// What the player is told when those on the world are left out.
		const char* m_told;
	};
	const char* const toldOfOne =
		"1 character is not listed: the name of its game world\nholds a line break or another control character.";
	const Reply replies[] = {
		{"0x64",
			[&](std::uint32_t version, const Name& name) {
				parseLoginReply(version, version < 1012 ? oldList(name.m_world) : worldListReply(name.m_world, 7172));
			},
			{{"Knight", true}, {"Druid", false}}, toldOfOne},
		{"0x65", [&](std::uint32_t version, const Name& name) { parseLoginReply(version, outfitList(name.m_world)); },
			{{"Knight", true}, {"Druid", false}}, toldOfOne},
		{"web login",
			[&](std::uint32_t version, const Name& name) {
				g_clientVersion = version;
				g_game.setupFeatures(version, version);
				parseWebLoginReply(webReply(name.m_json));
			},
			{{"Knight", true}, {"Druid", false}, {"Sorcerer", true}},
			"2 characters are not listed: the names of their game\nworlds hold line breaks or other control characters."},
	};
	for(const std::uint32_t version : {772u, 1098u, 1102u, 1250u})
		for(const Reply& reply : replies)
			for(const Name& name : names)
			{
				if(reply.m_name == std::string("web login") && !name.m_json)
					continue;
				SCOPED_TRACE(std::to_string(version) + ", " + reply.m_name + ": " + name.m_world);
				showMessage("Connecting", "Your character list is being loaded. Please wait.", DialogOwner::Program);
				reply.m_parse(version, name);
				const bool leftOut = name.m_control && version >= 1102;
				std::vector<std::string> expected;
				for(const auto& [character, onTheWorld] : reply.m_characters)
					if(!onTheWorld || !leftOut)
						expected.push_back(character + " (" + (onTheWorld ? name.m_world : "Quellwelt") + ")");
				const GUI_Window* list = g_engine.findDialog(CHARACTER_LIST_DIALOG_TYPE);
				ASSERT_NE(list, nullptr);
				const auto* rows = list->findChildAs<GUI_ListBox>(3000);
				ASSERT_NE(rows, nullptr);
				EXPECT_EQ(rows->getItems(), expected);
				if(leftOut)
				{
					ASSERT_NE(messageWindow(), nullptr);
					EXPECT_EQ(g_engine.getCurrentDialog(), messageWindow());
					EXPECT_EQ(messageWindow()->getTitle(), "Character List");
					EXPECT_EQ(windowText(messageWindow()), reply.m_told);
				}
				else
				{
					EXPECT_EQ(messageWindow(), nullptr);
					EXPECT_EQ(g_engine.getCurrentDialog(), list);
				}
				g_engine.closeDialogs();
			}
}

// A world's address is the login server's text, which need not name a host. The line that tells of
// the failed connect goes to standard error and the log as one line of UTF-8: the address's control
// characters (an escape sequence that would retitle the player's terminal, ended by BEL, and a line
// break that would forge a line after it) and its bytes that start no UTF-8 character (a Latin-1
// e acute, E9) go as numbers.
TEST_F(LoginProtocol, AWorldAddressThatNamesNoHostIsToldAsOneLineOfUtf8WithoutItsControls)
{
	parseLoginReply(1102, worldListReply("Quellwelt", 7172, "\x1b]0;pwned\x07\nWarning: [Connection] forged w\xe9lt"));
	g_engine.setSessionKey("session-key");
	LogCapture log;
	testing::internal::CaptureStderr();
	g_engine.connect(true);
	const bool failed = pollUntil([this] { return state() >= Connection::STATE_CLOSED; });
	const std::string printed = testing::internal::GetCapturedStderr();
	ASSERT_TRUE(failed);
	const std::string line =
		std::string("[Connection] \\x1B]0;pwned\\x07\\x0AWarning: [Connection] forged w\\xE9lt:7172: ") +
		connectionErrorText(Connection::ERROR_RESOLVE);
	EXPECT_EQ(log.getLines(), std::vector<std::string>{line});
	EXPECT_EQ(printed, "Warning: " + line + "\n");
	g_engine.closeConnection();
	g_engine.closeDialogs();
}

// The end to end form: a hostile list names a service on this machine as the world of a character
// whose world name carries commands for it. Entering the game as the player would sends nothing of
// them there.
TEST_F(LoginProtocol, AHostileWorldNameReachesNoServiceOnThisMachine)
{
	ScriptedServer service;
	ASSERT_NE(service.getPort(), 0);
	parseLoginReply(1102, worldListReply(HOSTILE_WORLD, service.getPort()));

	g_engine.setSessionKey("session-key");
	g_engine.connect(true);
	ASSERT_TRUE(pollUntil([&] { return service.acceptClient(0) || !g_connection; }));
	ASSERT_TRUE(pollUntil([&] {
		service.drain();
		return std::find(service.received().begin(), service.received().end(), '\n') != service.received().end();
	}));
	const std::string sent(service.received().begin(), service.received().end());
	EXPECT_EQ(sent, "Quellwelt\n");
	EXPECT_EQ(sent.find("PING"), std::string::npos);
}

