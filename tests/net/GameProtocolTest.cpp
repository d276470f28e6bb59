#include "NetFixture.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/DeploymentSettings.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "gui/GUI_Window.h"
#include "net/ProtocolGame.h"
#include "net/RsaKey.h"
#include "net/SecureRandom.h"
#include "ui/dialogs/DeathDialog.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/MessageWindow.h"
#include "world/ClassicThingTypeFile.h"

#include <algorithm>
#include <zlib.h>

namespace
{
using Bytes = std::vector<std::uint8_t>;

const std::uint32_t CHALLENGE_TIMESTAMP = 0x5EED1234;
const std::uint8_t CHALLENGE_RANDOM = 0xA7;
}

class GameProtocol : public NetFixture
{
protected:
	void SetUp() override
	{
		NetFixture::SetUp();
		m_savedVersion = g_clientVersion;
		g_engine.setAccountName("1234567");
		g_engine.setPassword("secret");
		g_engine.setSessionKey("session-key");
		g_datSignature = 0x11112222;
		CharacterDetail character;
		character.m_name = "Knight";
		character.m_worldName = "Demo";
		character.m_worldAddress = "127.0.0.1";
		character.m_worldPort = m_server.getPort();
		g_engine.setCharacterList({character});
		g_engine.setSelectedCharacterIndex(0);
	}

	void TearDown() override
	{
		NetFixture::TearDown();
		if(g_engine.isInGame())
			g_engine.leaveGame();
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
		g_engine.setCharacterList({});
		g_rsaKey = RsaKey();
		g_clientVersion = m_savedVersion;
		g_game.setupFeatures(g_clientVersion, g_clientVersion);
	}

	void setVersion(std::uint32_t version)
	{
		g_clientVersion = version;
		g_game.setupFeatures(version, version);
	}

	// Connects as choosing the character does, and takes the client on the server's side.
	void startGame(std::uint32_t version)
	{
		setVersion(version);
		g_engine.closeDialogs();
		m_peer = PeerFraming();
		m_stream.clear();
		m_consumed = 0;
		g_engine.connect(true);
		ASSERT_TRUE(pollUntil([this] { return state() == Connection::STATE_CONNECTED || state() >= Connection::STATE_CLOSED; }));
		ASSERT_TRUE(m_server.acceptClient());
	}

	// Reads a raw line up to its line feed from the start of the client's stream.
	std::string worldNameLine()
	{
		EXPECT_TRUE(pollUntil([this] {
			m_server.drain();
			const Bytes& bytes = m_server.received();
			return std::find(bytes.begin(), bytes.end(), std::uint8_t(10)) != bytes.end();
		}));
		const Bytes& bytes = m_server.received();
		const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t(10));
		m_consumed = std::size_t(end - bytes.begin()) + 1;
		return std::string(bytes.begin(), end);
	}

	void sendChallenge() { sendChallenge(m_server); }
	void sendChallenge(ScriptedServer& server)
	{
		PeerFraming challenge;
		challenge.m_checksumMode = 3;
		Bytes payload = {0x1F};
		appendU32(payload, CHALLENGE_TIMESTAMP);
		payload.push_back(CHALLENGE_RANDOM);
		ASSERT_TRUE(server.write(challenge.frame(payload)));
	}

	// The next packet of the client without its length prefix, still framed.
	Bytes nextPacket()
	{
		Bytes packet;
		pollUntil([&] {
			m_server.drain();
			Bytes stream(m_server.received().begin() + std::ptrdiff_t(m_consumed), m_server.received().end());
			if(!cutPacket(stream, packet))
				return false;
			m_consumed += packet.size() + 2;
			return true;
		});
		return packet;
	}

	// The next client message, unframed with the server's state.
	Bytes nextMessage()
	{
		Bytes payload;
		std::string problem;
		EXPECT_TRUE(m_peer.unframe(nextPacket(), payload, problem)) << problem;
		return payload;
	}

	void serverSends(const Bytes& payload) { ASSERT_TRUE(m_server.write(m_peer.frameNext(payload))); }

	const GUI_Window* messageWindow() const { return g_engine.findDialog(MESSAGE_DIALOG_TYPE); }
	bool characterListOpen() const { return g_engine.findDialog(CHARACTER_LIST_DIALOG_TYPE) != nullptr; }

	// Logs in at the version and takes the XTEA key from the login message, so that the server
	// side can speak the session's framing afterwards.
	void logIn(std::uint32_t version)
	{
		startGame(version);
		if(hasFeature(FeatureWorldNameLine))
			worldNameLine();
		if(hasFeature(FeatureLoginChallenge))
			sendChallenge();
		const Bytes packet = nextPacket();
		const bool sequence = hasFeature(FeatureSequenceNumbers);
		WireReader reader{packet};
		if(sequence || hasFeature(FeatureAdler))
			reader.u32();
		while(reader.has(129))
			reader.u8();
		const Bytes block = reader.rsaBlock();
		WireReader secrets{block};
		secrets.u8();
		for(std::uint32_t& word : m_peer.m_key)
			word = secrets.u32();
		m_peer.m_xtea = true;
		m_peer.m_checksumMode = sequence ? 2 : (hasFeature(FeatureAdler) ? 1 : 0);
		m_peer.m_receiveSequence = sequence ? 1 : 0;
	}

	std::uint32_t m_savedVersion = 772;
};

