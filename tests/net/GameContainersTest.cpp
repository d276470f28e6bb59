/*
 * Builds container and inventory messages byte by byte, parses them at several client versions,
 * and then reads the open containers and inventory back from the shared g_game. The fixture fills
 * the item types the messages refer to, so their ids have to match its table. Which bytes a
 * message carries depends on the version, so a message is only valid for the version it is parsed
 * at. Later messages in a test act on the containers and slots that earlier ones left behind.
 */
#include "NetFixture.h"

#include "engine/Globals.h"
#include "game/Game.h"
#include "game/OpenContainer.h"
#include "net/ProtocolGame.h"
#include "support/LogCapture.h"
#include "world/ItemUI.h"
#include "world/ThingTypeDatabase.h"

#include <gtest/gtest.h>

namespace
{
using Bytes = std::vector<std::uint8_t>;

const std::uint16_t BAG = 100;
const std::uint16_t COINS = 101;
// Lies past the 102 entries that SetUp gives the item table, so looking it up finds no type.
const std::uint16_t NO_TYPE = 5000;

class GameContainers : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_savedVersion = g_clientVersion;
		auto& items = g_thingTypes.m_types[THING_CATEGORY_ITEM];
		items.clear();
		// Ids index the table directly, so COINS has to stay the highest id in use: 101 needs 102
		// entries.
		items.resize(COINS + 1);
		items[BAG].m_flags = ThingFlag::Container;
		items[COINS].m_flags = ThingFlag::Stackable;
		for(std::uint16_t id = 0; id < items.size(); ++id)
		{
			items[id].m_id = id;
			items[id].m_category = THING_CATEGORY_ITEM;
		}
	}

	void TearDown() override
	{
		// The game lets go of its containers and items while the item types still exist. The
		// version is restored before setupFeatures, which takes it as its argument.
		g_game.reset();
		g_thingTypes.m_types[THING_CATEGORY_ITEM].clear();
		g_clientVersion = m_savedVersion;
		g_game.setupFeatures(g_clientVersion, g_clientVersion);
	}

	std::uint32_t m_savedVersion = 772;
};
}

TEST(ContainerNames, TitleCase)
{
	// The first letter goes up and the others go down. The b after two spaces stays small, and a
	// leading digit stays as it is.
	const std::pair<const char*, const char*> cases[] = {
		{"golden BACKPACK", "Golden Backpack"},
		{"a  b", "A  b"},
		{"", ""},
		{"3rd bag", "3rd Bag"},
	};
	for(const auto& [name, shown] : cases)
		EXPECT_EQ(titleCase(name), shown) << name;
}

TEST_F(GameContainers, OpenByVersion)
{
	struct Case
	{
		std::uint32_t m_version;
		bool m_searchButton;
		bool m_pages;
	};
	// The three versions differ in the item bytes too: 772 has neither extra byte, 1098 only the
	// mark, 1220 only the loot flag.
	const Case cases[] = {{772, false, false}, {1098, false, true}, {1220, true, true}};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.m_version);
		// The mark byte of items from 1000 to 1184, the loot flag of containers from 1150.
		const bool mark = test.m_version >= 1000 && test.m_version <= 1184;
		const bool loot = test.m_version >= 1150;
		Bytes message = {0x6E, 2};
		appendU16(message, BAG);
		if(mark)
			message.push_back(0);
		if(loot)
			message.push_back(0);
		addString(message, "old BAG");
		// Capacity 20, then 1 for a container that has a parent.
		message.insert(message.end(), {20, 1});
		if(test.m_searchButton)
			message.push_back(1);
		if(test.m_pages)
		{
			// Not unlocked, but with pages. Without these bytes the container counts as unlocked
			// and its size reads 0.
			message.insert(message.end(), {0, 1});
			appendU16(message, 35);
			appendU16(message, 20);
		}
		// One item follows, although the paged size above says 35: getSize reports the announced
		// total, getItems only what was sent.
		message.push_back(1);
		appendU16(message, COINS);
		if(mark)
			message.push_back(0);
		message.push_back(7);
		parseAndCheckAlignment(test.m_version, message);
		const OpenContainer* container = g_game.getOpenContainer(2);
		ASSERT_NE(container, nullptr);
		EXPECT_EQ(container->getName(), "Old Bag");
		EXPECT_EQ(container->getCapacity(), 20);
		EXPECT_TRUE(container->hasParent());
		EXPECT_EQ(container->hasSearchButton(), test.m_searchButton);
		EXPECT_EQ(container->isUnlocked(), !test.m_pages);
		EXPECT_EQ(container->hasPages(), test.m_pages);
		EXPECT_EQ(container->getSize(), test.m_pages ? 35 : 0);
		ASSERT_EQ(container->getItems().size(), 1u);
		EXPECT_EQ(container->getItem(0)->getCount(), 7);
		// Closing by id also leaves id 2 free for the next version's round.
		parseAndCheckAlignment(test.m_version, {0x6F, 2});
		EXPECT_EQ(g_game.getOpenContainer(2), nullptr);
	}
}

