/*
 * Checks what a game object holds during a session: inventory items, open containers and the
 * values of the character. Each test works on its own Game instead of the global one. Items are
 * handed over as unique pointers and belong to the game from then on, also when it refuses them;
 * lookups give a plain pointer, null for an empty or out-of-range place.
 */
#include "game/Game.h"
#include "game/OpenContainer.h"
#include "world/ItemUI.h"
#include "world/ThingType.h"

#include <deque>
#include <gtest/gtest.h>
#include <memory>

namespace
{
// The session only keeps and places items: a bare type carrying the id is enough.
std::unique_ptr<ItemUI> item(std::uint16_t id)
{
	// The items are made from a pointer to their type. A deque does not move its elements when it
	// grows at the end, so earlier pointers stay valid, and being static it outlives the items of
	// the tests.
	static std::deque<ThingType> types;
	types.emplace_back();
	types.back().m_id = id;
	return std::unique_ptr<ItemUI>(ItemUI::createFromType(&types.back(), 1, -1));
}

void openContainer(Game& game, std::uint8_t id, bool hasParent = false, std::size_t items = 0)
{
	std::vector<std::unique_ptr<ItemUI>> content;
	for(std::size_t i = 0; i < items; ++i)
		content.push_back(item(std::uint16_t(3000 + i)));
	// The announced size and the number of items passed come from the same argument, so the two
	// agree.
	game.onOpenContainer(id, item(1988), "backpack", 20, hasParent, false, true, false, std::uint16_t(items), 0,
		std::move(content));
}
}

TEST(Session, InventorySlotsOwnTheirItemsAndTellTheirPlace)
{
	Game game;
	// Slots count from 0 but positions from 1: slot 0 lies at 1 and slot 12, the last one, at 13.
	game.onInventoryItem(0, item(3351));
	game.onInventoryItem(12, item(2160));
	ASSERT_NE(game.getInventoryItem(0), nullptr);
	EXPECT_EQ(game.getInventoryItem(0)->getPosition(), Position(0xFFFF, 1, 0));
	EXPECT_EQ(game.getInventoryItem(12)->getPosition(), Position(0xFFFF, 13, 0));
	EXPECT_EQ(game.getInventoryItem(5), nullptr);

	// Replacing and clearing free the old item (the leak checker sees any that stays).
	game.onInventoryItem(0, item(3352));
	EXPECT_EQ(game.getInventoryItem(0)->getId(), 3352);
	game.onInventoryItem(12, nullptr);
	EXPECT_EQ(game.getInventoryItem(12), nullptr);

	// Out of range: nothing is stored and nothing leaks.
	game.onInventoryItem(13, item(1));
	game.onInventoryItem(255, item(1));
	EXPECT_EQ(game.getInventoryItem(13), nullptr);
	EXPECT_EQ(game.getInventoryItem(0xFFFFFFFF), nullptr);
}

TEST(Session, OpenContainersByIdAndTheFirstFreeId)
{
	Game game;
	EXPECT_EQ(game.findFreeContainerSlot(), 0);
	for(std::uint8_t id = 0; id < 15; ++id)
		openContainer(game, id, id == 2);
	EXPECT_EQ(game.findFreeContainerSlot(), 15);
	openContainer(game, 15);
	// With all sixteen ids taken the answer is 15 as well, so 15 alone does not prove that the id
	// is free.
	EXPECT_EQ(game.findFreeContainerSlot(), 15);

	game.onCloseContainer(4);
	EXPECT_EQ(game.findFreeContainerSlot(), 4);
	EXPECT_EQ(game.getOpenContainer(4), nullptr);
	EXPECT_TRUE(game.containerHasParent(2));
	EXPECT_FALSE(game.containerHasParent(3));
	EXPECT_FALSE(game.containerHasParent(4));

	// Opening an id again replaces its container; the items carry their container slots.
	openContainer(game, 3, true, 3);
	// Fetched only after the reopening, as an earlier pointer would belong to the replaced
	// container. The 0x43 expected below is 0x40 plus the container id 3.
	OpenContainer* container = game.getOpenContainer(3);
	ASSERT_NE(container, nullptr);
	EXPECT_TRUE(container->hasParent());
	EXPECT_TRUE(container->needsRefresh());
	for(std::uint8_t i = 0; i < 3; ++i)
		EXPECT_EQ(container->getItem(i)->getPosition(), Position(0xFFFF, 0x43, i));
	EXPECT_EQ(container->getItem(3), nullptr);

	// Ids outside 0..15 are refused with everything they carried.
	openContainer(game, 16, false, 2);
	game.onCloseContainer(200);
	EXPECT_EQ(game.getOpenContainer(16), nullptr);
	EXPECT_FALSE(game.containerHasParent(16));
}

TEST(Session, ResetFreesWhatTheSessionHoldsAndKeepsTheCharacter)
{
	// Each value set here differs from that of a new game, so one that reset() misses, or clears
	// by mistake, shows up below.
	Game game;
	game.setupFeatures(1098, 1098);
	game.setPlayerId(0x10000001);
	game.setLevel(42, 50);
	game.setExperience(1000000);
	game.setSkill(3, 80, 75, 10);
	game.setXpGainRates(150, 50, 20, 30, 150);
	game.setTournamentFactor(20);
	// Filling every slot and every container id makes sure that a loop in reset() that stops early
	// leaves something to find.
	for(std::uint8_t slot = 0; slot < INVENTORY_SLOT_COUNT; ++slot)
		game.onInventoryItem(slot, item(slot));
	for(std::uint8_t id = 0; id < OPEN_CONTAINER_COUNT; ++id)
		openContainer(game, id, false, 2);
	game.setHoveredCreature(0x40000001);

	game.reset();

	for(std::uint8_t slot = 0; slot < INVENTORY_SLOT_COUNT; ++slot)
		EXPECT_EQ(game.getInventoryItem(slot), nullptr);
	for(std::uint8_t id = 0; id < OPEN_CONTAINER_COUNT; ++id)
		EXPECT_EQ(game.getOpenContainer(id), nullptr);
	EXPECT_EQ(game.findFreeContainerSlot(), 0);
	EXPECT_EQ(game.getHoveredCreature(), 0u);
	EXPECT_EQ(game.getBaseXpGainRate(), 100);
	EXPECT_EQ(game.getStaminaBonus(), 100);
	EXPECT_EQ(game.getXpVoucherBonus(), 0);
	EXPECT_EQ(game.getLowLevelBonus(), 0);
	EXPECT_EQ(game.getXpStoreBonus(), 0);
	EXPECT_EQ(game.getTournamentFactor(), 0);

	// The features survive the reset, so the same connection can go on without setting them up
	// again.
	EXPECT_TRUE(game.hasFeature(FeatureXpRateParts));
	EXPECT_EQ(game.getPlayerId(), 0x10000001u);
	EXPECT_EQ(game.getLevel(), 42);
	EXPECT_EQ(game.getLevelPercent(), 50);
	EXPECT_EQ(game.getExperience(), 1000000u);
	EXPECT_EQ(game.getSkillLevel(3), 80);
}

TEST(Session, WithoutALocalCreatureThePlayerHasNoName)
{
	Game game;
	EXPECT_EQ(game.getPlayerName(), "");
}