TEST_F(GameProtocol, TheLoginMessageAtEachGeneration)
{
	struct Case
	{
		std::uint32_t m_version;
		std::uint8_t m_checksumMode;
		bool m_worldNameLine;
		bool m_challenge;
		bool m_versionWord;
		bool m_versionText;
		bool m_signatureAndPreview;
		bool m_zeroByte;
		bool m_sessionKey;
		bool m_accountText;
	};
	const Case cases[] = {
		{772, 0, false, false, false, false, false, false, false, false},
		{860, 1, false, true, false, false, false, false, false, true},
		{1098, 1, false, true, true, false, true, false, true, false},
		{1150, 2, true, true, true, false, true, true, true, false},
		{1250, 2, true, true, true, true, true, false, true, false},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.m_version);
		// The engine holds the account and the password as the login dialog took them, in UTF-8
		// (o umlaut C3 B6, e acute C3 A9); the login message carries Latin-1 (F6, E9).
		g_engine.setAccountName(test.m_accountText ? "J\xc3\xb6rg" : "1234567");
		g_engine.setPassword("s\xc3\xa9" "cret");
		startGame(test.m_version);
		if(test.m_worldNameLine)
		{
			// The line comes first and alone: the login waits for the challenge.
			EXPECT_EQ(worldNameLine(), "Demo");
		}
		if(test.m_challenge)
		{
			settleAndPoll();
			m_server.drain();
			EXPECT_EQ(m_server.received().size(), m_consumed);
			sendChallenge();
		}
		const Bytes packet = nextPacket();
		WireReader reader{packet};
		if(test.m_checksumMode == 1)
		{
			EXPECT_EQ(reader.u32(), adler32(1, packet.data() + 4, uInt(packet.size() - 4)));
		}
		else if(test.m_checksumMode == 2)
		{
			EXPECT_EQ(reader.u32(), 0u);
		}
		EXPECT_EQ(reader.u8(), 0x0A);
		EXPECT_EQ(reader.u8(), test.m_checksumMode == 2 ? 5 : 2);
		EXPECT_EQ(reader.u8(), 106);
		EXPECT_EQ(reader.u16(), 39);
		if(test.m_versionWord)
		{
			EXPECT_EQ(reader.u32(), test.m_version);
		}
		if(test.m_versionText)
		{
			EXPECT_EQ(reader.string(), "00.00.00000");
		}
		if(test.m_signatureAndPreview)
		{
			EXPECT_EQ(reader.u16(), 0x2222);
			EXPECT_EQ(reader.u8(), 0);
		}
		if(test.m_zeroByte)
		{
			EXPECT_EQ(reader.u8(), 0);
		}
		const Bytes block = reader.rsaBlock();
		ASSERT_EQ(block.size(), 128u);
		EXPECT_EQ(reader.m_position, packet.size());
		WireReader secrets{block};
		EXPECT_EQ(secrets.u8(), 0);
		for(int i = 0; i < 4; ++i)
			secrets.u32();
		EXPECT_EQ(secrets.u8(), 0);
		if(test.m_sessionKey)
		{
			EXPECT_EQ(secrets.string(), "session-key");
			EXPECT_EQ(secrets.string(), "Knight");
		}
		else
		{
			if(test.m_accountText)
			{
				EXPECT_EQ(secrets.string(), "J\xf6rg");
			}
			else
			{
				EXPECT_EQ(secrets.u32(), 1234567u);
			}
			EXPECT_EQ(secrets.string(), "Knight");
			EXPECT_EQ(secrets.string(), "s\xe9" "cret");
		}
		if(test.m_challenge)
		{
			EXPECT_EQ(secrets.u32(), CHALLENGE_TIMESTAMP);
			EXPECT_EQ(secrets.u8(), CHALLENGE_RANDOM);
		}
		while(secrets.m_position < 128)
			EXPECT_EQ(secrets.u8(), 0xFF) << secrets.m_position;
	}
}

