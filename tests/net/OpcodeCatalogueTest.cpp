/*
 * Checks that the client's message handlers and the server's encoder agree on the length of every
 * message, version by version. For each version a Python script prints sample messages, which are
 * laid end to end in one packet and parsed one at a time by a single ProtocolGame. After each
 * message the read offset must equal the end recorded when the packet was built. The handlers
 * change the global game, map and dialogs, so each round ends by checking these and then resetting
 * them.
 */
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "net/NetworkMessage.h"
#include "net/ProtocolGame.h"
#include "support/CatalogueItems.h"
#include "support/GameInput.h"
#include "support/ShellWord.h"
#include "support/WorldInvariants.h"
#include "ui/dialogs/MessageWindow.h"
#include "world/Map.h"
#include "world/ThingTypeDatabase.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The scripted server's catalogue of every server message the client handles, fed through the real
// dispatch at each version of the test matrix.
namespace
{
const std::uint32_t MATRIX[] = {713, 760, 772, 792, 854, 860, 870, 910, 960, 986, 1010, 1054, 1098, 1100, 1150,
	1185, 1200, 1220, 1250};

struct CatalogueMessage
{
	// Names the message in failure output; the test also looks for "map description" by this text.
	std::string m_name;
	std::vector<std::uint8_t> m_bytes;
};

// The catalogue as the server's encoder writes it: one line per message, its name, a tab and hex.
std::vector<CatalogueMessage> loadCatalogue(std::uint32_t version)
{
	// Without the variable the path is relative, so the test then has to run from the directory
	// that contains "tests".
	const char* tests = std::getenv("QUELLMARK_TEST_SOURCE_DIR");
	const std::string command = "python3 " + shellWord(std::string(tests ? tests : "tests") + "/servers/catalogue.py") +
		" --version " + std::to_string(version);
	std::vector<CatalogueMessage> messages;
	FILE* process = popen(command.c_str(), "r");
	if(!process)
		return messages;
	std::string line;
	// The character is kept in an int so that EOF stays distinct from the byte 0xFF. A message is
	// stored only at its line break, so the last line needs one too.
	for(int c = std::fgetc(process); c != EOF; c = std::fgetc(process))
	{
		if(c != '\n')
		{
			line += char(c);
			continue;
		}
		const std::size_t tab = line.find('\t');
		CatalogueMessage message{line.substr(0, tab), {}};
		// Two hex digits make one byte: "0a1f" after the tab becomes 0x0A, 0x1F. The tab must be
		// there, since the digits are taken from the place behind it.
		for(std::size_t i = tab + 1; i + 1 < line.size(); i += 2)
			message.m_bytes.push_back(std::uint8_t(std::stoul(line.substr(i, 2), nullptr, 16)));
		messages.push_back(std::move(message));
		line.clear();
	}
	pclose(process);
	return messages;
}

std::string unsupportedText(int opcode)
{
	char text[64];
	// Has to match the client's wording exactly, down to the capital hex digits; otherwise the
	// search for error boxes below would find nothing and prove nothing.
	std::snprintf(text, sizeof(text), "Received unsupported packet header: 0x%02X", opcode);
	return text;
}

class OpcodeCatalogue : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_savedVersion = g_clientVersion;
		installCatalogueItemTypes();
	}
	void TearDown() override
	{
		// Removes the item types that SetUp installed, so that later tests do not see them.
		g_thingTypes.m_types[THING_CATEGORY_ITEM].clear();
		g_clientVersion = m_savedVersion;
		g_game.setupFeatures(m_savedVersion, m_savedVersion);
	}

	std::uint32_t m_savedVersion = 772;
};
}

TEST_F(OpcodeCatalogue, EveryHandledOpcodeIsReadExactlyAtEveryMatrixVersion)
{
	for(std::uint32_t version : MATRIX)
	{
		SCOPED_TRACE(version);
		const std::vector<CatalogueMessage> catalogue = loadCatalogue(version);
		ASSERT_FALSE(catalogue.empty()) << "the catalogue's encoder did not run";

		// Every opcode with a handler at this version has an instance.
		std::set<int> opcodes;
		for(const CatalogueMessage& message : catalogue)
			opcodes.insert(message.m_bytes.at(0));
		// Catches a handler that the catalogue lacks; the check inside the parse loop covers the
		// other direction, a catalogue message without a handler.
		for(int opcode = 0; opcode < 256; ++opcode)
			if(ProtocolGame::findHandler(std::uint8_t(opcode), version))
				EXPECT_EQ(opcodes.count(opcode), 1u) << "no catalogue instance of opcode 0x" << std::hex << opcode;

		// One packet of all of them, each read up to its last byte and no further.
		g_clientVersion = version;
		g_game.setupFeatures(version, version);
		auto packet = std::make_unique<NetworkMessage>();
		std::vector<std::uint32_t> ends;
		std::uint32_t length = 0;
		for(const CatalogueMessage& message : catalogue)
		{
			std::copy(message.m_bytes.begin(), message.m_bytes.end(), packet->getBuffer() + length);
			length += std::uint32_t(message.m_bytes.size());
			// Stores where each message ends in the packet: lengths of 3 and 5 give the ends 3 and
			// 8.
			ends.push_back(length);
		}
		packet->setLength(length);
		// One object parses the whole catalogue, so the order of messages matters: later ones meet
		// the state that earlier ones set up.
		ProtocolGame protocol;
		for(std::size_t i = 0; i < catalogue.size(); ++i)
		{
			EXPECT_TRUE(ProtocolGame::findHandler(catalogue[i].m_bytes[0], version)) << catalogue[i].m_name;
			protocol.parseMessage(*packet);
			// Ends the test at the first mismatch, since every later message would start at the
			// wrong byte and fail as well.
			ASSERT_EQ(packet->getOffset(), ends[i]) << catalogue[i].m_name;
			if(i + 1 < catalogue.size() && catalogue[i].m_name == "map description")
				EXPECT_TRUE(g_map.getLocalPlayer()) << "the player is not on the map";
		}
		EXPECT_TRUE(packet->eof());
		// Tries all 256 values, because a misread could have shown the error for an opcode that is
		// not in the catalogue.
		for(int opcode = 0; opcode < 256; ++opcode)
			EXPECT_FALSE(isMessageShown("Error", unsupportedText(opcode)));
		EXPECT_EQ(findWorldFault(), "");
		// Comes after the checks, which need the boxes and the world as the messages left them,
		// and before the next version starts.
		resetAfterGameInput();
	}
}
