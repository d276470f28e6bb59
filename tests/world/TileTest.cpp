#include "WorldFixture.h"

#include "engine/Globals.h"
#include "world/Creature.h"
#include "world/Effect.h"
#include "world/Item.h"
#include "world/Tile.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// Item ids of the types below.
enum : std::uint16_t
{
	GROUND = 100,
	TOP1 = 101,
	TOP2 = 102,
	TOP3 = 103,
	COMMON = 104,
	WALL = 105,
	LYING = 106,
	GLASS = 107,
	USABLE_TOP = 108,
	HIDDEN_GROUND = 109,
	FIXED = 110,
};

class TileTest : public WorldTest
{
protected:
	void SetUp() override
	{
		WorldTest::SetUp();
		const struct
		{
			std::uint16_t id;
			std::uint64_t flags;
			std::uint16_t minimapColor;
		} types[] = {
			{GROUND, ThingFlag::Ground, 10},
			{TOP1, ThingFlag::TopOrder1, 0},
			{TOP2, ThingFlag::TopOrder2, 0},
			{TOP3, ThingFlag::TopOrder3, 30},
			{COMMON, 0, 20},
			{WALL, ThingFlag::TopOrder1 | ThingFlag::NotWalkable | ThingFlag::BlockSight | ThingFlag::NotPathable, 0},
			{LYING, ThingFlag::LyingObject, 0},
			{GLASS, ThingFlag::Translucent, 0},
			{USABLE_TOP, ThingFlag::TopOrder2 | ThingFlag::ForceUse, 0},
			{HIDDEN_GROUND, ThingFlag::Ground | ThingFlag::IgnoreLook, 0},
			{FIXED, ThingFlag::Bit13, 0},
		};
		for(const auto& type : types)
		{
			ThingType made = makeType(1, 1, 1, 1, 1, 1, 1, type.flags);
			made.m_minimapColor = type.minimapColor;
			registerType(0, type.id, made);
		}
	}

	Item* item(std::uint16_t id) { return createItem(m_tile.getPosition(), id, 1, -1); }
	Creature* creature(std::uint32_t id)
	{
		m_creatures.emplace_back(new Creature());
		m_creatures.back()->setId(id);
		return m_creatures.back().get();
	}
	// The stack as names: the item ids and "c<id>" for creatures.
	std::vector<std::string> stack() const
	{
		std::vector<std::string> names;
		for(std::uint32_t position = 0; position < m_tile.getThingCount(); ++position)
		{
			Thing* thing = m_tile.getThing(position);
			names.push_back(thing->isCreature() ? "c" + std::to_string(thing->getCreature()->getId())
												: std::to_string(thing->getItem()->getId()));
		}
		return names;
	}

	// Creatures outlive the tile that lists them, as the map's registry keeps them.
	std::vector<std::unique_ptr<Creature>> m_creatures;
	Tile m_tile{Position(100, 100, 7)};
};
using Names = std::vector<std::string>;
}

TEST_F(TileTest, ThingsTakeTheirPlaceInTheStackOrder)
{
	m_tile.addThing(item(COMMON), false, false);
	m_tile.addThing(item(TOP3), false, false);
	m_tile.addThing(creature(1), false, false);
	m_tile.addThing(item(TOP1), false, false);
	m_tile.addThing(item(GROUND), false, false);
	m_tile.addThing(item(TOP1), false, false);
	EXPECT_EQ(stack(), (Names{"100", "101", "101", "103", "c1", "104"}));
	// Order 1 with prepend goes before the other order-1 items, without it after them; order 2
	// goes between 1 and 3 either way; a prepended common item is the top one.
	Item* first = item(TOP1);
	m_tile.addThing(first, true, false);
	Item* second = item(TOP2);
	m_tile.addThing(second, true, false);
	m_tile.addThing(item(COMMON), true, false);
	m_tile.addThing(creature(2), true, false);
	EXPECT_EQ(m_tile.getStackPos(first), 1u);
	EXPECT_EQ(m_tile.getStackPos(second), 4u);
	EXPECT_EQ(stack(), (Names{"100", "101", "101", "101", "102", "103", "c2", "c1", "104", "104"}));
	EXPECT_EQ(m_tile.getThing(10), nullptr);
	EXPECT_EQ(m_tile.getStackPos(nullptr), 10u);

	// An eleventh thing pushes out the thing then at stack position 10, even itself.
	EXPECT_TRUE(m_tile.addThing(item(COMMON), false, false));
	EXPECT_EQ(m_tile.getThingCount(), 10u);
	Item* kept = static_cast<Item*>(m_tile.getThing(9));
	EXPECT_TRUE(m_tile.addThing(item(TOP3), false, false));
	EXPECT_EQ(m_tile.getThing(9), m_tile.getCommonItems().front());
	EXPECT_EQ(m_tile.getStackPos(kept), 10u);
	EXPECT_EQ(m_tile.getThingCount(), 10u);
}

