#include "render/SoftwareSpriteCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{
const std::uint64_t FULL = SoftwareSpriteCache::CAPACITY;

SDL_Surface* makeImage()
{
	return SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
}

// A cache filled in one frame with keys 1 to 16384. Its queue holds 16383 keys, so key 1 lost its
// place when key 16384 was pushed: the queue runs from key 2 to key 16384.
class FullSpriteCache : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_cache.beginFrame();
		for(std::uint64_t key = 1; key <= FULL; ++key)
			ASSERT_TRUE(m_cache.insert(key, makeImage()));
		ASSERT_EQ(m_cache.size(), FULL);
	}

	bool cached(std::uint64_t key) { return m_cache.find(key) != nullptr; }

	SoftwareSpriteCache m_cache;
};
}

TEST_F(FullSpriteCache, ANewSpriteEvictsTheOldestNotDrawnInThisFrame)
{
	m_cache.beginFrame();
	// Key 3 is drawn where it stands; key 2, the oldest, goes to the back of the queue.
	ASSERT_TRUE(cached(3));
	ASSERT_TRUE(cached(2));
	ASSERT_TRUE(m_cache.insert(FULL + 1, makeImage()));
	EXPECT_EQ(m_cache.size(), FULL);
	EXPECT_FALSE(cached(4));
	EXPECT_TRUE(cached(3));
	EXPECT_TRUE(cached(2));
	EXPECT_TRUE(cached(FULL + 1));

	// The next one takes key 5, the oldest left.
	m_cache.beginFrame();
	ASSERT_TRUE(m_cache.insert(FULL + 2, makeImage()));
	EXPECT_FALSE(cached(5));
	EXPECT_EQ(m_cache.size(), FULL);
}

TEST_F(FullSpriteCache, AFrameThatDrewEverySpriteStillFindsRoom)
{
	m_cache.beginFrame();
	for(std::uint64_t key = 1; key <= FULL; ++key)
		ASSERT_TRUE(cached(key));
	// Every queued sprite was drawn in this frame: the search walks the whole queue once, then the
	// oldest goes anyway; from then on each miss of the frame evicts the oldest at once.
	ASSERT_TRUE(m_cache.insert(FULL + 1, makeImage()));
	EXPECT_EQ(m_cache.size(), FULL);
	EXPECT_FALSE(cached(2));
	ASSERT_TRUE(m_cache.insert(FULL + 2, makeImage()));
	EXPECT_FALSE(cached(3));
	EXPECT_TRUE(cached(4));
	EXPECT_EQ(m_cache.size(), FULL);
}

TEST_F(FullSpriteCache, ClearingEmptiesTheCacheAndItsAgeOrder)
{
	m_cache.clear();
	EXPECT_EQ(m_cache.size(), 0u);
	EXPECT_FALSE(cached(1));
	EXPECT_FALSE(cached(FULL));
	m_cache.beginFrame();
	for(std::uint64_t key = 1; key <= FULL + 1; ++key)
		ASSERT_TRUE(m_cache.insert(key, makeImage()));
	EXPECT_EQ(m_cache.size(), FULL);
}