TEST_F(GameProtocol, EnteringTheGamePingsAndTheEcho)
{
	for(std::uint32_t version : {772u, 1098u, 1250u})
	{
		SCOPED_TRACE(version);
		logIn(version);
		serverSends({0x0F});
		ASSERT_TRUE(pollUntil([] { return g_engine.isInGame(); }));
		// Entering pings (through the channel-list request where the server has no ping of its
		// own) and answers a ping once.
		EXPECT_EQ(nextMessage(), bytesOf({hasFeature(FeaturePing) ? 0x1D : 0x97}));
		EXPECT_EQ(nextMessage(), bytesOf({0x1E}));
		// and tells the server the fight modes it keeps.
		Bytes modes = {0xA0, g_engine.getAttackMode(), g_engine.getChaseMode(), g_engine.getSecureMode()};
		if(hasFeature(FeaturePvpMode))
			modes.push_back(g_engine.getPvpMode());
		EXPECT_EQ(nextMessage(), modes);
		// A second enter-game message must not enter again, which would close every dialog.
		showMessage("Note", "still here", DialogOwner::Program);
		serverSends({0x0F});
		settleAndPoll();
		EXPECT_TRUE(isMessageShown("Note", "still here"));

		serverSends({0x1D});
		EXPECT_EQ(nextMessage(), bytesOf({0x1E}));

		// The echo sends back what the message holds, not what its count claims.
		serverSends({0x63, 0x00, 0x10, 0x00, 0x00, 1, 2, 3});
		EXPECT_EQ(nextMessage(), bytesOf({0x63, 3, 0, 0, 0, 1, 2, 3}));
		// The largest echo fills one client message up to its last writable byte, 65,527, behind
		// the framing, the opcode and the count, and still goes out padded and encrypted.
		const bool checksum = hasFeature(FeatureAdler) || hasFeature(FeatureSequenceNumbers);
		const std::uint32_t largest = 65527 - (2 + (checksum ? 4 : 0) + 2) - 1 - 4;
		Bytes echo = {0x63};
		appendU32(echo, 65520);
		echo.resize(echo.size() + 65520, 7);
		serverSends(echo);
		const Bytes reply = nextMessage();
		ASSERT_EQ(reply.size(), 1 + 4 + largest);
		EXPECT_EQ(readU32(reply.data() + 1), largest);

		// A logout close leaves the game and reopens the list, without a window.
		g_engine.closeDialogs();
		m_server.closeClient();
		ASSERT_TRUE(pollUntil([this] { return state() >= Connection::STATE_CLOSED; }));
		EXPECT_FALSE(g_engine.isInGame());
		EXPECT_EQ(messageWindow(), nullptr);
		EXPECT_TRUE(characterListOpen());
	}
}

// A death ends the life; the next begins when the player answers the death with Ok, which asks the
// server to enter again. Enter messages the server sends on its own change nothing, however often
// they follow deaths: each new life rebuilds the whole game.
TEST_F(GameProtocol, AfterADeathOnlyThePlayersOkBeginsANewLife)
{
	const std::uint32_t okEvent = 1001;
	for(std::uint32_t version : {772u, 1098u, 1250u})
	{
		SCOPED_TRACE(version);
		logIn(version);
		serverSends({0x0F});
		ASSERT_TRUE(pollUntil([] { return g_engine.isInGame(); }));
		Bytes messages = {0xAC, 5, 0};
		addString(messages, "Trade");
		if(hasFeature(FeatureChannelMembers))
			messages.insert(messages.end(), {0, 0, 0, 0});
		for(int pair = 0; pair < 3; ++pair)
		{
			messages.push_back(0x28);
			if(hasFeature(FeatureDeathType))
				messages.push_back(0);
			if(hasFeature(FeatureDeathPenalty))
				messages.push_back(100);
			if(version >= 1121)
				messages.push_back(0);
			messages.push_back(0x0F);
		}
		messages.push_back(0x15);
		addString(messages, "read");
		serverSends(messages);
		ASSERT_TRUE(pollUntil([] { return isMessageShown("For Your Information", "read"); }));
		// Entering again would have closed the tab and the death dialog.
		EXPECT_NE(g_chat.findChannel(5), nullptr);
		EXPECT_EQ(g_engine.countDialogs(DEATH_DIALOG_TYPE), 1u);

		g_engine.closeDialog(g_engine.findDialog(MESSAGE_DIALOG_TYPE));
		// Where the player's Ok asks to enter again on the same connection, the server's answer
		// begins the new life.
		if(hasFeature(FeatureEnterAfterDeath))
		{
			onDeathDialog(okEvent, 0);
			Bytes asked;
			for(int message = 0; message < 8 && asked != bytesOf({0x0F}); ++message)
				asked = nextMessage();
			EXPECT_EQ(asked, bytesOf({0x0F}));
			serverSends({0x0F});
			ASSERT_TRUE(pollUntil([] { return g_chat.findChannel(5) == nullptr; }));
		}

		g_engine.closeDialogs();
		m_server.closeClient();
		ASSERT_TRUE(pollUntil([this] { return state() >= Connection::STATE_CLOSED; }));
	}
}