TEST_F(TileTest, ServerStackPositionsPlaceThingsWithinTheirLayer)
{
	m_tile.addThing(item(GROUND), false, false);
	m_tile.addThing(item(TOP1), false, false);
	m_tile.addThing(creature(1), false, false);
	m_tile.addThing(item(COMMON), false, false);
	// A creature at 0 lies in front of its layer: appended.
	EXPECT_TRUE(m_tile.addThingAt(creature(2), 0));
	EXPECT_EQ(stack(), (Names{"100", "101", "c1", "c2", "104"}));
	EXPECT_TRUE(m_tile.addThingAt(creature(3), 2));
	EXPECT_EQ(stack(), (Names{"100", "101", "c3", "c1", "c2", "104"}));
	EXPECT_TRUE(m_tile.addThingAt(item(TOP3), 1));
	EXPECT_TRUE(m_tile.addThingAt(item(FIXED), 6));
	EXPECT_EQ(stack(), (Names{"100", "103", "101", "c3", "c1", "c2", "110", "104"}));
	// A ground anywhere but 0 is refused and stays with the caller.
	std::unique_ptr<Item> ground(item(GROUND));
	EXPECT_FALSE(m_tile.addThingAt(ground.get(), 1));
	EXPECT_EQ(m_tile.getThingCount(), 8u);
	// A position far beyond the stack means its end.
	EXPECT_TRUE(m_tile.addThingAt(item(COMMON), 4000000000u));
	EXPECT_EQ(stack().back(), "104");
	// A new ground replaces the old one, which is deleted (the leak checker watches).
	EXPECT_TRUE(m_tile.addThingAt(item(HIDDEN_GROUND), 0));
	EXPECT_EQ(m_tile.getGround()->getId(), HIDDEN_GROUND);
	EXPECT_FALSE(m_tile.addThingAt(nullptr, 0));
}

TEST_F(TileTest, ItemStackPositionsSkipCreaturesFrom1230)
{
	m_tile.addThing(item(GROUND), false, false);
	m_tile.addThing(creature(1), false, false);
	Item* common = item(COMMON);
	m_tile.addThing(common, false, false);
	g_clientVersion = 1229;
	EXPECT_EQ(m_tile.getItemStackPos(common), 2u);
	g_clientVersion = 1230;
	EXPECT_EQ(m_tile.getItemStackPos(common), 1u);
	std::unique_ptr<Item> absent(item(COMMON));
	EXPECT_EQ(m_tile.getItemStackPos(absent.get()), 2u);
}

TEST_F(TileTest, LookUseAndMoveFindTheirThings)
{
	// Only a ground that the look skips: the look still finds it; an empty tile has nothing.
	Tile empty(Position(1, 1, 7));
	EXPECT_EQ(empty.getTopLookItem(), nullptr);
	EXPECT_EQ(empty.getTopUseItem(), nullptr);
	EXPECT_EQ(empty.getThingToMove(), nullptr);
	Item* ground = item(HIDDEN_GROUND);
	m_tile.addThing(ground, false, false);
	EXPECT_EQ(m_tile.getTopLookItem(), ground);
	EXPECT_FALSE(m_tile.isPickable());

	Item* top = item(TOP1);
	m_tile.addThing(top, false, false);
	EXPECT_EQ(m_tile.getTopUseItem(), top);
	Creature* rat = creature(1);
	m_tile.addThing(rat, false, false);
	EXPECT_EQ(m_tile.getThingToMove(), rat);
	Item* fixed = item(FIXED);
	m_tile.addThing(fixed, true, false);
	Item* common = item(COMMON);
	m_tile.addThing(common, false, false);
	EXPECT_EQ(m_tile.getTopLookItem(), fixed);
	EXPECT_EQ(m_tile.getThingToMove(), common);
	// The first common item before a top item without ForceUse; a ForceUse top item before both.
	EXPECT_EQ(m_tile.getTopUseItem(), fixed);
	Item* usable = item(USABLE_TOP);
	m_tile.addThing(usable, false, false);
	EXPECT_EQ(m_tile.getTopUseItem(), usable);
	EXPECT_EQ(m_tile.getFirstCreature(), rat);
}

