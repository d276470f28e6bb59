/*
 * Checks how a type's properties and an item's value decide the class an item is built as, the
 * pattern, phase and sprites it draws, the light it gives and the text its interface view shows.
 * Types are registered before an item is made from their id, and the results are read from the
 * item or from the sprites recorded since the last takeSprites. The tick, the feature switches,
 * the light map and the type database are shared globals, so each test sets up the ones its
 * results depend on.
 */
#include "WorldFixture.h"

#include "engine/Globals.h"
#include "game/Game.h"
#include "world/Animator.h"
#include "world/Item.h"
#include "world/ItemUI.h"
#include "world/LightMap.h"
#include "world/ThingTypeDatabase.h"

#include <memory>
#include <typeinfo>

namespace
{
using ItemTest = WorldTest;
using Sprites = std::vector<std::vector<std::int64_t>>;

std::unique_ptr<Item> create(std::uint16_t id, std::uint16_t value, const Position& position = Position(100, 100, 7))
{
	// The caller owns the raw pointer that createItem returns, so it is wrapped at once.
	return std::unique_ptr<Item>(createItem(position, id, value, -1));
}
}

TEST_F(ItemTest, PatternsFollowCountFluidHookOrPosition)
{
	// Eight pictures, four across and two down: counts 1 to 4 take the top row, and the bottom row
	// changes at 5, 10, 25 and 50. So 24 still gives (1,1) and 25 gives (2,1).
	registerType(0, 100, makeType(1, 1, 1, 4, 2, 1, 1, ThingFlag::Stackable));
	registerType(0, 101, makeType(1, 1, 1, 3, 1, 1, 1, ThingFlag::Stackable));
	registerType(0, 102, makeType(1, 1, 1, 4, 2, 1, 1, ThingFlag::FluidContainer));
	registerType(0, 103, makeType(1, 1, 1, 2, 1, 1, 1, ThingFlag::Hangable));
	registerType(0, 104, makeType(1, 1, 1, 3, 1, 1, 1, ThingFlag::Hangable));
	// Without a flag the position picks the pattern, modulo the pattern counts: (100,101,7) gives
	// 100 % 3 = 1, 101 % 2 = 1 and 7 % 2 = 1. Only the low byte counts, so x = 256 acts as 0,
	// where 256 % 3 would give 1.
	registerType(0, 105, makeType(1, 1, 1, 3, 2, 2, 1, 0));
	const struct
	{
		const char* what;
		std::uint16_t id, value;
		bool fluidColors;
		Position position;
		std::uint16_t count;
		std::uint8_t x, y, z;
	} cases[] = {
		{"one coin", 100, 1, false, {100, 100, 7}, 1, 0, 0, 0},
		{"no coin", 100, 0, false, {100, 100, 7}, 0, 0, 0, 0},
		{"four coins", 100, 4, false, {100, 100, 7}, 4, 3, 0, 0},
		{"five coins", 100, 5, false, {100, 100, 7}, 5, 0, 1, 0},
		{"nine coins", 100, 9, false, {100, 100, 7}, 9, 0, 1, 0},
		{"ten coins", 100, 10, false, {100, 100, 7}, 10, 1, 1, 0},
		{"24 coins", 100, 24, false, {100, 100, 7}, 24, 1, 1, 0},
		{"25 coins", 100, 25, false, {100, 100, 7}, 25, 2, 1, 0},
		{"49 coins", 100, 49, false, {100, 100, 7}, 49, 2, 1, 0},
		{"50 coins", 100, 50, false, {100, 100, 7}, 50, 3, 1, 0},
		{"100 coins", 100, 100, false, {100, 100, 7}, 100, 3, 1, 0},
		{"a stack of another layout", 101, 30, false, {100, 100, 7}, 30, 0, 0, 0},
		{"fluid 2 as it is", 102, 2, false, {100, 100, 7}, 1, 2, 0, 0},
		{"fluid 2 through the colour table", 102, 2, true, {100, 100, 7}, 1, 3, 1, 0},
		{"fluid 20 beyond the table", 102, 20, true, {100, 100, 7}, 1, 0, 0, 0},
		{"hung on a first-kind hook", 103, 2, false, {100, 100, 7}, 1, 1, 0, 0},
		{"a second-kind hook needs three patterns", 103, 3, false, {100, 100, 7}, 1, 0, 0, 0},
		{"hung on a second-kind hook", 104, 3, false, {100, 100, 7}, 1, 2, 0, 0},
		{"by position", 105, 1, false, {100, 101, 7}, 1, 1, 1, 1},
		{"by the low byte of the position", 105, 1, false, {256, 100, 6}, 1, 0, 0, 0},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		// The switch is global and outlasts a row, so every row sets it one way or the other
		// before its item exists.
		c.fluidColors ? g_game.enableFeature(FeatureFluidTable) : g_game.disableFeature(FeatureFluidTable);
		auto item = create(c.id, c.value, c.position);
		// Only the stackable rows get their value back as the count. For the others the value
		// names a fluid or hook, and the count is 1.
		EXPECT_EQ(item->getCount(), c.count);
		EXPECT_EQ(item->getPatternX(), c.x);
		EXPECT_EQ(item->getPatternY(), c.y);
		EXPECT_EQ(item->getPatternZ(), c.z);
	}
}