TEST_F(GameProtocol, ConnectionFailuresAreShownOnlyBeforeTheFirstAnswer)
{
	// A refused port.
	{
		ScriptedServer gone;
		g_engine.getCharacterList()[0].m_worldPort = gone.getPort();
	}
	setVersion(1098);
	g_engine.connect(true);
	ASSERT_TRUE(pollUntil([this] { return state() >= Connection::STATE_CLOSED; }));
	ASSERT_NE(messageWindow(), nullptr);
	EXPECT_EQ(messageWindow()->getTitle(), "Connection Failed");
	EXPECT_EQ(windowText(messageWindow()), "Cannot connect to a game server.\n\nError: Connection refused.");
	EXPECT_TRUE(characterListOpen());

	// A failure right after the challenge is still shown: a damaged packet fails the connection.
	g_engine.getCharacterList()[0].m_worldPort = m_server.getPort();
	startGame(1098);
	sendChallenge();
	nextPacket();
	ASSERT_TRUE(m_server.write({4, 0, 1, 2, 3, 4}));
	ASSERT_TRUE(pollUntil([this] { return state() >= Connection::STATE_CLOSED; }));
	ASSERT_NE(messageWindow(), nullptr);
	EXPECT_EQ(windowText(messageWindow()), "Cannot connect to a game server.\n\nError: Protocol mismatched.");

	// After any other message the same failure is silent.
	logIn(1098);
	Bytes advice = {0x15};
	addString(advice, "Welcome.");
	serverSends(advice);
	ASSERT_TRUE(pollUntil([] { return isMessageShown("For Your Information", "Welcome."); }));
	g_engine.closeDialogs();
	ASSERT_TRUE(m_server.write({4, 0, 1, 2, 3, 4}));
	ASSERT_TRUE(pollUntil([this] { return state() >= Connection::STATE_CLOSED; }));
	EXPECT_EQ(messageWindow(), nullptr);
	EXPECT_TRUE(characterListOpen());
}

// A server that stops taking what the client sends: once the socket has taken none of the waiting
// bytes for the send limit, the session ends, and the player is told why, in the game too, where no
// answer of the server's would tell it.
TEST_F(GameProtocol, AServerThatStopsTakingTheClientsBytesEndsTheSessionAndThePlayerIsTold)
{
	static std::uint64_t clock = 1000;
	logIn(1098);
	serverSends({0x0F});
	ASSERT_TRUE(pollUntil([] { return g_engine.isInGame(); }));
	g_connection->setClock([] { return clock; });
	// Each echo the server asks for comes back as large; the server reads none of them.
	Bytes echo = {0x63};
	appendU32(echo, 65520);
	echo.resize(echo.size() + 65520, 7);
	for(int echoes = 0; echoes < 2000 && g_connection->getUnsentBytes() == 0; ++echoes)
	{
		serverSends(echo);
		g_connection->poll();
	}
	ASSERT_GT(g_connection->getUnsentBytes(), 0u);
	settleAndPoll();
	EXPECT_TRUE(g_engine.isInGame());
	clock += Connection::SEND_WAIT_MS;
	g_connection->poll();
	EXPECT_FALSE(g_engine.isInGame());
	ASSERT_NE(messageWindow(), nullptr);
	EXPECT_EQ(messageWindow()->getTitle(), "Connection Failed");
	EXPECT_EQ(windowText(messageWindow()), "Cannot connect to a game server.\n\nError: Failed to call send().");
	EXPECT_TRUE(characterListOpen());
}

