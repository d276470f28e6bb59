/*
 * Checks how quads are gathered into draws, using a fake device that records each draw instead of
 * showing it. Quads added to a batch wait until a flush, a texture that finds no free slot, or a
 * full index array sends them on. The tests then read the recorded vertices, textures and index
 * counts.
 */
#include "render/FakeGpuDevice.h"
#include "render/QuadBatch.h"

#include <gtest/gtest.h>

namespace
{
const VertexColor white = {255, 255, 255, 255};

// Each quad is one unit wide with its left edge at its own number, so a vertex's x tells which
// quad it came from. Numbering starts at 0 again in every call.
void addQuads(QuadBatch& batch, TextureHandle texture, std::int32_t count)
{
	for(std::int32_t quad = 0; quad < count; ++quad)
		batch.addRectangle(texture, float(quad), 0.0f, float(quad) + 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, white);
}
}

TEST(QuadBatch, IndicesMakeTwoTrianglesOfEveryQuad)
{
	std::vector<std::uint16_t> indices = QuadBatch::buildIndices();
	// Six indices for each of 10914 quads. The last quad's corners start at 10913 * 4 = 43652,
	// which still fits 16 bits.
	ASSERT_EQ(indices.size(), 65484u);
	// The two triangles share the edge between corners 1 and 2, the bottom left and top right
	// ones.
	EXPECT_EQ(std::vector<std::uint16_t>(indices.begin(), indices.begin() + 6),
		(std::vector<std::uint16_t>{0, 1, 2, 3, 2, 1}));
	EXPECT_EQ(std::vector<std::uint16_t>(indices.end() - 6, indices.end()),
		(std::vector<std::uint16_t>{43652, 43653, 43654, 43655, 43654, 43653}));
}

TEST(QuadBatch, RectangleCornersRunDownThenAcross)
{
	FakeGpuDevice device;
	QuadBatch batch(device, 1);
	batch.addRectangle(7, 10.0f, 20.0f, 74.0f, 68.0f, 0.25f, 0.5f, 0.75f, 1.0f, {1, 2, 3, 4});
	batch.flush();
	ASSERT_EQ(device.draws.size(), 1u);
	const std::vector<BatchVertex>& corners = device.draws[0].vertices;
	ASSERT_EQ(corners.size(), 4u);
	// Top left, bottom left, top right, bottom right: the order the shared indices rely on.
	const float expected[4][4] = {
		{10, 20, 0.25f, 0.5f}, {10, 68, 0.25f, 1.0f}, {74, 20, 0.75f, 0.5f}, {74, 68, 0.75f, 1.0f}};
	for(int corner = 0; corner < 4; ++corner)
	{
		EXPECT_EQ(corners[corner].x, expected[corner][0]) << corner;
		EXPECT_EQ(corners[corner].y, expected[corner][1]) << corner;
		EXPECT_EQ(corners[corner].u, expected[corner][2]) << corner;
		EXPECT_EQ(corners[corner].v, expected[corner][3]) << corner;
		EXPECT_EQ(corners[corner].color.a, 4) << corner;
	}
	EXPECT_EQ(device.draws[0].textures, std::vector<TextureHandle>{7});
	EXPECT_EQ(device.draws[0].indexCount, 6);
}

TEST(QuadBatch, OneTextureSlotDrawsOncePerTextureChange)
{
	FakeGpuDevice device;
	QuadBatch batch(device, 1);
	// Flushing an empty batch must reach the device with nothing.
	batch.flush();
	EXPECT_TRUE(device.draws.empty());

	// Texture 0 is "none", the untextured quads of fills and outlines.
	addQuads(batch, 5, 2);
	addQuads(batch, 6, 1);
	addQuads(batch, 0, 2);
	addQuads(batch, 5, 1);
	// Three texture changes have sent three draws; the last quad still waits. The first flush
	// sends it, and the second finds nothing left. Texture 5 coming back gets a new draw, as draws
	// keep the order of adding.
	EXPECT_EQ(device.draws.size(), 3u);
	batch.flush();
	batch.flush();

	ASSERT_EQ(device.draws.size(), 4u);
	const TextureHandle textures[] = {5, 6, 0, 5};
	const std::int32_t quads[] = {2, 1, 2, 1};
	for(int draw = 0; draw < 4; ++draw)
	{
		EXPECT_EQ(device.draws[draw].textures, std::vector<TextureHandle>{textures[draw]}) << draw;
		EXPECT_EQ(device.draws[draw].indexCount, quads[draw] * 6) << draw;
	}
}

TEST(QuadBatch, SixteenTexturesShareOneDraw)
{
	FakeGpuDevice device;
	QuadBatch batch(device, 16);
	for(TextureHandle texture = 1; texture <= 16; ++texture)
		addQuads(batch, texture, 1);
	// A texture already in the batch uses its slot again, so this quad neither needs a seventeenth
	// slot nor causes a draw.
	addQuads(batch, 3, 1);
	EXPECT_TRUE(device.draws.empty());

	// No slot is left for texture 17, so the seventeen waiting quads are drawn first and it opens
	// the next batch.
	addQuads(batch, 17, 1);
	ASSERT_EQ(device.draws.size(), 1u);
	EXPECT_EQ(device.draws[0].textures.size(), 16u);
	EXPECT_EQ(device.draws[0].indexCount, 17 * 6);
	// The first corner of the seventeenth quad: texture 3 was the third added, hence slot 2.
	EXPECT_EQ(device.draws[0].vertices[16 * 4].textureSlot, 2.0f);

	batch.flush();
	ASSERT_EQ(device.draws.size(), 2u);
	EXPECT_EQ(device.draws[1].textures, std::vector<TextureHandle>{17});
	EXPECT_EQ(device.draws[1].vertices[0].textureSlot, 0.0f);
}

TEST(QuadBatch, ABatchLargerThanTheIndexArrayIsDrawnInChunks)
{
	struct Case
	{
		std::int32_t quads;
		std::vector<std::int32_t> quadsPerDraw;
	};
	// The index array covers 10914 quads: exactly that many fit one draw, and one more leaves a
	// second draw of a single quad.
	const Case cases[] = {
		{10914, {10914}},
		{10915, {10914, 1}},
		{2 * 10914 + 5, {10914, 10914, 5}},
	};
	for(const Case& test : cases)
	{
		FakeGpuDevice device;
		QuadBatch batch(device, 1);
		addQuads(batch, 9, test.quads);
		batch.flush();

		ASSERT_EQ(device.draws.size(), test.quadsPerDraw.size()) << test.quads;
		std::int32_t nextQuad = 0;
		for(std::size_t draw = 0; draw < device.draws.size(); ++draw)
		{
			const FakeGpuDevice::Draw& chunk = device.draws[draw];
			EXPECT_EQ(chunk.indexCount, test.quadsPerDraw[draw] * 6) << test.quads << " draw " << draw;
			EXPECT_EQ(chunk.vertices.size(), std::size_t(test.quadsPerDraw[draw]) * 4);
			// Each chunk starts at the first quad not yet drawn: none lost, none repeated.
			EXPECT_EQ(chunk.vertices.front().x, float(nextQuad));
			nextQuad += test.quadsPerDraw[draw];
			// The last corner is a right edge, one past its quad's number. With 10915 quads the
			// first chunk runs from 0 to 10914 and the second from 10914 to 10915.
			EXPECT_EQ(chunk.vertices.back().x, float(nextQuad));
		}
		EXPECT_EQ(nextQuad, test.quads);
		EXPECT_TRUE(batch.empty());
	}
}
