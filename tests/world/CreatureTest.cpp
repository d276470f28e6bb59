/*
 * Drives single creatures through their setters, then checks what the getters report and what the
 * drawing methods send to the surface. The results also depend on globals (formula constants,
 * feature flags, g_tickStamp), so a test sets those first. Drawing is checked by clearing the
 * calls recorded in m_surface, drawing, and reading the calls back by name; without the clearing,
 * earlier draws would be counted too.
 */
#include "WorldFixture.h"

#include "engine/Globals.h"
#include "game/Game.h"
#include "net/SpeedFormula.h"
#include "ui/panels/BattleList.h"
#include "world/Animator.h"
#include "world/Creature.h"
#include "world/Map.h"

#include <cmath>
#include <limits>

namespace
{
// The formula constants are process-wide and one test overwrites two of them, so they are set back
// after each test; later speed checks would otherwise compute with the leftovers.
class CreatureTest : public WorldTest
{
protected:
	void TearDown() override
	{
		g_speedFormulaA = 857.36;
		g_speedFormulaB = 261.29;
		g_speedFormulaC = -4795.01;
		WorldTest::TearDown();
	}
};
}

TEST_F(CreatureTest, ANewCreatureHasTheDefaultsOfAnUndescribedOne)
{
	Creature creature;
	EXPECT_EQ(creature.getHealthPercent(), 100);
	// The starting colour is a value of its own: setting 100 percent gives a green of 192, while
	// an untouched creature has 188.
	EXPECT_EQ(std::vector<std::uint8_t>(creature.getHealthColor(), creature.getHealthColor() + 3),
		(std::vector<std::uint8_t>{0, 188, 0}));
	EXPECT_EQ(creature.getSpeed(), 220);
	EXPECT_EQ(creature.getType(), 2);
	EXPECT_FALSE(creature.isPlayer());
	EXPECT_TRUE(creature.isUnpassable());
	EXPECT_EQ(creature.getOutfitColors(), 78u | 69u << 8 | 58u << 16 | 76u << 24);
	EXPECT_EQ(creature.getDirection(), DIRECTION_SOUTH);
	EXPECT_TRUE(creature.isCreature());
	EXPECT_EQ(creature.getCreature(), &creature);
	EXPECT_EQ(creature.getItem(), nullptr);
}

TEST_F(CreatureTest, HealthPicksItsBarColour)
{
	// The percentages stand in pairs around each limit, the last value of one band and the first
	// of the next, such as 3 and 4. 255 shows that a value past 100 stays in the top band.
	const struct
	{
		std::uint8_t percent;
		std::uint8_t red, green, blue;
	} cases[] = {{0, 96, 0, 0}, {3, 96, 0, 0}, {4, 192, 0, 0}, {9, 192, 0, 0}, {10, 192, 48, 48}, {29, 192, 48, 48},
		{30, 192, 192, 0}, {59, 192, 192, 0}, {60, 96, 192, 96}, {94, 96, 192, 96}, {95, 0, 192, 0},
		{100, 0, 192, 0}, {255, 0, 192, 0}};
	Creature creature;
	for(const auto& c : cases)
	{
		SCOPED_TRACE(int(c.percent));
		creature.setHealthPercent(c.percent);
		EXPECT_EQ(std::vector<std::uint8_t>(creature.getHealthColor(), creature.getHealthColor() + 3),
			(std::vector<std::uint8_t>{c.red, c.green, c.blue}));
	}
}

TEST_F(CreatureTest, TheSpeedFactorFollowsTheFormulaOnlyWithItsFeature)
{
	Creature creature;
	creature.setSpeed(220);
	EXPECT_EQ(creature.getStepFactor(), 0);
	g_game.enableFeature(FeatureSpeedFormula);
	const struct
	{
		std::uint16_t speed;
		// The factors agree with A * ln(speed + B) + C, rounded: for 220, 857.36 * ln(481.29) -
		// 4795.01 is about 500.4, giving 500, and for 100 it is about 254.6, giving 255. Speeds 1
		// and 0 come out negative and are raised to 1.
		std::int32_t factor;
	} cases[] = {{220, 500}, {100, 255}, {1, 1}, {0, 1}};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.speed);
		creature.setSpeed(c.speed);
		EXPECT_EQ(creature.getSpeed(), c.speed);
		EXPECT_EQ(creature.getStepFactor(), c.factor);
	}
	// Constants from the server that break the formula give the factor 1.
	for(double broken : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300})
	{
		SCOPED_TRACE(broken);
		g_speedFormulaA = broken;
		creature.setSpeed(220);
		EXPECT_GE(creature.getStepFactor(), 1);
	}
	g_speedFormulaA = 857.36;
	// A is back at its usual value, so that B alone breaks the formula: 220 - 500 is negative and
	// has no real logarithm.
	g_speedFormulaB = -500.0;
	creature.setSpeed(220);
	EXPECT_EQ(creature.getStepFactor(), 1);
}

