#include "foundation/RingQueue.h"

#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
template<typename Queue>
std::vector<std::string> contents(const Queue& queue)
{
	return std::vector<std::string>(queue.begin(), queue.end());
}
}

// Entries leave in the order they came, also when the storage grows while the oldest entry sits in
// the middle of it and the newest have wrapped round to its start.
TEST(RingQueue, EntriesLeaveInTheOrderTheyCameAcrossWrapsAndGrowth)
{
	// Each step: entries to add, then entries to take from the front.
	const std::pair<int, int> steps[] = {{1, 0}, {1, 1}, {3, 2}, {2, 0}, {5, 3}, {6, 0}, {1, 8}, {20, 17}, {9, 9}, {40, 0}};
	RingQueue<std::string> queue;
	std::deque<std::string> expected;
	int next = 0;
	for(const auto& [added, taken] : steps)
	{
		for(int count = 0; count < added; ++count, ++next)
		{
			queue.push_back("entry " + std::to_string(next));
			expected.push_back("entry " + std::to_string(next));
		}
		for(int count = 0; count < taken; ++count)
		{
			queue.pop_front();
			expected.pop_front();
		}
		ASSERT_EQ(contents(queue), contents(expected)) << "after adding " << added << ", taking " << taken;
		ASSERT_EQ(queue.size(), expected.size());
		if(!expected.empty())
		{
			EXPECT_EQ(queue.front(), expected.front());
			EXPECT_EQ(queue.back(), expected.back());
			EXPECT_EQ(queue[expected.size() / 2], expected[expected.size() / 2]);
		}
	}
	queue.clear();
	EXPECT_TRUE(queue.empty());
	EXPECT_EQ(queue.begin(), queue.end());
	queue.push_back("again");
	EXPECT_EQ(contents(queue), std::vector<std::string>{"again"});
}