TEST_F(TileTest, WalkingPathsSightAndTheMinimapReadTheItems)
{
	Tile bare(Position(1, 1, 7));
	EXPECT_FALSE(bare.isWalkable());
	EXPECT_EQ(bare.getGroundSpeed(), 150);
	EXPECT_EQ(bare.getMinimapSpeed(), 0);
	m_tile.addThing(item(GROUND), false, false);
	Creature* rat = creature(1);
	rat->setUnpassable(false);
	m_tile.addThing(rat, false, false);
	EXPECT_TRUE(m_tile.isWalkable());
	EXPECT_TRUE(m_tile.isPathable());
	EXPECT_EQ(m_tile.getMinimapColor(), 10);
	rat->setUnpassable(true);
	EXPECT_FALSE(m_tile.isWalkable());
	rat->setUnpassable(false);
	m_tile.addThing(item(TOP3), false, false);
	m_tile.addThing(item(COMMON), false, false);
	// The last non-zero colour wins: the order-3 top item after the common one.
	EXPECT_EQ(m_tile.getMinimapColor(), 30);
	m_tile.addThing(item(WALL), false, false);
	EXPECT_FALSE(m_tile.isWalkable());
	EXPECT_FALSE(m_tile.isPathable());
	EXPECT_FALSE(m_tile.isLookThrough());
	EXPECT_TRUE(m_tile.coversView(true));
	EXPECT_TRUE(m_tile.hasGround());
}

TEST_F(TileTest, LyingAndTranslucentFlagsAreKeptUpToDate)
{
	Item* lying = item(LYING);
	m_tile.addThing(lying, false, false);
	m_tile.addThing(item(GLASS), false, false);
	Item* glass = item(GLASS);
	m_tile.addThing(glass, false, false);
	EXPECT_TRUE(m_tile.hasOverlappingThing());
	EXPECT_TRUE(m_tile.isTranslucent());
	// Removing an item that is not on the tile recomputes the flags and deletes nothing.
	std::unique_ptr<Item> stranger(item(LYING));
	EXPECT_FALSE(m_tile.removeThing(stranger.get(), false));
	EXPECT_TRUE(m_tile.hasOverlappingThing());
	EXPECT_TRUE(m_tile.removeThing(lying, false));
	EXPECT_FALSE(m_tile.hasOverlappingThing());
	// On floor 7 the flag stays while another translucent item lies there; on floor 6 it goes.
	EXPECT_TRUE(m_tile.removeThing(glass, false));
	EXPECT_TRUE(m_tile.isTranslucent());
	Tile upper(Position(1, 1, 6));
	upper.addThing(item(GLASS), false, false);
	Item* second = item(GLASS);
	upper.addThing(second, false, false);
	upper.removeThing(second, false);
	EXPECT_FALSE(upper.isTranslucent());
	// Emptying a tile clears both flags.
	m_tile.addThing(item(LYING), false, false);
	m_tile.clear();
	EXPECT_FALSE(m_tile.hasOverlappingThing());
	EXPECT_FALSE(m_tile.isTranslucent());
	EXPECT_EQ(m_tile.getThingCount(), 0u);
}

TEST_F(TileTest, EffectsAreOwnedTopEffectsFirst)
{
	ThingType top = makeType(1, 1, 1, 1, 1, 1, 2, ThingFlag::TopEffect);
	registerType(2, 5, top);
	registerType(2, 6, makeType(1, 1, 1, 1, 1, 1, 2, 0));
	Effect* plain = createEffect(m_tile.getPosition(), 0, 6);
	Effect* front = createEffect(m_tile.getPosition(), 0, 5);
	m_tile.addEffect(plain);
	m_tile.addEffect(front);
	m_tile.addEffect(createEffect(m_tile.getPosition(), 0, 6));
	EXPECT_EQ(m_tile.getEffects().front(), front);
	EXPECT_EQ(plain->getTile(), &m_tile);
	m_tile.removeEffectsById(6);
	EXPECT_EQ(m_tile.getEffects(), std::vector<Effect*>{front});
	// An effect that is not on the tile is deleted all the same.
	m_tile.removeEffect(createEffect(m_tile.getPosition(), 0, 6));
	EXPECT_EQ(g_effectCount, 1);
}

