#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "net/NetworkMessage.h"
#include "net/ProtocolGame.h"
#include "ui/dialogs/MessageWindow.h"
#include "ui/panels/VipList.h"
#include "world/ThingTypeDatabase.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
const std::uint16_t PLAIN = 100;
const std::uint16_t STACKABLE = 101;
const std::uint16_t FLUID = 102;
const std::uint16_t CONTAINER = 103;
const std::uint16_t ANIMATED = 104;

const char* const NO_DATA_TEXT = "No data available at the moment. Please try again later. Note that it takes "
								 "approximately 15 minutes if this character has recently logged out from a game world.";

// A server message written field by field.
struct Wire
{
	std::vector<std::uint8_t> m_bytes;

	explicit Wire(std::uint8_t opcode) : m_bytes{opcode} {}
	Wire& u8(std::uint8_t value)
	{
		m_bytes.push_back(value);
		return *this;
	}
	Wire& u16(std::uint16_t value) { return u8(std::uint8_t(value)).u8(std::uint8_t(value >> 8)); }
	Wire& u32(std::uint32_t value) { return u16(std::uint16_t(value)).u16(std::uint16_t(value >> 16)); }
	Wire& u64(std::uint64_t value) { return u32(std::uint32_t(value)).u32(std::uint32_t(value >> 32)); }
	Wire& str(const std::string& text)
	{
		u16(std::uint16_t(text.size()));
		m_bytes.insert(m_bytes.end(), text.begin(), text.end());
		return *this;
	}
	Wire& fill(std::size_t count, std::uint8_t value = 1)
	{
		m_bytes.insert(m_bytes.end(), count, value);
		return *this;
	}
	// The item record of the fixture's types at a version: the mark byte (1000 to 1184), the
	// count of stackables and fluids, the loot flag of containers (from 1150), the animation
	// phase (from 910).
	Wire& item(std::uint32_t version, std::uint16_t id, std::uint8_t count = 3)
	{
		u16(id);
		if(version >= 1000 && version <= 1184)
			u8(0);
		if(id == STACKABLE || id == FLUID)
			u8(count);
		if(id == CONTAINER && version >= 1150)
			u8(1).u32(7);
		if(id == ANIMATED && version >= 910)
			u8(254);
		return *this;
	}
	// The outfit block: a look type and colours (addons from 780) or an item look.
	Wire& outfit(std::uint32_t version, std::uint16_t lookType)
	{
		if(version >= 770)
			u16(lookType);
		else
			u8(std::uint8_t(lookType));
		if(lookType == 0)
			return u16(PLAIN);
		return fill(version >= 780 ? 5 : 4, 2);
	}
};

struct Case
{
	std::uint32_t m_version;
	std::vector<std::uint8_t> m_message;
};

class DiscardedMessages : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_savedVersion = g_clientVersion;
		auto& items = g_thingTypes.m_types[THING_CATEGORY_ITEM];
		items.clear();
		items.resize(ANIMATED + 1);
		items[STACKABLE].m_flags = ThingFlag::Stackable;
		items[FLUID].m_flags = ThingFlag::FluidContainer;
		items[CONTAINER].m_flags = ThingFlag::Container;
		items[ANIMATED].m_frameGroups[0].m_phases = 3;
		for(std::uint16_t id = 0; id < items.size(); ++id)
		{
			items[id].m_id = id;
			items[id].m_category = THING_CATEGORY_ITEM;
		}
	}
	void TearDown() override
	{
		g_thingTypes.m_types[THING_CATEGORY_ITEM].clear();
		clearVipData();
		g_clientVersion = m_savedVersion;
		g_game.setupFeatures(m_savedVersion, m_savedVersion);
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
	}

	// Parses the message and then a sentinel advice in the same packet: the message must end
	// exactly at its last byte, and the advice must be the next message read.
	static void expectExactlyConsumed(const Case& test)
	{
		SCOPED_TRACE(testing::Message() << "version " << test.m_version << ", opcode " << std::hex
										<< int(test.m_message[0]) << ", " << std::dec << test.m_message.size()
										<< " bytes");
		g_clientVersion = test.m_version;
		g_game.setupFeatures(test.m_version, test.m_version);
		std::vector<std::uint8_t> bytes = test.m_message;
		const std::vector<std::uint8_t> sentinel = Wire(0x15).str("aligned").m_bytes;
		bytes.insert(bytes.end(), sentinel.begin(), sentinel.end());
		auto message = std::make_unique<NetworkMessage>();
		std::copy(bytes.begin(), bytes.end(), message->getBuffer());
		message->setLength(std::uint32_t(bytes.size()));
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
		ProtocolGame protocol;
		protocol.parseMessage(*message);
		EXPECT_EQ(message->getOffset(), test.m_message.size());
		message->setOffset(std::uint32_t(test.m_message.size()));
		protocol.parseMessage(*message);
		EXPECT_TRUE(isMessageShown("For Your Information", "aligned"));
		EXPECT_TRUE(message->eof());
	}

	std::uint32_t m_savedVersion = 772;
};
}