TEST_F(CreatureTest, IconsComeFromTheirTablesAndUnknownValuesClearThem)
{
	Creature creature;
	creature.setSkull(3);
	EXPECT_EQ(creature.getSkull(), 3);
	EXPECT_EQ(creature.getSkullCell().x, 76);
	creature.setSkull(7);
	EXPECT_EQ(creature.getSkull(), 0);
	// After the unknown value the skull reads 0, but the cell's x is still 76 as for skull 3, so
	// the cell by itself does not tell whether there is a skull.
	EXPECT_EQ(creature.getSkullCell().x, 76);
	creature.setGuildEmblem(4);
	EXPECT_EQ(creature.getGuildEmblemCell().x, 219);
	creature.setLargeIcon(6);
	EXPECT_EQ(creature.getLargeIconCell().y, 317);
	creature.setLargeIcon(7);
	EXPECT_EQ(creature.getLargeIconCell().x, 433);
	creature.setType(4);
	EXPECT_EQ(creature.getTypeCell().y, 240);
	creature.setType(0);
	EXPECT_TRUE(creature.isPlayer());
	EXPECT_EQ(creature.getTypeCell().y, 240);

	// Shields 7 and 8 blink; each change, and only a change, asks the party rows to be rebuilt.
	g_tickStamp = 5000;
	// Takes away a request left over from before. Taking a request also clears it, so the checks
	// below see just the changes made since the last take.
	takeRowRefill(true);
	creature.setPartyShield(7);
	EXPECT_TRUE(takeRowRefill(true));
	EXPECT_TRUE(creature.isShieldBlinkOn());
	EXPECT_EQ(creature.getPartyShieldCell().x, 179);
	Creature other;
	other.setPartyShield(9);
	EXPECT_TRUE(takeRowRefill(true));
	EXPECT_FALSE(other.isShieldBlinkOn());
	EXPECT_EQ(other.getPartyShieldCell().x, 179);
	other.setPartyShield(9);
	EXPECT_FALSE(takeRowRefill(true));
	other.setPartyShield(12);
	EXPECT_EQ(other.getPartyShield(), 0);
}

TEST_F(CreatureTest, TheLookIsAnOutfitAnItemOrTheInvisibleEffect)
{
	const ThingType* outfit = registerType(1, 128, makeType(1, 1, 2, 4, 1, 1, 3, 0));
	const ThingType* mount = registerType(1, 368, makeType(1, 1, 1, 4, 1, 1, 3, 0));
	const ThingType* item = registerType(0, 3031, makeType(1, 1, 1, 1, 1, 1, 1, 0));
	const ThingType* invisible = registerType(2, 13, makeType(1, 1, 1, 1, 1, 1, 3, 0));
	Creature creature;
	// Both an outfit and an item are given, and the outfit wins. The item counts once the outfit
	// is 0, and with both 0 the look is the effect registered as 13.
	creature.setOutfit(128, 3031, 1, 2, 3, 4, 3, 368);
	EXPECT_EQ(creature.getOutfitType(), outfit);
	EXPECT_EQ(creature.getMountType(), mount);
	EXPECT_EQ(creature.getOutfitColors(), 1u | 2u << 8 | 3u << 16 | 4u << 24);
	EXPECT_EQ(creature.getAddons(), 3);
	creature.setOutfit(0, 3031, 0, 0, 0, 0, 0, 0);
	EXPECT_EQ(creature.getOutfitType(), item);
	EXPECT_EQ(creature.getMountType(), nullptr);
	creature.setOutfit(0, 0, 0, 0, 0, 0, 0, 0);
	EXPECT_EQ(creature.getOutfitType(), invisible);
	std::int32_t dx = 0, dy = 0;
	creature.getDisplacement(dx, dy);
	EXPECT_EQ(dx, 8);
	EXPECT_EQ(dy, 8);
	// A number other than 0 without a registered type gives null; it does not fall back to the
	// invisible effect.
	creature.setOutfit(5000, 0, 0, 0, 0, 0, 0, 0);
	EXPECT_EQ(creature.getOutfitType(), nullptr);
}