TEST_F(TileTest, CreaturesAreHitWhereTheyAreDrawn)
{
	Creature* rat = creature(1);
	m_tile.addThing(rat, false, false);
	const Rect cell(64, 64, 64, 64);
	EXPECT_EQ(m_tile.getCreatureAtPoint(70, 70, cell, 2.0f), rat);
	EXPECT_EQ(m_tile.getCreatureAtPoint(130, 70, cell, 2.0f), nullptr);
	// A shifted look moves the hit area up and left by its displacement, scaled.
	ThingType shifted = makeType(1, 1, 1, 4, 1, 1, 1, ThingFlag::Displacement);
	shifted.m_displacementX = 8;
	shifted.m_displacementY = 8;
	registerType(1, 7, shifted);
	rat->setOutfit(7, 0, 0, 0, 0, 0, 0, 0);
	EXPECT_EQ(m_tile.getCreatureAtPoint(50, 50, cell, 2.0f), rat);
	EXPECT_EQ(m_tile.getCreatureAtPoint(120, 120, cell, 2.0f), nullptr);
	// A creature listed as stepping on another tile is found through that tile only while it moves.
	Tile next(Position(101, 100, 7));
	rat->setDrawTile(&next);
	EXPECT_EQ(next.getSteppingCreatures(), std::vector<Creature*>{rat});
	EXPECT_EQ(next.getCreatureAtPoint(50, 50, cell, 2.0f), nullptr);
	// Removing the creature without keeping its walk takes it off its draw tile.
	EXPECT_TRUE(m_tile.removeThing(rat, false));
	EXPECT_TRUE(next.getSteppingCreatures().empty());
	EXPECT_FALSE(m_tile.removeThing(rat, false));
	// A draw tile that goes away ends the walk of the creatures it draws.
	{
		Tile passing(Position(102, 100, 7));
		rat->setDrawTile(&passing);
	}
	EXPECT_EQ(rat->getDrawTile(), nullptr);
}

// Of the creatures on a square the player sees the one on top, the first of the stack, drawn last:
// only its draw is of a creature on top, so that after a recolouring its colouring is made before
// those of the creatures under it.
TEST_F(TileTest, OnlyTheCreatureOnTopOfTheSquareIsDrawnOnTop)
{
	// An outfit coloured through its mask, so that each draw passes its colouring.
	registerType(THING_CATEGORY_OUTFIT, 7, makeType(1, 1, 2, 4, 1, 1, 1, 0));
	const struct
	{
		const char* what;
		// The creatures' ids in the order they come, and whether each comes on top.
		std::vector<std::pair<std::uint32_t, bool>> arrivals;
		// Each creature's draw in order: its id and whether it is drawn as underneath another.
		std::vector<std::pair<std::uint32_t, bool>> drawn;
	} cases[] = {
		{"alone", {{1, false}}, {{1, false}}},
		{"three", {{1, false}, {2, false}, {3, false}}, {{3, true}, {2, true}, {1, false}}},
		{"one coming on top of two", {{1, false}, {2, false}, {3, true}}, {{2, true}, {1, true}, {3, false}}},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		Tile tile(Position(100, 100, 7));
		for(const auto& arrival : c.arrivals)
		{
			Creature* arriving = creature(arrival.first);
			// The colours name the creature.
			arriving->setOutfit(7, 0, std::uint8_t(arrival.first), 0, 0, 0, 0, 0);
			tile.addThing(arriving, arrival.second, false);
		}
		m_surface->m_calls.clear();
		tile.draw(0, 0, true);
		std::vector<std::pair<std::uint32_t, bool>> drawn;
		for(const SurfaceCall& call : m_surface->callsTo("drawColoredSprite"))
			drawn.emplace_back(call.colouring.colors, call.colouring.underneath);
		EXPECT_EQ(drawn, c.drawn);
	}
}