TEST_F(ItemTest, TheClassFollowsSizeLayersAndPhases)
{
	// Rows at the limits: eight phases still give a specialised class and no layers count as one,
	// while a third cell or layer or a ninth phase falls back to the general Item.
	const struct
	{
		std::uint8_t width, height, layers, phases;
		const std::type_info& type;
	} cases[] = {
		{1, 1, 1, 1, typeid(Item1X1)},
		{1, 1, 0, 1, typeid(Item1X1)},
		{1, 1, 2, 8, typeid(Item1X1X2)},
		{2, 1, 1, 1, typeid(Item2X1)},
		{2, 1, 2, 1, typeid(Item2X1X2)},
		{1, 2, 1, 1, typeid(Item1X2)},
		{1, 2, 2, 1, typeid(Item1X2X2)},
		{2, 2, 1, 1, typeid(Item2X2)},
		{2, 2, 2, 1, typeid(Item2X2X2)},
		{3, 1, 1, 1, typeid(Item)},
		{1, 1, 3, 1, typeid(Item)},
		{1, 1, 1, 9, typeid(Item)},
	};
	std::uint16_t id = 100;
	for(const auto& c : cases)
	{
		SCOPED_TRACE(id);
		registerType(0, id, makeType(c.width, c.height, c.layers, 1, 1, 1, c.phases, 0));
		auto item = create(id++, 1);
		// Compares the exact class, because a specialised item is also an Item and a cast would
		// accept it in the last three rows.
		EXPECT_TRUE(dynamicType(*item) == c.type) << dynamicType(*item).name();
	}
	// An id the database lacks stays in the stack as an item that draws nothing.
	auto unknown = create(5000, 7);
	EXPECT_TRUE(dynamicType(*unknown) == typeid(ItemNULL));
	// The id and value asked for are not kept: 5000 and 7 come back as 0 and 1.
	EXPECT_EQ(unknown->getId(), 0);
	EXPECT_EQ(unknown->getCount(), 1);
	unknown->draw(0, 0, true);
	EXPECT_EQ(takeSprites(), Sprites{});
}

TEST_F(ItemTest, LargeItemsReachUpAndLeftAndLightEvenWithoutTheirBaseCell)
{
	ThingType type = makeType(2, 2, 2, 1, 1, 1, 1, 0, 11);
	type.m_lightLevel = 3;
	type.m_lightColor = 215;
	registerType(0, 100, type);
	registerType(0, 101, makeType(3, 1, 1, 1, 1, 1, 1, 0, 21));
	ThingType lamp = makeType(1, 1, 1, 1, 1, 1, 1, 0, 31);
	lamp.m_lightLevel = 3;
	lamp.m_lightColor = 215;
	registerType(0, 102, lamp);
	// Sprites 11 to 18: cells (0,0), (1,0), (0,1), (1,1), each with layers 0 and 1.
	auto tree = create(100, 1);
	tree->draw(64, 64, true);
	// Both layers of a cell are drawn before the next cell. A sprite is 11 + layer * 4 + row * 2 +
	// column, so 16 is layer 1 of cell (1,0), one square left at x = 64 - 32.
	EXPECT_EQ(takeSprites(), (Sprites{{11, 64, 64}, {15, 64, 64}, {12, 32, 64}, {16, 32, 64}, {13, 64, 32},
								 {17, 64, 32}, {14, 32, 32}, {18, 32, 32}}));
	g_lightMap.reset(0, 0, 7);
	// World light 0 followed by a reset leaves the window dark, so any luminance found later comes
	// from the item drawn.
	g_lightMap.setWorldLight(0, 0, 7);
	g_lightMap.reset(0, 0, 7);
	tree->draw(64, 64, false);
	EXPECT_EQ(takeSprites(), (Sprites{{12, 32, 64}, {16, 32, 64}, {13, 64, 32}, {17, 64, 32}, {14, 32, 32},
								 {18, 32, 32}}));
	// Pixel 64 falls in cell 64 / 32 + 1 = 3, since column 0 and row 0 lie before pixel 0.
	EXPECT_GT(g_lightMap.getCellLuminance(3, 3), 0u);
	// A one-square item without its base cell draws nothing, but lights all the same.
	g_lightMap.reset(0, 0, 7);
	create(102, 1)->draw(128, 128, false);
	EXPECT_EQ(takeSprites(), Sprites{});
	EXPECT_GT(g_lightMap.getCellLuminance(5, 5), 0u);
	// The generic class draws every cell whatever it is told.
	create(101, 1)->draw(96, 32, false);
	EXPECT_EQ(takeSprites(), (Sprites{{21, 96, 32}, {22, 64, 32}, {23, 32, 32}}));
}