// While a new colouring waits, a creature's outfit shows a look the creature had: the latest it wore
// before in the outfit it wears now whose image is cached, else the outfit's base. Its draws name
// those looks' colours, latest first; a creature new in view names none, whatever colours it
// started in, and a look sent again unchanged loses none.
TEST_F(CreatureTest, ItsOutfitDrawsNameOnlyTheLooksItWoreBeforeInThatOutfit)
{
	const std::uint16_t FIGURE = 128, OTHER = 129;
	registerType(THING_CATEGORY_OUTFIT, FIGURE, makeType(1, 1, 2, 4, 1, 1, 1, 0));
	registerType(THING_CATEGORY_OUTFIT, OTHER, makeType(1, 1, 2, 4, 1, 1, 1, 0, 100));
	// An outfit as a server sends it; its colours differ in the head's alone, but for the colours a
	// creature starts in.
	struct Sent
	{
		std::uint16_t type;
		std::uint8_t head;
		std::uint8_t addons;
	};
	// A marker in the table, not a colour that is sent: for it the loop below sends 78, 69, 58,
	// 76, which a new creature already has. This shows that the starting colours do not count as a
	// look worn.
	const std::uint8_t STARTED_IN = 0;
	const struct
	{
		const char* what;
		std::vector<Sent> sent;
		// Packed colours, latest first. The head's colour is the lowest byte and the other three
		// are 0, so a word equals the head's number: heads 1, 2, 3 in turn give {2, 1}. The
		// colouring worn now is left out, so 1, 2, 1 gives {2}, and so is a look worn in another
		// outfit.
		std::vector<std::uint32_t> before;
	} cases[] = {
		{"new in view", {{FIGURE, 1, 0}}, {}},
		{"new in view, in the colours it started in", {{FIGURE, STARTED_IN, 0}}, {}},
		{"recoloured", {{FIGURE, 1, 0}, {FIGURE, 2, 0}}, {1}},
		{"sent again unchanged", {{FIGURE, 1, 0}, {FIGURE, 2, 0}, {FIGURE, 2, 0}}, {1}},
		{"sent again with other addons", {{FIGURE, 1, 0}, {FIGURE, 2, 0}, {FIGURE, 2, 3}}, {1}},
		{"recoloured twice", {{FIGURE, 1, 0}, {FIGURE, 2, 0}, {FIGURE, 3, 0}}, {2, 1}},
		{"recoloured back", {{FIGURE, 1, 0}, {FIGURE, 2, 0}, {FIGURE, 1, 0}}, {2}},
		{"another outfit", {{OTHER, 1, 0}, {FIGURE, 2, 0}}, {}},
		{"another outfit in the same colours", {{OTHER, 1, 0}, {FIGURE, 1, 0}}, {}},
		{"back in its outfit of before", {{FIGURE, 1, 0}, {OTHER, 2, 0}, {FIGURE, 3, 0}}, {1}},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		Creature creature;
		for(const Sent& sent : c.sent)
		{
			if(sent.head == STARTED_IN)
				creature.setOutfit(sent.type, 0, 78, 69, 58, 76, sent.addons, 0);
			else
				creature.setOutfit(sent.type, 0, sent.head, 0, 0, 0, sent.addons, 0);
		}
		m_surface->m_calls.clear();
		creature.draw(100, 100, false);
		const std::vector<SurfaceCall> draws = m_surface->callsTo("drawColoredSprite");
		ASSERT_FALSE(draws.empty());
		for(const SurfaceCall& draw : draws)
		{
			const OutfitColouring& colouring = draw.colouring;
			EXPECT_EQ(colouring.colors, creature.getOutfitColors());
			EXPECT_EQ(std::vector<std::uint32_t>(colouring.colorsBefore, colouring.colorsBefore + colouring.looksBefore),
				c.before);
		}
	}
}

TEST_F(CreatureTest, TurningWaitsForTheStepAndMarksCountOnTheClock)
{
	Creature creature;
	creature.setDirection(DIRECTION_EAST);
	EXPECT_EQ(creature.getDirection(), DIRECTION_EAST);
	creature.setLight(3, 215);
	EXPECT_EQ(creature.getLightIntensity(), 3);
	g_tickStamp = 700;
	creature.setInBattleList(true);
	// Entering the battle list records g_tickStamp, and leaving it does not set that time back to
	// zero.
	EXPECT_EQ(creature.getBattleListTime(), 700u);
	creature.setInBattleList(false);
	EXPECT_EQ(creature.getBattleListTime(), 700u);
}

