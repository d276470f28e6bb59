/*
 * Checks a fixed-capacity, first-in first-out key queue and the rounding of 32-bit values up to a
 * power of two. Most queue checks empty the queue through one helper, so an expected list pins
 * both the surviving keys and their order.
 */
#include "render/KeyRingQueue.h"
#include "render/RoundUpToPowerOfTwo.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
// Consumes the queue, oldest key first. Keys are narrowed to 32 bits, so use it only with small
// ones.
template<typename Queue>
std::vector<std::int32_t> drain(Queue& queue)
{
	std::vector<std::int32_t> keys;
	while(!queue.empty())
	{
		keys.push_back(std::int32_t(queue.front()));
		queue.pop();
	}
	return keys;
}
}

TEST(KeyRingQueue, HoldsOneKeyLessThanItsCapacityAndDropsTheOldest)
{
	KeyRingQueue<std::int32_t, 16> queue;
	for(std::int32_t key = 1; key <= 15; ++key)
		queue.push(key);
	EXPECT_EQ(queue.front(), 1);
	queue.push(16);
	std::vector<std::int32_t> expected;
	for(std::int32_t key = 2; key <= 16; ++key)
		expected.push_back(key);
	EXPECT_EQ(drain(queue), expected);
}

TEST(KeyRingQueue, KeepsAgeOrderAcrossManyWrapsAndRefreshes)
{
	// Used as a cache's age order: a used key at the front moves to the back.
	KeyRingQueue<std::uint64_t, 4> queue;
	for(std::uint64_t key = 1; key <= 1000; ++key)
		queue.push(key);
	// Capacity 4 holds three keys, so 997 of the 1000 pushes displaced the oldest.
	EXPECT_EQ(drain(queue), (std::vector<std::int32_t>{998, 999, 1000}));

	queue.push(7);
	queue.push(8);
	queue.push(9);
	// Copied before the pop removes it; 7, 8, 9 then becomes 8, 9, 7.
	std::uint64_t used = queue.front();
	queue.pop();
	queue.push(used);
	EXPECT_EQ(drain(queue), (std::vector<std::int32_t>{8, 9, 7}));
}

TEST(KeyRingQueue, ClearEmptiesWithoutLosingCapacity)
{
	KeyRingQueue<std::uint64_t, 16384> queue;
	// Needs more than 32 bits, so truncated storage would fail the comparison below.
	queue.push(0x0102030400000005ull);
	queue.push(6);
	queue.clear();
	EXPECT_TRUE(queue.empty());
	queue.push(0x0102030400000005ull);
	EXPECT_EQ(queue.front(), 0x0102030400000005ull);
	EXPECT_EQ(queue.capacity(), 16384);
}

TEST(RoundUpToPowerOfTwo, GivesTheSmallestPowerAtLeastTheValue)
{
	const std::pair<std::uint32_t, std::uint32_t> cases[] = {
		{0, 1}, {1, 1}, {2, 2}, {3, 4}, {4000, 4096}, {4096, 4096}, {4097, 8192}, {0x80000000u, 0x80000000u},
		// No power of two above this fits in 32 bits: the largest one, instead of an endless loop.
		{0x80000001u, 0x80000000u}, {0xFFFFFFFFu, 0x80000000u},
	};
	for(const auto& [value, expected] : cases)
		EXPECT_EQ(roundUpToPowerOfTwo(value), expected) << value;
}
