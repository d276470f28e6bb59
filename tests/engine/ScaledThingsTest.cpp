#include "engine/Engine.h"
#include "support/RecordingSurface.h"
#include "world/ThingType.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
// A type of width x height squares with one pattern and phase; its sprites are listed x fastest,
// then y, then layer.
ThingType makeType(std::uint8_t width, std::uint8_t height, std::uint8_t exactSize, std::uint8_t layers,
	std::vector<std::uint32_t> sprites)
{
	ThingType type;
	FrameGroup& frames = type.m_frameGroups[0];
	frames.m_width = width;
	frames.m_height = height;
	frames.m_exactSize = exactSize;
	frames.m_layers = layers;
	frames.m_patternX = 1;
	frames.m_patternY = 1;
	frames.m_patternZ = 1;
	frames.m_phases = 1;
	frames.m_sprites = std::move(sprites);
	return type;
}

using Calls = std::vector<std::vector<std::int64_t>>;

class ScaledThings : public ::testing::Test
{
protected:
	void SetUp() override { m_engine->getSurface() = std::unique_ptr<Surface>(m_surface); }

	Calls recorded(const char* operation)
	{
		Calls calls;
		for(const SurfaceCall& call : m_surface->callsTo(operation))
			calls.push_back(call.arguments);
		return calls;
	}

	std::unique_ptr<Engine> m_engine = std::make_unique<Engine>();
	RecordingSurface* m_surface = new RecordingSurface();
};
}

TEST_F(ScaledThings, TypesAreShrunkByTheirExactSizeIntoTheBox)
{
	struct Case
	{
		const char* name;
		ThingType type;
		std::int32_t size;
		Calls expected;
	};
	// Arguments: sprite, destination x, y, width, height, source x, y, width, height. The box is
	// at (10, 20).
	const Case cases[] = {
		{"2 x 2 of exact size 64 fills the box with four squares", makeType(2, 2, 64, 1, {11, 12, 13, 14}), 32,
			{{11, 26, 36, 16, 16, 0, 0, 32, 32}, {12, 10, 36, 16, 16, 0, 0, 32, 32}, {13, 26, 20, 16, 16, 0, 0, 32, 32},
				{14, 10, 20, 16, 16, 0, 0, 32, 32}}},
		{"2 x 2 of exact size 32 shows its anchor square only", makeType(2, 2, 32, 1, {11, 12, 13, 14}), 32,
			{{11, 10, 20, 32, 32, 0, 0, 32, 32}}},
		{"an exact size of 0 counts as one square", makeType(2, 2, 0, 1, {11, 12, 13, 14}), 32,
			{{11, 10, 20, 32, 32, 0, 0, 32, 32}}},
		{"an exact size below a square counts as one square", makeType(2, 1, 16, 1, {11, 12}), 64,
			{{11, 10, 20, 64, 64, 0, 0, 32, 32}}},
		// Squares of 21 pixels: the second starts 10 pixels left of the box and loses the left
		// 15 of its 32 source pixels.
		{"a square past the box's left edge is cut", makeType(2, 1, 48, 1, {11, 12}), 32,
			{{11, 21, 31, 21, 21, 0, 0, 32, 32}, {12, 10, 31, 11, 21, 15, 0, 17, 32}}},
		{"the same at the top edge", makeType(1, 2, 48, 1, {11, 12}), 32,
			{{11, 21, 31, 21, 21, 0, 0, 32, 32}, {12, 21, 20, 21, 11, 0, 15, 32, 17}}},
		{"a single square fills the box for every layer, skipping empty sprites", makeType(1, 1, 64, 3, {5, 0, 7}), 40,
			{{5, 10, 20, 40, 40, 0, 0, 32, 32}, {7, 10, 20, 40, 40, 0, 0, 32, 32}}},
		{"layers are drawn one after the other", makeType(2, 1, 64, 2, {1, 2, 3, 4}), 32,
			{{1, 26, 36, 16, 16, 0, 0, 32, 32}, {2, 10, 36, 16, 16, 0, 0, 32, 32}, {3, 26, 36, 16, 16, 0, 0, 32, 32},
				{4, 10, 36, 16, 16, 0, 0, 32, 32}}},
		{"a box too small for a square draws nothing", makeType(2, 2, 64, 1, {11, 12, 13, 14}), 1, {}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		m_surface->m_calls.clear();
		m_engine->drawThingTypeScaled(&c.type, 10, 20, c.size, 0, 0, 0, 0);
		EXPECT_EQ(recorded("drawSpriteScaled"), c.expected);
		EXPECT_EQ(m_surface->m_calls.size(), c.expected.size());
	}
	m_engine->drawThingTypeScaled(nullptr, 10, 20, 32, 0, 0, 0, 0);
}

TEST_F(ScaledThings, OutfitsTintLayerZeroWithTheMaskOfLayerOne)
{
	const std::uint32_t colors = 0x04030201;
	// Two squares of 16 pixels; layer 0 sprites 11 and 12, layer 1 masks 21 and none.
	ThingType outfit = makeType(2, 1, 64, 2, {11, 12, 21, 0});
	m_engine->drawOutfitScaled(&outfit, 10, 20, 32, 0, 0, 0, 0, colors);
	EXPECT_EQ(recorded("drawColoredSpriteScaled"), (Calls{{11, 21, 26, 36, 16, 16, 0, 0, 32, 32, colors}}));
	EXPECT_EQ(recorded("drawSpriteScaled"), (Calls{{12, 10, 36, 16, 16, 0, 0, 32, 32}}));

	// No base sprite, nothing drawn even with a mask.
	m_surface->m_calls.clear();
	ThingType maskOnly = makeType(1, 1, 32, 2, {0, 21});
	m_engine->drawOutfitScaled(&maskOnly, 10, 20, 32, 0, 0, 0, 0, colors);
	EXPECT_TRUE(m_surface->m_calls.empty());

	// One layer: drawn plainly.
	m_surface->m_calls.clear();
	ThingType plain = makeType(1, 1, 32, 1, {11});
	m_engine->drawOutfitScaled(&plain, 10, 20, 32, 0, 0, 0, 0, colors);
	EXPECT_EQ(m_surface->operations(), std::vector<std::string>{"drawSpriteScaled"});
}