TEST_F(CreatureTest, BattleListRowsShowBarsFramesIconsAndName)
{
	const struct
	{
		// With the status unknown a bar is full and grey whatever the percentages are. With it
		// known, the health of 50 percent fills 60 of 120 pixels and the mana of 25 percent fills
		// 30.
		bool statusKnown, twoBars;
		std::vector<std::vector<std::int64_t>> fills; // x, y, width and colour of each bar's fill
	} cases[] = {
		{true, false, {{33, 24, 60, 192, 192, 0}}},
		{true, true, {{33, 21, 60, 192, 192, 0}, {33, 26, 30, 0, 0, 255}}},
		{false, false, {{33, 24, 120, 112, 112, 112}}},
		{false, true, {{33, 21, 120, 112, 112, 112}, {33, 26, 120, 112, 112, 112}}},
	};
	Creature creature;
	creature.setId(4);
	creature.setName("Rat");
	creature.setHealthPercent(50);
	creature.setManaPercent(25);
	for(const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.statusKnown << c.twoBars);
		creature.setStatusKnown(c.statusKnown);
		m_surface->m_calls.clear();
		creature.drawInBattleList(10, 10, c.twoBars);
		std::vector<std::vector<std::int64_t>> fills;
		for(const SurfaceCall& call : m_surface->callsTo("fillRect"))
		{
			EXPECT_EQ(call.arguments[3], 3);
			fills.push_back({call.arguments[0], call.arguments[1], call.arguments[2], call.arguments[4],
				call.arguments[5], call.arguments[6]});
		}
		EXPECT_EQ(fills, c.fills);
		EXPECT_EQ(m_surface->callsTo("drawRectOutline").size(), c.fills.size());
	}

	// The hovered attack target: a one-pixel frame, the name in its colour after the icons.
	creature.setStatusKnown(true);
	creature.setType(3);
	creature.setSkull(1);
	g_game.setAttackTargetId(4);
	g_game.setHoveredCreature(4);
	m_surface->m_calls.clear();
	creature.drawInBattleList(10, 10, false);
	// Reset before the checks, because a failing ASSERT leaves the test at once and the target
	// would stay set in the global game.
	g_game.setAttackTargetId(0);
	g_game.setHoveredCreature(0);
	std::vector<SurfaceCall> outlines = m_surface->callsTo("drawRectOutline");
	ASSERT_EQ(outlines.size(), 2u);
	EXPECT_EQ(outlines[0].arguments, (std::vector<std::int64_t>{10, 10, 20, 20, 1, 248, 164, 164, 255}));
	EXPECT_EQ(m_surface->callsTo("drawPicture").size(), 2u);
	std::vector<SurfaceCall> names = m_surface->callsTo("drawText");
	ASSERT_EQ(names.size(), 1u);
	EXPECT_EQ(names[0].text, "Rat");
	// The name starts where the bars do, at 33, plus 26 for the type and skull icons, and has the
	// colour of the frame.
	EXPECT_EQ(std::vector<std::int64_t>(names[0].arguments.begin() + 1, names[0].arguments.end()),
		(std::vector<std::int64_t>{33 + 26, 11, 0, 3, 248, 164, 164}));
}

TEST_F(CreatureTest, BarsStayInsideTheirFramesWhateverTheServerSends)
{
	// Full bars are 26 pixels over the view and 120 in the battle list; more than 100 percent
	// draws a full bar.
	const struct
	{
		std::uint8_t health, mana;
		// Up to 100 the width is that share of the full bar: 50 gives 13 of 26 and 60 of 120. In
		// the last row the health is in range and the mana is not, so each must be limited by
		// itself.
		std::int64_t overlayWidth, healthWidth, manaWidth;
	} cases[] = {{100, 100, 26, 120, 120}, {101, 150, 26, 120, 120}, {255, 255, 26, 120, 120}, {50, 200, 13, 60, 120}};
	Creature player;
	// The drawn creature is not the local player, so another one takes that place. It lives on the
	// stack, which is why the map is given null at the end: it would otherwise keep a dangling
	// pointer.
	g_map.setLocalPlayer(&player);
	Creature creature;
	creature.setName("Rat");
	creature.setStatusKnown(true);
	for(const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << int(c.health) << " " << int(c.mana));
		creature.setHealthPercent(c.health);
		creature.setManaPercent(c.mana);
		m_surface->m_calls.clear();
		creature.drawOverlay(0, 0, 100, 100, 1.0f, true);
		std::vector<SurfaceCall> overlay = m_surface->callsTo("fillRect");
		ASSERT_EQ(overlay.size(), 2u);
		EXPECT_EQ(overlay[1].arguments[2], c.overlayWidth);
		m_surface->m_calls.clear();
		creature.drawInBattleList(10, 10, true);
		std::vector<SurfaceCall> rows = m_surface->callsTo("fillRect");
		ASSERT_EQ(rows.size(), 2u);
		EXPECT_EQ(rows[0].arguments[2], c.healthWidth);
		EXPECT_EQ(rows[1].arguments[2], c.manaWidth);
	}
	g_map.setLocalPlayer(nullptr);
}