TEST_F(DiscardedMessages, FirstGroupReadsExactlyItsFieldsAtEachVersion)
{
	const Case cases[] = {
		{772, Wire(0x98).u32(1).u8(1).m_bytes},
		{1098,
			Wire(0x99)
				.u16(1)
				.u32(2)
				.u8(2)
				.item(1098, STACKABLE)
				.item(1098, PLAIN)
				.u32(3)
				.u8(0)
				.u8(1)
				.u16(4)
				.u32(5)
				.m_bytes},
		{1250, Wire(0x99).u16(1).u32(2).u8(3).item(1250, CONTAINER).item(1250, ANIMATED).item(1250, 999).u32(3).u8(0).u8(0).m_bytes},
		{772, Wire(0x9A).m_bytes},
		{772, Wire(0xC9).m_bytes},
		{1098, Wire(0x9B).u8(2).fill(8).u8(1).fill(6).u8(0).u8(1).u8(1).u32(9).u8(1).str("x").m_bytes},
		{1120, Wire(0x9C).u16(1).m_bytes},
		{1121, Wire(0x9C).u16(1).u8(2).m_bytes},
		{772, Wire(0x9D).u32(1).m_bytes},
		{1096, Wire(0x9E).u8(3).fill(3).u8(1).m_bytes},
		{1097, Wire(0x9E).u8(3).fill(3).m_bytes},
		{1098, Wire(0xC0).u8(1).u8(2).fill(6).m_bytes},
		{1239, Wire(0xC1).u32(5).m_bytes},
		{1240, Wire(0xC1).u8(3).m_bytes},
		{1240, Wire(0xC1).u8(1).u32(5).m_bytes},
		{1240, Wire(0xC1).u8(2).u32(5).u32(6).m_bytes},
		{1098, Wire(0xC3).u32(1).u8(1).u8(0).u8(1).m_bytes},
		{1098, Wire(0xC3).u32(1).u8(1).u8(1).m_bytes},
		{1098, Wire(0xC3).u32(1).u8(0).u8(0).m_bytes},
		{1098, Wire(0xC4).u8(0).u8(1).u32(2).u8(1).u32(3).u8(2).u8(1).u8(0).u16(4).m_bytes},
		{1098, Wire(0xC4).u8(0).u8(1).u32(2).u8(1).u32(3).u8(3).m_bytes},
		{1098, Wire(0xC4).u8(1).fill(21).m_bytes},
		{1239, Wire(0xC4).u8(2).u8(1).u32(2).fill(12).str("a").str("b").m_bytes},
		{1240, Wire(0xC4).u8(2).u8(1).u8(1).u8(2).u32(1).u32(2).fill(12).str("a").str("b").str("c").m_bytes},
		{1240, Wire(0xC4).u8(2).u8(1).u8(1).u8(7).fill(12).str("a").str("b").str("c").m_bytes},
		{1098, Wire(0xC4).u8(3).u8(1).str("a").u8(0).u8(2).u8(1).u8(2).u8(1).str("b").u8(1).str("c").u8(4).str("d").m_bytes},
		{1098, Wire(0xC4).u8(3).u8(0).u8(0).u8(0).u8(0).u8(0).m_bytes},
		{1239,
			Wire(0xC4)
				.u8(4)
				.u8(1)
				.u32(1)
				.str("n")
				.u16(2)
				.u32(3)
				.u32(4)
				.str("m")
				.u32(5)
				.u32(6)
				.u16(7)
				.outfit(1239, 128)
				.u32(8)
				.u32(9)
				.u8(0)
				.m_bytes},
		{1240,
			Wire(0xC4)
				.u8(4)
				.u8(0)
				.u8(1)
				.u32(1)
				.str("n")
				.u16(2)
				.u32(3)
				.u32(4)
				.str("m")
				.u32(5)
				.u32(6)
				.u16(7)
				.u8(1)
				.u8(1)
				.u16(2)
				.u8(2)
				.u16(3)
				.u8(4)
				.u16(5)
				.u8(6)
				.outfit(1240, 0)
				.u32(8)
				.u32(9)
				.m_bytes},
		{1098, Wire(0xC4).u8(5).u8(1).m_bytes},
		{1098, Wire(0xC4).u8(6).m_bytes},
		{1098, Wire(0xC5).u8(0).u8(1).m_bytes},
		{1098, Wire(0xC5).u8(1).u8(1).m_bytes},
		{1098, Wire(0xC5).u8(9).u8(0).m_bytes},
		{1239,
			Wire(0xC5)
				.u8(0)
				.u8(0)
				.u8(1)
				.str("a")
				.str("b")
				.u16(1)
				.u16(2)
				.u16(3)
				.u8(1)
				.u32(1)
				.u32(2)
				.str("c")
				.u8(3)
				.u64(4)
				.fill(3)
				.u8(5)
				.str("d")
				.m_bytes},
		{1240, Wire(0xC5).u8(0).u8(0).u8(1).str("a").str("a2").str("b").u16(1).u16(2).u16(3).u8(0).u8(5).str("d").m_bytes},
		{1098, Wire(0xC6).u32(1).fill(6).u8(2).u32(1).u32(2).u16(1).u32(3).m_bytes},
		{1098,
			Wire(0xC7)
				.u16(6)
				.u32(1)
				.u8(0)
				.u8(0)
				.str("named")
				.u8(1)
				.u8(2)
				.u32(3)
				.u64(4)
				.u64(5)
				.u32(1)
				.u8(0)
				.u8(0)
				.str("")
				.u8(0)
				.u8(2)
				.u32(1)
				.u8(0)
				.u8(2)
				.str("a")
				.u32(2)
				.u8(1)
				.u8(1)
				.u8(2)
				.u32(1)
				.u8(0)
				.u8(3)
				.str("a")
				.u32(2)
				.u8(1)
				.u8(1)
				.u8(2)
				.u32(3)
				.str("b")
				.u8(0)
				.u64(4)
				.u8(1)
				.u8(5)
				.u8(6)
				.u8(7)
				.u32(1)
				.u8(0)
				.u8(4)
				.str("a")
				.u32(2)
				.u8(0)
				.u32(3)
				.u32(1)
				.u8(0)
				.u8(9)
				.m_bytes},
		{1098, Wire(0xCA).fill(6).u16(1).str("a").u16(0).u16(2).str("b").str("c").u16(0).m_bytes},
		{1098, Wire(0xCB).u32(1).u8(0).u32(2).str("a").str("b").u32(3).u32(4).u32(5).m_bytes},
		{1098, Wire(0xCB).u32(1).u8(1).str("a").fill(20).u16(1).u32(2).str("b").u8(3).u32(4).m_bytes},
		{1098, Wire(0xCB).u32(1).u8(2).m_bytes},
		{1098, Wire(0xCC).u8(1).u32(2).m_bytes},
		// The pairs of 0xCD are followed by a VIP entry, whose details and groups follow the features.
		{772, Wire(0xCD).u16(1).u16(1).u32(2).u32(3).str("Friend").u8(1).m_bytes},
		{1250, Wire(0xCD).u16(2).u16(1).u32(2).u16(3).u32(4).u32(5).str("Friend").str("note").u32(6).u8(1).u8(1).u8(2).u8(1).u8(2).m_bytes},
		{1098, Wire(0xCE).u16(1).m_bytes},
		{1098, Wire(0xCF).item(1098, FLUID).str("look").m_bytes},
		{1098, Wire(0xD0).u8(1).u8(2).u8(1).u16(3).str("a").str("b").str("c").m_bytes},
		{1098, Wire(0xD0).u8(0).u16(3).str("a").str("b").m_bytes},
		{772, Wire(0xD1).str("name").outfit(772, 128).u8(2).item(772, STACKABLE).item(772, PLAIN).m_bytes},
		{760, Wire(0xD1).str("name").outfit(760, 12).u8(1).item(760, ANIMATED).m_bytes},
		{1098, Wire(0xD5).u16(2).str("a").u16(1).u16(2).str("b").u16(3).u16(4).m_bytes},
		{1098, Wire(0xD6).str("a").u16(2).u16(1).u8(0).u16(2).u8(3).u8(4).m_bytes},
		{1098, Wire(0xD7).u16(1).str("a").u8(0).u32(2).u16(3).u16(4).u16(5).m_bytes},
		{1098,
			Wire(0xD7)
				.u16(1)
				.str("a")
				.u8(2)
				.u32(2)
				.fill(6)
				.u8(1)
				.u8(2)
				.u8(2)
				.u16(0)
				.u8(1)
				.u8(0)
				.u16(5)
				.u8(1)
				.u8(1)
				.str("b")
				.u8(0)
				.fill(16)
				.m_bytes},
		{1098,
			Wire(0xD7)
				.u16(1)
				.str("a")
				.u8(7)
				.u32(2)
				.fill(6)
				.fill(2)
				.u8(0)
				.fill(16)
				.u8(1)
				.u8(1)
				.u16(2)
				.u16(1)
				.str("c")
				.u8(1)
				.u8(1)
				.u32(3)
				.m_bytes},
		{1098, Wire(0xD7).u16(1).str("a").u8(4).u32(2).fill(6).fill(2).u8(0).fill(16).u8(0).u16(0).u8(0).u8(9).m_bytes},
		{1098,
			Wire(0xD8)
				.u32(1)
				.u8(2)
				.u8(1)
				.str("a")
				.str("b")
				.u8(2)
				.u16(3)
				.u8(0)
				.u8(1)
				.u16(4)
				.u32(5)
				.u8(1)
				.str("c")
				.str("d")
				.u8(2)
				.u16(3)
				.u8(0)
				.u8(0)
				.u8(6)
				.u16(2)
				.u16(7)
				.u16(8)
				.m_bytes},
		{1098, Wire(0xD9).u16(1).m_bytes},
		{1098, Wire(0xDB).u32(1).u32(2).m_bytes},
		{1098, Wire(0xDE).u8(1).m_bytes},
		{1250, Wire(0xDF).u8(0).m_bytes},
		{1098, Wire(0xDF).u8(1).u32(1).u32(2).m_bytes},
		{1215, Wire(0xDF).u8(1).u32(1).u32(2).u32(3).m_bytes},
		{1250, Wire(0xDF).u8(1).u32(1).u32(2).u32(3).u32(4).m_bytes},
	};
	for(const Case& test : cases)
		expectExactlyConsumed(test);
	// The VIP entries behind the pairs of 0xCD reach the VIP list.
	EXPECT_TRUE(isVip("Friend"));
}

