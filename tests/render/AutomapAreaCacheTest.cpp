#include "foundation/ColorHelpers.h"
#include "render/AutomapAreaCache.h"
#include "render/FakeGpuDevice.h"

#include <gtest/gtest.h>

namespace
{
class AutomapAreaCacheTest : public ::testing::Test
{
protected:
	AutomapAreaCacheTest()
	{
		for(std::size_t n = 0; n < area.size(); ++n)
			area[n] = std::uint8_t(n * 7 + n / 256);
	}

	// Draws the whole area and tells whether its image was written.
	bool drawArea(std::int32_t key, bool dirty = false)
	{
		std::size_t uploads = device.uploads.size();
		cache.draw(key, dirty, area.data(), Rect(0, 0, 256, 256), Rect(0, 0, 256, 256));
		EXPECT_FALSE(dirty) << key;
		return device.uploads.size() > uploads;
	}

	FakeGpuDevice device;
	// Sixteen textures to a draw, so that only the reuse of a texture flushes.
	QuadBatch batch{device, 16};
	AutomapAreaCache cache{device, batch, "Fake", false};
	std::vector<std::uint8_t> area = std::vector<std::uint8_t>(65536);
};
}

TEST_F(AutomapAreaCacheTest, TheImageRunsColumnByColumnInTheDevicesByteOrder)
{
	for(bool bgra : {false, true})
	{
		FakeGpuDevice rgbaDevice;
		AutomapAreaCache byteOrderCache(rgbaDevice, batch, "Fake", bgra);
		bool dirty = false;
		byteOrderCache.draw(1, dirty, area.data(), Rect(0, 0, 256, 256), Rect(0, 0, 256, 256));
		ASSERT_EQ(rgbaDevice.lastPixels.size(), 256u * 256 * 4);
		for(auto [x, y] : {std::pair<int, int>{0, 0}, {1, 0}, {0, 1}, {255, 3}, {7, 255}})
		{
			std::uint8_t red, green, blue;
			colorIndexToRgb(area[x * 256 + y], red, green, blue);
			const std::uint8_t* texel = &rgbaDevice.lastPixels[(y * 256 + x) * 4];
			EXPECT_EQ(texel[0], bgra ? blue : red) << x << ", " << y;
			EXPECT_EQ(texel[1], green);
			EXPECT_EQ(texel[2], bgra ? red : blue);
			EXPECT_EQ(texel[3], 255);
		}
		batch.flush();
	}
}

TEST_F(AutomapAreaCacheTest, AnAreaIsWrittenWhenNewOrDirty)
{
	EXPECT_TRUE(drawArea(1));
	EXPECT_FALSE(drawArea(1));
	EXPECT_TRUE(drawArea(1, true));

	bool dirty = false;
	cache.draw(1, dirty, area.data(), Rect(10, 20, 64, 32), Rect(128, 64, 32, 16));
	batch.flush();
	ASSERT_EQ(device.draws.size(), 1u);
	const BatchVertex& bottomRight = device.draws[0].vertices.back();
	EXPECT_EQ(bottomRight.x, 74.0f);
	EXPECT_EQ(bottomRight.y, 52.0f);
	EXPECT_EQ(bottomRight.u, 160.0f / 256);
	EXPECT_EQ(bottomRight.v, 80.0f / 256);
}

TEST_F(AutomapAreaCacheTest, TheSeventeenthAreaTakesTheOldestQueuedTexture)
{
	for(std::int32_t key = 1; key <= 16; ++key)
		drawArea(key);
	EXPECT_EQ(device.texturesCreated(), 16);
	// Area 1's key fell out of the full ring; a draw of area 2, at the front, moves it to the back.
	drawArea(2);
	EXPECT_TRUE(device.draws.empty());

	EXPECT_TRUE(drawArea(17));
	EXPECT_EQ(device.texturesCreated(), 16);
	// Area 3's texture is reused, and the quads that sampled it were drawn first.
	ASSERT_EQ(device.draws.size(), 1u);
	EXPECT_EQ(device.draws[0].indexCount, 17 * 6);
	EXPECT_EQ(device.uploads.back().texture, TextureHandle(3));

	EXPECT_FALSE(drawArea(1));
	EXPECT_FALSE(drawArea(2));
	EXPECT_TRUE(drawArea(3));
	EXPECT_EQ(device.uploads.back().texture, TextureHandle(4));
}

TEST_F(AutomapAreaCacheTest, AnAreaWithoutATextureDrawsNothing)
{
	device.failingCreation = 0;
	bool dirty = true;
	cache.draw(1, dirty, area.data(), Rect(0, 0, 256, 256), Rect(0, 0, 256, 256));
	EXPECT_TRUE(dirty);
	EXPECT_TRUE(batch.empty());
	EXPECT_TRUE(drawArea(1));
}

TEST_F(AutomapAreaCacheTest, ReleaseDeletesEveryTexture)
{
	drawArea(1);
	drawArea(2);
	batch.flush();
	cache.release();
	EXPECT_EQ(device.liveTextures(), 0);
	EXPECT_TRUE(drawArea(1));
}

// Emptied (new game data, or texel writes lost), the cache writes every area again as it is drawn,
// into the textures it had: none is made anew, and those left over go with the rest at release.
TEST_F(AutomapAreaCacheTest, EmptyingForgetsTheAreasAndKeepsTheirTextures)
{
	for(std::int32_t key = 1; key <= 16; ++key)
		drawArea(key);
	batch.flush();
	cache.empty();
	for(std::int32_t key = 1; key <= 17; ++key)
		EXPECT_TRUE(drawArea(key)) << key;
	EXPECT_EQ(device.texturesCreated(), 16);
	EXPECT_EQ(device.liveTextures(), 16);

	batch.flush();
	cache.empty();
	EXPECT_TRUE(drawArea(3));
	batch.flush();
	cache.release();
	EXPECT_EQ(device.texturesCreated(), 16);
	EXPECT_EQ(device.liveTextures(), 0);
}

// An image the device could not take leaves the area marked dirty and undrawn, so the next draw
// writes it instead of showing another area's picture.
TEST_F(AutomapAreaCacheTest, AFailedWriteKeepsTheAreaDirtyUntilAWriteSucceeds)
{
	for(bool known : {false, true})
	{
		SCOPED_TRACE(known ? "an area drawn before" : "a new area");
		FakeGpuDevice failingDevice;
		QuadBatch failingBatch{failingDevice, 16};
		AutomapAreaCache failingCache{failingDevice, failingBatch, "Fake", false};
		bool dirty = known;
		if(known)
		{
			bool clean = false;
			failingCache.draw(1, clean, area.data(), Rect(0, 0, 256, 256), Rect(0, 0, 256, 256));
		}
		failingDevice.refuseUploads = true;
		failingCache.draw(1, dirty, area.data(), Rect(0, 0, 256, 256), Rect(0, 0, 256, 256));
		failingBatch.flush();
		EXPECT_TRUE(dirty);
		const std::size_t drawsBefore = failingDevice.draws.size();

		failingDevice.refuseUploads = false;
		const std::size_t uploadsBefore = failingDevice.uploads.size();
		failingCache.draw(1, dirty, area.data(), Rect(0, 0, 256, 256), Rect(0, 0, 256, 256));
		failingBatch.flush();
		EXPECT_FALSE(dirty);
		EXPECT_EQ(failingDevice.uploads.size(), uploadsBefore + 1);
		EXPECT_EQ(failingDevice.draws.size(), drawsBefore + 1);
	}
}