TEST_F(ItemTest, PhasesComeFromTheAnimatorOrEvery500Milliseconds)
{
	registerType(0, 100, makeType(1, 1, 1, 1, 1, 1, 4, 0, 1));
	auto item = create(100, 1);
	g_tickStamp = 1000;
	// 1000 / 500 = 2, which draws sprite 1 + 2 = 3; at 2000 the fourth step wraps round to phase 0
	// of 4.
	EXPECT_EQ(item->getPhase(), 2);
	item->draw(0, 0, true);
	EXPECT_EQ(takeSprites(), (Sprites{{3, 0, 0}}));
	g_tickStamp = 2000;
	EXPECT_EQ(item->getPhase(), 0);

	// An Animator of more phases than the group: the drawn phase stays within the group.
	ThingType timed = makeType(1, 1, 1, 1, 1, 1, 2, 0, 1);
	Animator animator;
	for(int phase = 0; phase < 5; ++phase)
		animator.addPhaseDuration(100, 100);
	animator.setAsynchronous(true);
	timed.m_frameGroups[0].m_animator = &animator;
	registerType(0, 101, timed);
	g_tickStamp = 0;
	auto fast = create(101, 1);
	// Six steps of 100 ms go beyond the animator's five phases of 100 ms, while the group has
	// sprites for two phases only.
	for(int frame = 0; frame < 6; ++frame)
	{
		g_tickStamp += 100;
		fast->draw(0, 0, true);
	}
	for(const auto& sprite : takeSprites())
		EXPECT_TRUE(sprite[0] == 1 || sprite[0] == 2) << sprite[0];
	// The registered type points at the animator on this stack, so the pointer must be cleared
	// before the animator goes out of scope.
	g_thingTypes.m_types[0][101].m_frameGroups[0].m_animator = nullptr;
}

TEST_F(ItemTest, ItemViewsShowCountsChargesAndFluids)
{
	registerType(0, 100, makeType(1, 1, 1, 4, 2, 1, 1, ThingFlag::Stackable));
	registerType(0, 101, makeType(1, 1, 1, 1, 1, 1, 1, ThingFlag::Chargeable));
	registerType(0, 102, makeType(1, 1, 1, 4, 2, 1, 1, ThingFlag::FluidContainer));
	// A single coin has the text "1" but doesn't show it. Charges are shown although the count
	// stays 1, and a fluid has no text at all.
	const struct
	{
		std::uint16_t id, value;
		bool shown;
		std::string text;
		std::uint16_t count;
		std::uint8_t x, y;
	} cases[] = {
		{100, 1, false, "1", 1, 0, 0},
		{100, 2, true, "2", 2, 1, 0},
		{100, 100, true, "100", 100, 3, 1},
		{101, 5, true, "5", 1, 0, 0},
		{102, 2, false, "", 1, 3, 1},
	};
	g_game.enableFeature(FeatureFluidTable);
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.value);
		std::unique_ptr<ItemUI> item(ItemUI::createFromId(c.id, c.value, -1));
		ASSERT_TRUE(item);
		EXPECT_EQ(item->showsCount(), c.shown);
		EXPECT_EQ(item->getCountText(), c.text);
		EXPECT_EQ(item->getCount(), c.count);
		EXPECT_EQ(item->getPatternX(), c.x);
		EXPECT_EQ(item->getPatternY(), c.y);
		EXPECT_EQ(item->getPosition(), Position(0xFFFF, 0, 0));
	}
	std::unique_ptr<ItemUI> stack(ItemUI::createFromId(100, 30, -1));
	// Passing false hides the number even for a count above one, while the text still follows the
	// new count.
	stack->setCount(7, false);
	EXPECT_EQ(stack->getCount(), 7);
	EXPECT_EQ(stack->getCountText(), "7");
	EXPECT_FALSE(stack->showsCount());
	// Unlike createItem, which gives an ItemNULL for an unknown id, a view is not made at all, so
	// callers have to check for null.
	EXPECT_EQ(ItemUI::createFromId(5000, 1, -1), nullptr);
	EXPECT_EQ(ItemUI::createFromType(nullptr, 1, -1), nullptr);
}