TEST_F(GameContainers, UnknownItemsAndSlotsOutOfRange)
{
	// A container item without a type is logged and the window opens anyway.
	LogCapture log;
	Bytes open = {0x6E, 0};
	appendU16(open, NO_TYPE);
	addString(open, "x");
	open.insert(open.end(), {8, 0, 0});
	parseAndCheckAlignment(772, open);
	// The container window may add its own line (no side panel to dock into here).
	ASSERT_FALSE(log.getLines().empty());
	// Only the first line is compared, as the window's own line may come after it.
	EXPECT_NE(log.getLines()[0].find("[ProtocolGame::parseContainerOpen] Item not found(ThingID: 5000)."),
		std::string::npos);
	ASSERT_NE(g_game.getOpenContainer(0), nullptr);
	EXPECT_EQ(g_game.getOpenContainer(0)->getContainerItem(), nullptr);

	// Ids past the 16 containers and slots past the 13 inventory slots are dropped with their items.
	Bytes outside = {0x6E, 16};
	appendU16(outside, BAG);
	addString(outside, "y");
	// The item count of 1 means the coins after it still have to be read, even though container 16
	// is refused.
	outside.insert(outside.end(), {8, 0, 1});
	appendU16(outside, COINS);
	outside.push_back(3);
	parseAndCheckAlignment(772, outside);
	Bytes slot = {0x78, 40};
	appendU16(slot, COINS);
	slot.push_back(3);
	parseAndCheckAlignment(772, slot);

	// Wire slots count from 1; slot 0 and slot 1 both name the first.
	Bytes head = {0x78, 1};
	appendU16(head, COINS);
	head.push_back(9);
	parseAndCheckAlignment(772, head);
	ASSERT_NE(g_game.getInventoryItem(0), nullptr);
	EXPECT_EQ(g_game.getInventoryItem(0)->getCount(), 9);
	// Removing wire slot 0 empties the same index 0 that wire slot 1 filled.
	parseAndCheckAlignment(772, {0x79, 0});
	EXPECT_EQ(g_game.getInventoryItem(0), nullptr);
}

TEST_F(GameContainers, AddUpdateAndRemoveBySlotWidth)
{
	// Without pages: adds go to the front, slots are one byte, a removal names only the slot.
	Bytes open = {0x6E, 1};
	appendU16(open, BAG);
	addString(open, "bag");
	open.insert(open.end(), {8, 0, 1});
	appendU16(open, COINS);
	open.push_back(5);
	Bytes changes = open;
	changes.push_back(0x70);
	changes.push_back(1);
	appendU16(changes, COINS);
	changes.push_back(9);
	// The add has made the counts 9, 5, so slot 1 is now the older stack, and the update turns it
	// from 5 into 6.
	changes.insert(changes.end(), {0x71, 1, 1});
	appendU16(changes, COINS);
	changes.push_back(6);
	// A container that is not open takes nothing.
	changes.insert(changes.end(), {0x70, 4});
	appendU16(changes, COINS);
	changes.push_back(1);
	parseAndCheckAlignment(772, changes);
	const OpenContainer* container = g_game.getOpenContainer(1);
	ASSERT_NE(container, nullptr);
	ASSERT_EQ(container->getItems().size(), 2u);
	EXPECT_EQ(container->getItem(0)->getCount(), 9);
	EXPECT_EQ(container->getItem(1)->getCount(), 6);
	parseAndCheckAlignment(772, {0x72, 1, 0});
	ASSERT_EQ(container->getItems().size(), 1u);
	EXPECT_EQ(container->getItem(0)->getCount(), 6);

	// With pages: two-byte slots, and a removal names the item that moves up, or 0 for none.
	Bytes paged = {0x6E, 2};
	appendU16(paged, BAG);
	addString(paged, "box");
	// Capacity 2, no parent, unlocked, with pages; then a size of 3, of which two items are sent.
	paged.insert(paged.end(), {2, 0, 1, 1});
	appendU16(paged, 3);
	appendU16(paged, 0);
	paged.push_back(2);
	for(std::uint8_t count : {1, 2})
	{
		appendU16(paged, COINS);
		paged.push_back(count);
	}
	// Counts 1, 2 become 2, 3: the first stack goes and the named one fills the end of the page.
	// The size drops from 3 to 2.
	paged.insert(paged.end(), {0x72, 2});
	appendU16(paged, 0);
	appendU16(paged, COINS);
	paged.push_back(3);
	// Nothing moves up this time, which leaves only the 3 and a size of 1.
	paged.insert(paged.end(), {0x72, 2});
	appendU16(paged, 0);
	appendU16(paged, 0);
	// The add names slot 1, behind the remaining stack, so the counts end as 3, 4 and the size is
	// 2 again.
	paged.insert(paged.end(), {0x70, 2});
	appendU16(paged, 1);
	appendU16(paged, COINS);
	paged.push_back(4);
	parseAndCheckAlignment(984, paged);
	container = g_game.getOpenContainer(2);
	ASSERT_NE(container, nullptr);
	ASSERT_EQ(container->getItems().size(), 2u);
	EXPECT_EQ(container->getItem(0)->getCount(), 3);
	EXPECT_EQ(container->getItem(1)->getCount(), 4);
	EXPECT_EQ(container->getSize(), 2);
}
