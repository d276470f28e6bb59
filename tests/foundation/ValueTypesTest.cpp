/*
 * Checks the value types Rect and Position with tables of cases and direct calls. Coordinates have
 * 16 unsigned bits and floors 8, so plain translation wraps at the ends, while the floor moves
 * refuse a step out of range and leave the position as it was. Each test builds its own values, so
 * the tests can run in any order.
 */
#include "foundation/Position.h"
#include "foundation/Rect.h"

#include <gtest/gtest.h>

// One unsigned comparison for each axis covers both edges: 9 - 10 becomes 4294967295, which is not
// below 5, and 15 - 10 = 5 is not below 5 either.
TEST(Rect, PointTestComparesOffsetsUnsigned)
{
	struct Case
	{
		Rect rect;
		std::int32_t px, py;
		bool inside;
	} cases[] = {
		{Rect(10, 10, 5, 5), 10, 10, true},
		{Rect(10, 10, 5, 5), 14, 14, true},
		{Rect(10, 10, 5, 5), 15, 10, false},
		{Rect(10, 10, 5, 5), 10, 15, false},
		{Rect(10, 10, 5, 5), 9, 10, false},
		{Rect(10, 10, 5, 5), 10, 9, false},
		{Rect(0, 0, 0, 10), 0, 0, false},
		{Rect(-20, -20, 10, 10), -15, -11, true},
		// A negative size reads as a huge unsigned one: that axis passes for almost every point.
		{Rect(10, 10, -1, 5), 100000, 12, true},
		{Rect(10, 10, -1, 5), 100000, 20, false},
	};
	for(const Case& c : cases)
		EXPECT_EQ(c.rect.contains(c.px, c.py), c.inside)
		    << "rect (" << c.rect.x << "," << c.rect.y << "," << c.rect.w << "," << c.rect.h << ") point " << c.px
		    << "," << c.py;
}

TEST(Position, TranslationWrapsAndIgnoresUnknownDirections)
{
	struct Case
	{
		Position from;
		std::uint8_t direction;
		Position to;
	} cases[] = {
		{Position(0, 0, 7), DIRECTION_NORTH, Position(0, 65535, 7)},
		{Position(0, 0, 7), DIRECTION_WEST, Position(65535, 0, 7)},
		{Position(65535, 65535, 7), DIRECTION_SOUTHEAST, Position(0, 0, 7)},
		{Position(100, 100, 7), DIRECTION_SOUTHWEST, Position(99, 101, 7)},
		{Position(100, 100, 7), DIRECTION_NORTHWEST, Position(99, 99, 7)},
		{Position(100, 100, 7), DIRECTION_NORTHEAST, Position(101, 99, 7)},
		{Position(100, 100, 7), DIRECTION_NONE, Position(100, 100, 7)},
		{Position(100, 100, 7), 200, Position(100, 100, 7)},
	};
	for(const Case& c : cases)
		EXPECT_EQ(c.from.translated(c.direction), c.to) << "direction " << int(c.direction);
}

TEST(Position, PathIsWalkedFromTheBackForAtMost127Steps)
{
	std::vector<std::uint8_t> path(200, DIRECTION_EAST);
	// Of the 200 steps only 127 are taken: 10 + 127 = 137.
	EXPECT_EQ(Position(10, 10, 7).translatedByPath(path), Position(137, 10, 7));
	// The first step is the last element.
	std::vector<std::uint8_t> turn = {DIRECTION_SOUTH, DIRECTION_EAST, DIRECTION_EAST};
	EXPECT_EQ(Position(10, 10, 7).translatedByPath(turn), Position(12, 11, 7));
	EXPECT_EQ(Position(10, 10, 7).translatedByPath({}), Position(10, 10, 7));
}

TEST(Position, FloorMovesFailWithoutChangingAnything)
{
	Position top(5, 5, 15);
	EXPECT_FALSE(top.moveDown(1));
	EXPECT_EQ(top, Position(5, 5, 15));
	Position ground(5, 5, 0);
	EXPECT_FALSE(ground.moveUp(1));
	EXPECT_EQ(ground, Position(5, 5, 0));
	Position edge(65535, 10, 7);
	// Going up one floor diagonally adds 1 to x and y, and 65535 + 1 does not fit, so the move
	// fails although the floor would be valid.
	EXPECT_FALSE(edge.moveUpDiagonal(1));
	EXPECT_EQ(edge, Position(65535, 10, 7));
	Position low(3, 3, 1);
	EXPECT_FALSE(low.moveUpDiagonal(2));
	EXPECT_TRUE(low.moveUpDiagonal(1));
	EXPECT_EQ(low, Position(4, 4, 0));
	// Four floors down take 4 from x and y, which reach 0; one more floor would need -1, so the
	// last call fails.
	EXPECT_TRUE(low.moveDownDiagonal(4));
	EXPECT_EQ(low, Position(0, 0, 4));
	EXPECT_FALSE(low.moveDownDiagonal(1));
}

TEST(Position, AdjacencyAndDistance)
{
	EXPECT_TRUE(Position(100, 100, 7).isAdjacentTo(Position(101, 99, 7)));
	EXPECT_TRUE(Position(100, 100, 7).isAdjacentTo(Position(100, 100, 7)));
	EXPECT_FALSE(Position(100, 100, 7).isAdjacentTo(Position(100, 100, 6)));
	// The floor plays no part in the distance: sides of 3 and 4 give 5 across seven floors.
	EXPECT_DOUBLE_EQ(Position(0, 0, 7).distanceTo(Position(3, 4, 0)), 5.0);
	EXPECT_EQ(Position(0, 0, 0).offsetX(Position(65535, 0, 0)), -65535);
}

// A direction covers 45 degrees centred on its axis: 3 east and 1 north is about 18 degrees, under
// the limit of 22.5, so it is still east. A target on the same square gives east too.
TEST(PositionDirections, TheDirectionFollowsTheAngleInEighths)
{
	const Position from(10, 10, 7);
	const struct
	{
		Position to;
		std::uint8_t direction;
	} cases[] = {
		{{11, 10, 7}, DIRECTION_EAST}, {{11, 9, 7}, DIRECTION_NORTHEAST}, {{10, 9, 7}, DIRECTION_NORTH},
		{{9, 9, 7}, DIRECTION_NORTHWEST}, {{9, 10, 7}, DIRECTION_WEST}, {{9, 11, 7}, DIRECTION_SOUTHWEST},
		{{10, 11, 7}, DIRECTION_SOUTH}, {{11, 11, 7}, DIRECTION_SOUTHEAST}, {{13, 9, 7}, DIRECTION_EAST},
		{{10, 10, 3}, DIRECTION_EAST},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y);
		EXPECT_EQ(from.getDirectionTo(c.to), c.direction);
	}
	EXPECT_DOUBLE_EQ(from.getAngleTo(from), -1.0);
	EXPECT_EQ(Position(0, 65535, 0).translatedBy(-1, 1, -1), Position(65535, 0, 255));
	// The first limit reaches west and the last south: x 8 is 2 west and y 11 is 1 south, both
	// just allowed.
	EXPECT_TRUE(from.isWithinBox(Position(8, 11, 7), 2, 0, 0, 1));
	EXPECT_FALSE(from.isWithinBox(Position(8, 11, 6), 2, 0, 0, 1));
	EXPECT_FALSE(from.isWithinBox(Position(11, 11, 7), 2, 0, 0, 1));
}