TEST_F(DiscardedMessages, CharacterDataReadsEachKindOrShowsThatNoneIsAvailable)
{
	const Case cases[] = {
		{1098, Wire(0xDA).u8(0).str("a").str("b").u16(1).outfit(1098, 128).u8(1).u8(0).str("c").m_bytes},
		{1098,
			Wire(0xDA)
				.u8(1)
				.u64(1)
				.u16(2)
				.u8(3)
				.u16(4)
				.fill(8)
				.u8(1)
				.fill(8)
				.u8(5)
				.fill(10)
				.fill(12)
				.u8(2)
				.u8(1)
				.u16(10)
				.u16(11)
				.u8(50)
				.u8(2)
				.u16(10)
				.u16(11)
				.u8(50)
				.m_bytes},
		{1215,
			Wire(0xDA)
				.u8(1)
				.u8(0)
				.u64(1)
				.u16(2)
				.u8(3)
				.u16(4)
				.u32(5)
				.fill(8)
				.u8(1)
				.fill(8)
				.u8(5)
				.fill(10)
				.fill(12)
				.u8(1)
				.u8(1)
				.u16(10)
				.u16(11)
				.u16(50)
				.u16(60)
				.m_bytes},
		// Six skills of one byte before 910, two (base skills) from 910, two words from 1035.
		{860, Wire(0xDA).u8(2).fill(6).fill(11).u8(1).u8(1).u8(2).m_bytes},
		{910, Wire(0xDA).u8(2).fill(12).fill(11).u8(0).m_bytes},
		{1098, Wire(0xDA).u8(2).fill(24).fill(11).u8(0).m_bytes},
		{1098, Wire(0xDA).u8(3).u16(1).u16(2).u16(1).u32(3).str("a").m_bytes},
		{1098, Wire(0xDA).u8(4).u16(1).u16(2).u16(1).u32(3).str("a").u8(4).m_bytes},
		{1098, Wire(0xDA).u8(5).u16(1).u16(2).u16(2).u16(3).u32(4).u8(1).str("a").str("b").u8(5).u16(3).u32(4).u8(0).m_bytes},
		{1098, Wire(0xDA).u8(6).u16(1).u16(1).u32(2).u16(0).u16(0).u16(2).u16(1).u32(2).u16(3).u32(4).u16(0).m_bytes},
		{1098, Wire(0xDA).u8(7).u16(1).u16(1).str("a").u8(2).u8(3).u32(4).fill(4).u16(1).u16(5).str("b").u8(6).u32(7).m_bytes},
		{1098, Wire(0xDA).u8(7).u16(0).u16(0).m_bytes},
		{1098,
			Wire(0xDA)
				.u8(8)
				.u32(1)
				.u32(2)
				.u8(1)
				.str("a")
				.u8(3)
				.fill(5)
				.u8(2)
				.fill(2)
				.u8(1)
				.str("b")
				.u8(4)
				.u16(1)
				.u16(5)
				.str("c")
				.u8(6)
				.m_bytes},
		{1098,
			Wire(0xDA)
				.u8(9)
				.u8(1)
				.u8(1)
				.str("slot")
				.item(1098, STACKABLE)
				.u8(2)
				.u16(1)
				.u16(2)
				.u8(1)
				.str("k")
				.str("v")
				.str("name")
				.outfit(1098, 0)
				.u8(1)
				.str("k")
				.str("v")
				.m_bytes},
		{1098, Wire(0xDA).u8(10).u8(1).u8(1).u8(0).str("a").u8(1).u32(2).str("b").m_bytes},
		{1098, Wire(0xDA).u8(10).u8(0).m_bytes},
		{1098, Wire(0xDA).u8(11).u8(1).u8(1).u8(2).str("a").str("b").u8(1).u8(0).m_bytes},
		{1098, Wire(0xDA).u8(12).m_bytes},
		{1215, Wire(0xDA).u8(12).u8(0).m_bytes},
	};
	for(const Case& test : cases)
		expectExactlyConsumed(test);
	EXPECT_FALSE(isMessageShown("Error", NO_DATA_TEXT));

	// From 1215 a set flag leaves the kind's fields unread and tells the player.
	g_clientVersion = 1215;
	g_game.setupFeatures(1215, 1215);
	std::vector<std::uint8_t> bytes = Wire(0xDA).u8(2).u8(1).fill(8, 0x15).m_bytes;
	auto message = std::make_unique<NetworkMessage>();
	std::copy(bytes.begin(), bytes.end(), message->getBuffer());
	message->setLength(std::uint32_t(bytes.size()));
	ProtocolGame protocol;
	protocol.parseMessage(*message);
	EXPECT_EQ(message->getOffset(), 3u);
	EXPECT_TRUE(isMessageShown("Error", NO_DATA_TEXT));
}

