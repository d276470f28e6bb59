#include "WorldFixture.h"

#include "engine/Globals.h"
#include "world/AnimatedText.h"
#include "world/Creature.h"
#include "world/DistanceEffect.h"
#include "world/Effect.h"
#include "world/Item.h"
#include "world/Map.h"
#include "world/ScreenText.h"
#include "world/StaticText.h"
#include "world/Tile.h"

#include <functional>
#include <memory>

namespace
{
// Where a 32-bit count of milliseconds since start wraps, 49.7 days in.
const TickStamp WRAP = TickStamp(UINT32_MAX) + 1;
const std::uint16_t GROUND = 100;
const std::uint16_t WALKER = 200;
const std::uint16_t EFFECT = 1;
const std::uint16_t MISSILE = 1;
const Position CENTRE{100, 100, 7};

class ClockWrapTest : public WorldTest
{
protected:
	void SetUp() override
	{
		WorldTest::SetUp();
		ThingType ground = makeType(1, 1, 1, 1, 1, 1, 1, ThingFlag::Ground, 10);
		ground.m_groundSpeed = 150;
		registerType(THING_CATEGORY_ITEM, GROUND, ground);
		ThingType walker = makeType(1, 1, 1, 4, 1, 1, 5, 0, 20);
		walker.m_category = THING_CATEGORY_OUTFIT;
		registerType(THING_CATEGORY_OUTFIT, WALKER, walker);
		registerType(2, EFFECT, makeType(1, 1, 1, 1, 1, 1, 4, 0, 30));
		registerType(3, MISSILE, makeType(1, 1, 1, 3, 3, 1, 1, 0, 40));
		g_map.shiftTiles(8);
		g_map.reset();
		g_map.setCenterPosition(CENTRE);
		for(const Position& position : {CENTRE, Position(CENTRE.x + 1, CENTRE.y, CENTRE.z)})
			g_map.getOrCreateTile(position)->addThing(createItem(position, GROUND, 1, -1), false, false);
	}

	void TearDown() override
	{
		g_map.shiftTiles(8);
		g_map.reset();
		g_map.setCenterPosition(Position());
		WorldTest::TearDown();
	}
};

// Something begun now, and whether it is over at the current tick stamp.
using Begin = std::function<std::function<bool()>()>;

std::function<bool()> stepEast()
{
	auto* creature = new Creature();
	creature->setId(5);
	creature->setSpeed(220);
	creature->setOutfit(WALKER, 0, 0, 0, 0, 0, 0, 0);
	g_map.addCreature(5, creature);
	Tile* from = g_map.getTile(CENTRE);
	from->addThing(creature, false, false);
	const Position to(CENTRE.x + 1, CENTRE.y, CENTRE.z);
	creature->walk(CENTRE, to, from, g_map.getTile(to), false);
	return [creature] {
		creature->advanceStep();
		return !creature->isWalking();
	};
}

std::function<bool()> showEffect(std::uint16_t delay, std::uint16_t id)
{
	std::shared_ptr<Effect> effect(createEffect(CENTRE, delay, id));
	return [effect] {
		Effect::updateAllPhases();
		return !effect->isPending() && effect->isFinished();
	};
}

std::function<bool()> flyMissile()
{
	std::shared_ptr<DistanceEffect> missile(
		createDistanceEffect(CENTRE, Position(CENTRE.x + 3, CENTRE.y, CENTRE.z), 0, MISSILE));
	return [missile] { return !missile->isPending() && missile->getProgress() > 1.0f; };
}

std::function<bool()> say()
{
	auto bubble = std::make_shared<StaticText>(CENTRE);
	bubble->pushMessage("Hero", 1, "ten letter");
	return [bubble] {
		bubble->draw(200, 200, 0, 0, 480, 352);
		return bubble->isFinished();
	};
}

std::function<bool()> announce()
{
	auto text = std::make_shared<ScreenText>(0);
	text->addMessage(19, "ten letter");
	return [text] {
		text->draw(0, 0, 480, 352);
		return text->getLastText().empty();
	};
}

std::function<bool()> floatNumber()
{
	auto text = std::make_shared<AnimatedText>(CENTRE, 180, 0, "12");
	return [text] { return text->isFinished(); };
}
}

// Whatever lasts a while keeps its end across the point where a 32-bit millisecond count wraps:
// begun before that point and ending after it, or ending just before it and looked at again
// only after it, as a slow frame or a hidden window does.
TEST_F(ClockWrapTest, WhatBeganBeforeTheWrapEndsWhenItsTimeIsUp)
{
	const struct
	{
		const char* m_what;
		TickStamp m_lasts;
		Begin m_begin;
	} places[] = {
		// Ground speed 150 and speed 220: 681 ms, rounded up to whole beats of 50.
		{"a step", 700, stepEast},
		// Four phases of 100 ms.
		{"an effect", 400, [] { return showEffect(0, EFFECT); }},
		// An effect the database lacks is over as soon as its delay is.
		{"a delayed effect", 500, [] { return showEffect(500, 5000); }},
		// Three squares at ten a second.
		{"a missile", 300, flyMissile},
		// Ten letters stay the shortest time.
		{"a speech bubble", 3000, say},
		{"a status message", 3000, announce},
		{"a floating number", 1000, floatNumber},
	};
	for(const auto& place : places)
	{
		for(const TickStamp start : {WRAP - place.m_lasts / 2, WRAP - place.m_lasts - 50})
		{
			SCOPED_TRACE(std::string(place.m_what) + " begun " + std::to_string(WRAP - start) + " ms before the wrap");
			g_tickStamp = start;
			std::function<bool()> over = place.m_begin();
			for(const TickStamp after : {TickStamp(1), place.m_lasts - 1})
			{
				g_tickStamp = start + after;
				EXPECT_FALSE(over()) << after << " ms on";
			}
			g_tickStamp = start + place.m_lasts + 51;
			EXPECT_TRUE(over()) << "when its time is up";
			g_map.removeCreature(5);
		}
	}
}