// Full light and the game-master icon belong to the session that the server granted them in, however
// it ends: the next character, below 1100, is never told otherwise.
TEST_F(GameProtocol, ASessionEndedWithoutALogoutTakesItsGameMasterActionsAlong)
{
	for(const bool damaged : {false, true})
	{
		SCOPED_TRACE(damaged ? "a damaged packet" : "the server closes");
		logIn(1098);
		serverSends({0x0F});
		ASSERT_TRUE(pollUntil([] { return g_engine.isInGame(); }));
		Bytes actions = {0x0B};
		actions.resize(1 + 20, 1);
		serverSends(actions);
		ASSERT_TRUE(pollUntil([] { return g_game.hasGmActions(); }));
		ASSERT_FALSE(g_engine.isLightingEnabled());

		if(damaged)
			ASSERT_TRUE(m_server.write({4, 0, 1, 2, 3, 4}));
		else
			m_server.closeClient();
		ASSERT_TRUE(pollUntil([this] { return state() >= Connection::STATE_CLOSED; }));
		EXPECT_FALSE(g_engine.isInGame());
		EXPECT_FALSE(g_game.hasGmActions());
		EXPECT_TRUE(g_engine.isLightingEnabled());
	}
}

// Without a random key the login must not go out, and the player learns the true reason.
TEST_F(GameProtocol, ALoginWithoutARandomKeyIsNeverSent)
{
	for(std::uint32_t version : {772u, 1098u})
	{
		SCOPED_TRACE(version);
		replaceSecureRandomSource([](void*, std::size_t) { return false; });
		startGame(version);
		if(hasFeature(FeatureWorldNameLine))
			worldNameLine();
		if(hasFeature(FeatureLoginChallenge))
			sendChallenge();
		ASSERT_TRUE(pollUntil([this] { return g_connection == nullptr || state() >= Connection::STATE_CLOSED; }));
		replaceSecureRandomSource(nullptr);
		EXPECT_TRUE(isMessageShown("Connection Failed", "No secure random numbers for the encryption key are available."));
		m_server.drain();
		EXPECT_EQ(m_server.received().size(), m_consumed);
	}
}

// The game login carries the password or the session key under the RSA key, to the address the
// character list names: under the built-in key no further than this machine. A listener on this
// machine's own network address stands for another machine; the world-name line holds no secret.
TEST_F(GameProtocol, TheBuiltInKeyCarriesNoGameLoginBeyondThisMachine)
{
	const std::string away = otherAddressOfThisMachine();
	if(away.empty())
		GTEST_SKIP() << "this machine has no address outside the loopback";
	ScriptedServer remote(away);
	ASSERT_NE(remote.getPort(), 0);
	g_engine.getCharacterList()[0].m_worldAddress = away;
	g_engine.getCharacterList()[0].m_worldPort = remote.getPort();
	struct Case
	{
		std::uint32_t m_version;
		bool m_chosen;
	};
	for(const Case test : {Case{772, false}, Case{1102, false}, Case{772, true}})
	{
		SCOPED_TRACE(std::to_string(test.m_version) + (test.m_chosen ? " under a chosen key" : ""));
		if(test.m_chosen)
			ASSERT_TRUE(g_rsaKey.setModulus(DEFAULT_RSA_MODULUS));
		setVersion(test.m_version);
		g_engine.closeDialogs();
		g_engine.connect(true);
		ASSERT_TRUE(pollUntil([&] { return remote.acceptClient(0) || !g_connection; }));
		std::size_t before = 0;
		if(hasFeature(FeatureWorldNameLine))
		{
			ASSERT_TRUE(pollUntil([&] {
				remote.drain();
				return std::find(remote.received().begin(), remote.received().end(), '\n') != remote.received().end();
			}));
			before = remote.received().size();
			EXPECT_EQ(std::string(remote.received().begin(), remote.received().end()), "Demo\n");
		}
		if(hasFeature(FeatureLoginChallenge))
			sendChallenge(remote);
		if(test.m_chosen)
		{
			EXPECT_TRUE(pollUntil([&] {
				remote.drain();
				return remote.received().size() >= before + 2;
			}));
		}
		else
		{
			ASSERT_TRUE(pollUntil([] { return g_connection == nullptr; }));
			const std::string text = windowText(messageWindow());
			EXPECT_NE(text.find("RsaModulus"), std::string::npos) << text;
			EXPECT_FALSE(remote.waitReceived(before + 1, 200));
			EXPECT_EQ(remote.received().size(), before);
		}
		g_engine.closeConnection();
		remote.closeClient();
	}
}