TEST_F(DiscardedMessages, SecondGroupReadsExactlyItsFieldsAtEachVersion)
{
	const Case cases[] = {
		{1098, Wire(0x74).u8(7).m_bytes},
		{1098, Wire(0x74).u8(0).u8(1).str("a").m_bytes},
		{1098, Wire(0x74).u8(0).u8(2).m_bytes},
		{1098,
			Wire(0x74)
				.u8(2)
				.u16(1)
				.u32(1)
				.u32(2)
				.str("a")
				.str("b")
				.str("c")
				.str("d")
				.u16(3)
				.outfit(1098, 128)
				.u8(4)
				.u32(5)
				.m_bytes},
		{1098, Wire(0x74).u8(3).u16(1).u8(1).u32(2).str("a").str("b").str("c").u32(3).m_bytes},
		{1098, Wire(0x74).u8(4).u16(2).u32(1).str("a").u32(2).u32(3).str("b").u32(4).m_bytes},
		{1098,
			Wire(0x74)
				.u8(5)
				.u32(1)
				.u8(0)
				.u8(0)
				.u8(1)
				.u8(1)
				.u32(2)
				.u8(0)
				.str("a")
				.u8(1)
				.u32(3)
				.str("b")
				.u8(1)
				.u32(4)
				.str("c")
				.u8(1)
				.str("d")
				.str("e")
				.str("f")
				.u16(5)
				.u8(0)
				.outfit(1098, 0)
				.m_bytes},
		{1098, Wire(0x74).u8(5).u32(1).u8(0).u8(0).u8(0).u8(0).m_bytes},
		{1098, Wire(0x74).u8(6).u8(1).u32(1).str("a").str("b").u8(0).u8(1).m_bytes},
		{1098, Wire(0x74).u8(8).u8(2).fill(8).m_bytes},
		{1098, Wire(0x75).u8(1).m_bytes},
		{1098,
			Wire(0x76)
				.u8(1)
				.u8(0)
				.u8(1)
				.u8(2)
				.str("a")
				.item(1098, STACKABLE)
				.u8(2)
				.u16(1)
				.u16(2)
				.u8(1)
				.str("k")
				.str("v")
				.str("name")
				.outfit(1098, 128)
				.u8(1)
				.str("k")
				.str("v")
				.m_bytes},
		{1250, Wire(0x76).u8(0).u8(0).u8(1).str("a").item(1250, CONTAINER).u8(0).u8(0).m_bytes},
		{1098, Wire(0x77).u32(1).u8(2).m_bytes},
		{1069, Wire(0xAE).u16(1).m_bytes},
		{1070, Wire(0xAE).str("abc").m_bytes},
		{1098, Wire(0xAF).str("abc").m_bytes},
		{1098, Wire(0xB0).str("abc").m_bytes},
		{1069, Wire(0xB1).m_bytes},
		{1070, Wire(0xB1).u8(1).m_bytes},
		{1070,
			Wire(0xB1)
				.u8(0)
				.u8(1)
				.str("a")
				.str("b")
				.u8(1)
				.u32(1)
				.str("c")
				.u32(2)
				.u8(1)
				.u8(1)
				.str("d")
				.u8(1)
				.u16(2)
				.u16(3)
				.u8(4)
				.u32(5)
				.str("e")
				.str("f")
				.u8(6)
				.str("g")
				.u16(7)
				.u8(8)
				.u64(9)
				.fill(7)
				.m_bytes},
		{1098, Wire(0xE0).u8(1).str("a").m_bytes},
		{1098, Wire(0xE1).u32(1).u8(9).u8(1).u8(1).str("a").fill(3).fill(5).m_bytes},
		{1098, Wire(0xE1).u32(1).u8(11).str("a").u8(1).str("b").u8(2).fill(2).u8(1).str("c").m_bytes},
		{1098, Wire(0xE1).u32(1).u8(12).u8(1).str("a").str("b").str("c").u16(1).m_bytes},
		{1098, Wire(0xE1).u32(1).u8(10).m_bytes},
		{1098, Wire(0xE2).u8(1).u32(2).u8(3).u8(1).str("a").u32(4).u16(5).u16(6).m_bytes},
		{1098, Wire(0xE2).u8(1).u32(2).u8(3).u8(0).u32(4).u16(5).u16(6).m_bytes},
		{1098, Wire(0xE3).m_bytes},
		{1098,
			Wire(0xE4)
				.u8(1)
				.u8(1)
				.u8(1)
				.u8(1)
				.u16(2)
				.str("a")
				.u32(3)
				.u8(2)
				.u8(4)
				.u8(1)
				.u16(1)
				.str("b")
				.u8(2)
				.u8(2)
				.u8(3)
				.u8(3)
				.u16(4)
				.u8(9)
				.u8(1)
				.str("c")
				.u8(5)
				.u8(6)
				.m_bytes},
		{1098, Wire(0xE4).u8(1).u8(7).u8(0).u8(0).u8(1).m_bytes},
		{1098, Wire(0xE5).u8(1).u32(1).u8(2).str("a").u16(3).m_bytes},
		{1098, Wire(0xE6).u8(1).u16(2).m_bytes},
		{1098, Wire(0xE7).u8(1).u16(2).m_bytes},
		{1189, Wire(0xE8).u8(1).u8(0).u8(2).u16(3).m_bytes},
		{1190, Wire(0xE8).u8(1).u8(1).u16(3).u8(4).m_bytes},
		{1190, Wire(0xE8).u8(1).u8(2).str("a").outfit(1190, 128).u8(1).u16(2).u8(3).u16(4).u16(5).u8(6).m_bytes},
		{1190, Wire(0xE8).u8(1).u8(3).u8(2).str("a").outfit(1190, 128).str("b").outfit(1190, 0).u16(5).u8(6).m_bytes},
		{1190, Wire(0xE8).u8(1).u8(4).u8(1).u16(2).u8(3).u8(1).str("a").outfit(1190, 128).u16(5).u8(6).m_bytes},
		{1190, Wire(0xE8).u8(1).u8(5).u16(2).u16(1).u16(2).u16(5).u8(6).m_bytes},
		{1190, Wire(0xE8).u8(1).u8(6).u8(1).u16(2).u8(3).u16(1).u16(2).u16(5).u8(6).m_bytes},
		{1190, Wire(0xE8).u8(1).u8(7).u16(5).u8(6).m_bytes},
		{1189, Wire(0xE9).u32(1).m_bytes},
		{1190, Wire(0xE9).u32(1).u8(2).u8(3).m_bytes},
		{1230, Wire(0xE9).u32(1).u8(2).u8(3).u32(4).u32(5).u8(6).u8(7).m_bytes},
		{1098, Wire(0xEA).u32(1).str("a").m_bytes},
		{1098,
			Wire(0xEB)
				.u16(1)
				.u8(2)
				.u8(1)
				.u32(1)
				.str("a")
				.str("b")
				.str("c")
				.u16(2)
				.u32(3)
				.u8(1)
				.u8(1)
				.u16(4)
				.str("d")
				.u16(5)
				.u32(6)
				.u8(7)
				.u32(8)
				.u32(9)
				.u32(10)
				.u8(0)
				.u16(1)
				.u32(1)
				.str("a")
				.str("b")
				.str("c")
				.u16(2)
				.u32(3)
				.u8(0)
				.u8(0)
				.u32(6)
				.u8(7)
				.u32(8)
				.u32(2)
				.u16(1)
				.u16(2)
				.u16(3)
				.u16(4)
				.m_bytes},
		{1098, Wire(0xEC).m_bytes},
		{1098, Wire(0xED).u8(1).str("a").m_bytes},
		{1098, Wire(0xEE).u8(30).u32(1).m_bytes},
		{1098, Wire(0xEE).u8(60).u32(1).m_bytes},
		{1098, Wire(0xEE).u8(31).u64(1).m_bytes},
		{1098, Wire(0xF2).u8(1).m_bytes},
		{1098, Wire(0xF4).u8(2).u16(1).u8(2).str("a").u16(3).u8(4).str("b").m_bytes},
		{1098, Wire(0xF5).u16(2).u16(1).u8(2).u16(3).u16(4).u8(5).u16(6).m_bytes},
		{949, Wire(0xF6).u32(1).u8(2).u8(3).u16(1).u16(4).u16(5).m_bytes},
		{950, Wire(0xF6).u32(1).u8(3).u16(1).u16(4).u16(5).m_bytes},
		{981, Wire(0xF6).u64(1).u8(3).u16(0).m_bytes},
		{1098,
			Wire(0xF8)
				.u16(1)
				.str("1")
				.str("2")
				.str("3")
				.str("4")
				.str("5")
				.str("6")
				.str("7")
				.str("8")
				.str("9")
				.str("10")
				.str("11")
				.str("12")
				.str("13")
				.str("14")
				.str("15")
				.u8(1)
				.fill(16)
				.u8(2)
				.fill(32)
				.m_bytes},
		{1102,
			Wire(0xF8)
				.u16(1)
				.str("1")
				.str("2")
				.str("3")
				.str("4")
				.str("5")
				.str("6")
				.str("7")
				.str("8")
				.str("9")
				.str("10")
				.str("11")
				.str("12")
				.str("13")
				.str("14")
				.str("15")
				.str("16")
				.u8(0)
				.u8(0)
				.m_bytes},
		{1098, Wire(0xF9).u16(65535).u32(1).u32(1).u16(2).u16(3).u16(4).u32(5).u8(6).u32(0).m_bytes},
		{1098, Wire(0xF9).u16(65534).u32(0).u32(1).u32(1).u16(2).u16(3).u16(4).u32(5).m_bytes},
		{1098, Wire(0xF9).u16(7).u32(1).u32(1).u16(2).u16(4).u32(5).str("a").u32(1).u32(1).u16(2).u16(4).u32(5).str("b").m_bytes},
		// Below 1180 the body of 0xDF comes first and each entry has a second string.
		{1098, Wire(0xFB).u8(0).u16(1).str("a").str("b").u8(1).u8(1).str("c").str("d").m_bytes},
		{1092, Wire(0xFB).u8(1).u32(1).u32(2).u16(1).str("a").str("b").u8(0).str("d").m_bytes},
		{1180, Wire(0xFB).u16(1).str("a").u8(1).u8(0).str("d").m_bytes},
		{1098,
			Wire(0xFC)
				.str("Home")
				.u16(1)
				.u32(1)
				.str("a")
				.str("b")
				.u32(2)
				.u8(2)
				.u32(3)
				.u32(4)
				.u8(1)
				.str("s")
				.u8(1)
				.str("c")
				.u16(1)
				.str("d")
				.str("e")
				.u8(0)
				.str("f")
				.m_bytes},
		// Offers carry their state byte, and the reason text of state 1, only from 1093.
		{1090, Wire(0xFC).str("x").u16(1).u32(1).str("a").str("b").u32(2).u8(2).u8(1).str("cd").u16(0).m_bytes},
		{1093, Wire(0xFC).str("x").u16(1).u32(1).str("a").str("b").u32(2).u8(2).u8(1).str("why").u8(1).str("c").u16(0).m_bytes},
		{1185, Wire(0xFC).str("Search").u32(1).u8(2).u8(1).str("a").str("b").u16(0).u8(1).m_bytes},
		{1180, Wire(0xFC).str("Other").u32(1).u8(2).u8(0).u16(0).m_bytes},
		{1212,
			Wire(0xFC)
				.str("Home")
				.u32(1)
				.u8(2)
				.u8(0)
				.str("x")
				.u16(2)
				.str("offer")
				.u8(2)
				.u32(1)
				.u16(2)
				.u32(3)
				.u8(4)
				.u8(1)
				.u8(1)
				.str("why")
				.u8(2)
				.u32(5)
				.u32(6)
				.u32(1)
				.u16(2)
				.u32(3)
				.u8(4)
				.u8(0)
				.u8(0)
				.u8(2)
				.u16(128)
				.fill(4)
				.u8(9)
				.str("d")
				.u16(1)
				.u32(2)
				.u8(0)
				.u16(5)
				.str("a")
				.u8(0)
				.str("n")
				.str("b")
				.u8(1)
				.u16(3)
				.str("c")
				.u8(3)
				.u16(3)
				.str("e")
				.u8(4)
				.fill(9)
				.str("f")
				.u8(7)
				.str("offer2")
				.u8(0)
				.u8(1)
				.u16(9)
				.u8(2)
				.str("d")
				.u16(1)
				.u32(2)
				.u8(0)
				.u16(0)
				.u8(6)
				.str("h")
				.u8(1)
				.u8(5)
				.u8(1)
				.u8(2)
				.str("h")
				.u8(2)
				.str("a")
				.str("b")
				.u8(1)
				.u8(2)
				.str("h")
				.u8(3)
				.u8(9)
				.u8(1)
				.u8(2)
				.str("h")
				.u8(4)
				.u32(9)
				.u8(1)
				.u8(2)
				.str("h")
				.u8(5)
				.str("s")
				.u8(1)
				.u8(2)
				.str("h")
				.u8(6)
				.u8(1)
				.u8(2)
				.u8(8)
				.m_bytes},
		{1096, Wire(0xFD).u16(1).u8(1).u8(1).u32(1).u8(2).u32(3).str("a").m_bytes},
		{1200, Wire(0xFD).u32(1).u32(2).u8(1).u32(1).u8(2).u32(3).u8(4).str("a").m_bytes},
		{1208, Wire(0xFD).u32(1).u32(2).u8(1).u32(1).u32(2).u8(3).u32(4).u8(5).str("a").u8(1).m_bytes},
		{1214, Wire(0xFE).u8(1).str("a").u32(2).u32(3).m_bytes},
		{1215, Wire(0xFE).u8(1).str("a").m_bytes},
	};
	for(const Case& test : cases)
		expectExactlyConsumed(test);
}

// A count far beyond the message must not keep the client busy: the loops stop with the message.
TEST_F(DiscardedMessages, HugeCountsStopWithTheMessage)
{
	const std::vector<std::vector<std::uint8_t>> messages = {
		Wire(0xEB).u16(0).u8(0).u16(0).u32(0xFFFFFFFF).u8(1).m_bytes,
		Wire(0xF9).u16(7).u32(0xFFFFFFFF).u8(1).u8(2).u8(3).m_bytes,
		Wire(0xF9).u16(65535).u32(0xFFFFFFFF).u32(1).u8(2).m_bytes,
		Wire(0xC7).u16(0xFFFF).u8(1).m_bytes,
		Wire(0xCA).fill(6).u16(0xFFFF).str("a").m_bytes,
	};
	g_clientVersion = 1250;
	g_game.setupFeatures(1250, 1250);
	for(const auto& bytes : messages)
	{
		auto message = std::make_unique<NetworkMessage>();
		std::copy(bytes.begin(), bytes.end(), message->getBuffer());
		message->setLength(std::uint32_t(bytes.size()));
		ProtocolGame protocol;
		protocol.parseMessage(*message);
		EXPECT_TRUE(message->eof()) << int(bytes[0]);
	}
}
