/*
 * Checks the colours a light map holds for its window of cells: the ambient light, the sources
 * spread over it and changes to single cells. The order of calls matters: setWorldLight comes
 * first, reset then fills the cells from it for a view offset and floor, and sources only brighten
 * what is there.
 */
#include "WorldFixture.h"

#include "engine/Engine.h"
#include "world/LightMap.h"

#include <cstdlib>

namespace
{
class LightMapTest : public WorldTest
{
protected:
	void TearDown() override
	{
		// The minimum level lives in the global engine and would otherwise brighten the cells of
		// later tests.
		g_engine.setAmbientLightLevel(0);
		WorldTest::TearDown();
	}

	static void expectCell(const LightMap& light, std::int32_t column, std::int32_t row, std::int32_t red,
		std::int32_t green, std::int32_t blue)
	{
		// Cells lie row after row, three bytes each in the order red, green, blue.
		const std::uint8_t* cell = light.getCells() + (row * LightMap::COLUMNS + column) * 3;
		// The root of the spreading may differ from exact arithmetic by one step per channel.
		EXPECT_LE(std::abs(cell[0] - red), 1) << column << "," << row;
		EXPECT_LE(std::abs(cell[1] - green), 1) << column << "," << row;
		EXPECT_LE(std::abs(cell[2] - blue), 1) << column << "," << row;
	}
};
}

TEST_F(LightMapTest, AmbientLightFollowsWorldLightColourFloorAndTheMinimumLevel)
{
	// On floor 8 the world light has no effect: level 255 gives 100 per channel with a minimum of
	// 100, and black with none.
	const struct
	{
		std::uint16_t level, color;
		std::uint8_t minimum, floor;
		std::int32_t red, green, blue;
	} cases[] = {
		{255, 215, 0, 7, 255, 255, 255},
		{255, 215, 200, 7, 255, 255, 255},
		{40, 215, 50, 7, 73, 73, 82},
		{0, 0, 0, 7, 0, 0, 0},
		{255, 215, 100, 8, 100, 100, 100},
		{255, 215, 0, 8, 0, 0, 0},
		{255, 180, 0, 6, 255, 0, 0},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.level << " " << c.color << " " << int(c.minimum) << " " << int(c.floor));
		LightMap light;
		g_engine.setAmbientLightLevel(c.minimum);
		light.setWorldLight(c.level, c.color, c.floor);
		light.reset(0, 0, c.floor);
		expectCell(light, 0, 0, c.red, c.green, c.blue);
		expectCell(light, 17, 13, c.red, c.green, c.blue);
	}
}

TEST_F(LightMapTest, ALightSourceFadesWithDistanceAndKeepsTheBrightestChannel)
{
	LightMap light;
	light.setWorldLight(0, 0, 7);
	light.reset(0, 0, 7);
	// The top-left corner of column 5, row 4 of the window.
	light.addLightSource(4 * 32, 3 * 32, {3, 215});
	// A cell gets 51 per step of intensity left after its distance: 3 * 51 = 153 at the source,
	// 102 one cell away and nothing at three.
	expectCell(light, 5, 4, 153, 153, 153);
	expectCell(light, 6, 4, 102, 102, 102);
	expectCell(light, 8, 4, 0, 0, 0);
	expectCell(light, 5, 7, 0, 0, 0);
	expectCell(light, 2, 4, 0, 0, 0);
	// A weaker light over it changes nothing; nothing gets darker than it was.
	light.addLightSource(4 * 32, 3 * 32, {1, 180});
	expectCell(light, 5, 4, 153, 153, 153);
	light.addLightSource(0, 0, {0, 215});
	expectCell(light, 1, 1, 0, 0, 0);
	// The view offsets of the frame shift every source.
	light.reset(32, 0, 7);
	// The offset is subtracted first: 5 * 32 - 32 = 128, the same cell as before.
	light.addLightSource(5 * 32, 3 * 32, {3, 215});
	expectCell(light, 5, 4, 153, 153, 153);
}

TEST_F(LightMapTest, ALightNearTheEdgeStaysInsideTheWindow)
{
	LightMap light;
	light.setWorldLight(0, 0, 7);
	light.reset(0, 0, 7);
	// The top-left corner of column 1: intensity 10 covers columns 0 to 10.
	light.addLightSource(0, 0, {10, 215});
	expectCell(light, 10, 1, 51, 51, 51);
	expectCell(light, 11, 1, 0, 0, 0);
	// Nine steps would give 459, so the channel stops at 255.
	expectCell(light, 0, 1, 255, 255, 255);
	// This source belongs to cell (18,14) and the next to (-124,-124), so their spread has to be
	// clipped to the window's cells.
	light.addLightSource(17 * 32, 13 * 32, {200, 215});
	light.addLightSource(-4000, -4000, {200, 215});
	expectCell(light, 17, 13, 255, 255, 255);
	// Multiplying by 342 and shifting by 10 is close to dividing by three: 765 * 342 / 1024 gives
	// 255 for white.
	EXPECT_EQ(light.getCellLuminance(17, 13), 255u * 3 * 342 >> 10);
	light.scaleCell(17, 13, 0.5f);
	expectCell(light, 17, 13, 127, 127, 127);
	light.setCellToAmbient(17, 13);
	expectCell(light, 17, 13, 0, 0, 0);
}