TEST_F(GameProtocol, TheDispatchChoosesByVersionAndStopsAtAnUnknownOpcode)
{
	// 0x0B is a list of action bytes before 1100 and the session key from then on.
	EXPECT_EQ(ProtocolGame::findHandler(0x0B, 1099), &ProtocolGame::parseGmActions);
	EXPECT_EQ(ProtocolGame::findHandler(0x0B, 1100), &ProtocolGame::parseSessionKey);
	for(int opcode : {0x00, 0x02, 0x06, 0x09, 0x0C, 0x0E, 0x10, 0x12, 0x13, 0x1A, 0x1C, 0x20, 0x27, 0x2E, 0x31,
			0x33, 0x62, 0x73, 0x81, 0x88, 0x8A, 0xBC, 0xBD, 0xC2, 0xFF})
		EXPECT_EQ(ProtocolGame::findHandler(std::uint8_t(opcode), 1098), nullptr) << opcode;

	logIn(1150);
	Bytes packet = {0x81, 0x15};
	addString(packet, "never read");
	serverSends(packet);
	ASSERT_TRUE(pollUntil([] { return isMessageShown("Error", "Received unsupported packet header: 0x81"); }));
	// The advice behind the unknown opcode would have replaced the window.
	settleAndPoll();
	EXPECT_TRUE(isMessageShown("Error", "Received unsupported packet header: 0x81"));

	Bytes key = {0x0B};
	addString(key, "fresh-key");
	serverSends(key);
	ASSERT_TRUE(pollUntil([] { return g_engine.getSessionKey() == "fresh-key"; }));
}

TEST(GameProtocolMessages, SessionMessagesReadTheirFieldsByVersion)
{
	struct Case
	{
		std::uint32_t m_version;
		Bytes m_message;
	};
	const Case cases[] = {
		{728, Bytes(1 + 30, 0x0B)},
		{760, Bytes(1 + 32, 0x0B)},
		{830, Bytes(1 + 23, 0x0B)},
		{860, Bytes(1 + 20, 0x0B)},
		{1098, bytesOf({0x2C, 1})},
		{1098, bytesOf({0x2D, 1})},
		{1098, bytesOf({0xBB, 0, 1})},
		{1098, bytesOf({0xBB, 0, 9})},
		{1098, bytesOf({0xBB, 0, 2, 1, 0, 7, 0, 1})},
		{1098, bytesOf({0x29, 1, 0, 1, 0, 2, 0, 0, 0, 9, 0})},
		// u32, u32, u8, then one record (u32, bool, four u64) and one named entry (u32, string).
		{1098, bytesOf({0x2B, 1, 0, 0, 0, 2, 0, 0, 0, 3, 1, 4, 0, 0, 0, 1, 5, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0,
				   0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 1, 1, 9, 0, 0, 0, 1, 0, 'a'})},
		{1098, bytesOf({0xB9, 1, 1, 0, 2, 0, 0, 0, 3, 0, 4, 0, 5, 0, 1})},
		{970, bytesOf({0x17, 1, 0, 0, 0, 50, 0, 1})},
		{1057, bytesOf({0x17, 1, 0, 0, 0, 50, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 1})},
	};
	const std::uint32_t savedVersion = g_clientVersion;
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.m_version);
		SCOPED_TRACE(int(test.m_message[0]));
		parseAndCheckAlignment(test.m_version, test.m_message);
	}
	EXPECT_TRUE(g_game.hasGmActions());
	// The world time is not range-checked: hour 30 is passed on as it comes.
	parseAndCheckAlignment(1098, {0xEF, 23, 59});
	EXPECT_EQ(g_game.getWorldTime(), 1439);
	parseAndCheckAlignment(1098, {0xEF, 30, 0});
	EXPECT_EQ(g_game.getWorldTime(), 1800);
	// At 1057 no expert-mode byte is read and the mode counts as on; at 970 it counts as off.
	EXPECT_TRUE(g_game.isExpertModeEnabled());
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();
	g_clientVersion = savedVersion;
	g_game.setupFeatures(savedVersion, savedVersion);
}
