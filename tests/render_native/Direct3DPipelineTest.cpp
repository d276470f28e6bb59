/*
 * Tests the pipeline's steps as plain function calls, without a device: covering pixels with
 * triangles, sampling, blending and writing texels. rasterizeTriangle hands each covered pixel and
 * its interpolated attributes to a callback, and the tests count or record those calls. Sampling
 * and writing go through a TexelImage, a view of bytes that the test itself owns and must keep
 * alive.
 */
#include "d3dlayer/Direct3D11.h"
#include "d3dlayer/Pipeline.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
// How many times the two triangles of the quad from (left, top) to (right, bottom), split along
// the diagonal as the back ends split their quads, cover each pixel of a 16 x 16 grid.
std::vector<std::int32_t> quadCoverage(float left, float top, float right, float bottom, PixelCentre centre)
{
	// Counts instead of flags, so a gap on the diagonal shows as 0 and a pixel drawn twice as 2.
	std::vector<std::int32_t> hits(16 * 16, 0);
	const RasterVertex topLeft = {left, top, {}};
	const RasterVertex bottomLeft = {left, bottom, {}};
	const RasterVertex topRight = {right, top, {}};
	const RasterVertex bottomRight = {right, bottom, {}};
	// Both triangles contain the edge between bottomLeft and topRight but run along it in opposite
	// directions; a pixel sampled exactly on it must go to one of them only.
	const RasterVertex first[3] = {topLeft, bottomLeft, topRight};
	const RasterVertex second[3] = {bottomRight, topRight, bottomLeft};
	// The index has no bounds check; it relies on the 16 x 16 clip to keep x and y within the
	// grid.
	auto count = [&](std::int32_t x, std::int32_t y, const float*) { ++hits[std::size_t(y) * 16 + std::size_t(x)]; };
	rasterizeTriangle(first, {0, 0, 16, 16}, centre, count);
	rasterizeTriangle(second, {0, 0, 16, 16}, centre, count);
	return hits;
}

// The image points into bytes. Moving the struct keeps that pointer good, but a copy would still
// point at the original's bytes.
struct Texels
{
	std::vector<std::uint8_t> bytes;
	TexelImage image;
};

// A 4 x 2 image of blue-green-red-alpha texels whose red is 10 times the column plus 100 times the
// row.
Texels numberedTexels()
{
	Texels texels;
	// Resizing fills with zeros, so blue and green stay 0.
	texels.bytes.resize(4 * 2 * 4);
	for(std::int32_t y = 0; y < 2; ++y)
		for(std::int32_t x = 0; x < 4; ++x)
		{
			std::uint8_t* texel = &texels.bytes[std::size_t(y * 4 + x) * 4];
			texel[2] = std::uint8_t(10 * x + 100 * y);
			texel[3] = 255;
		}
	// A row is 4 texels of 4 bytes, hence the pitch of 16; the last value marks the texels as blue
	// first.
	texels.image = {texels.bytes.data(), 4, 2, 16, true};
	return texels;
}

// Turns the channel back into a byte, rounding to the nearest, so that small float errors do not
// change the result.
std::int32_t redByte(const Color4& color)
{
	return std::int32_t(color.r * 255.0f + 0.5f);
}
}

TEST(Direct3DPipeline, IntegerCorneredQuadsCoverTheirPixelsOnceUnderBothConventions)
{
	// The floats are the corners to draw; x, y, w and h are the block of pixels expected to be hit
	// once.
	struct Case
	{
		const char* what;
		float left, top, right, bottom;
		PixelCentre centre;
		std::int32_t x, y, w, h;
	};
	// With HALF, corners 2 and 7 take in the centres 2.5 to 6.5, which are pixels 2 to 6. With
	// INTEGER the samples are at 2 to 7, where the left edge counts and the right one does not, so
	// the pixels are the same. The clipped case keeps columns 0 to 2 and rows 12 to 15.
	const Case cases[] = {
		{"pixel centres, whole corners", 2, 3, 7, 9, PixelCentre::HALF, 2, 3, 5, 6},
		{"pixel corners, whole corners", 2, 3, 7, 9, PixelCentre::INTEGER, 2, 3, 5, 6},
		// Shifted up and left by half a pixel, as the older convention's callers shift them.
		{"pixel corners, half-pixel corners", 1.5f, 2.5f, 6.5f, 8.5f, PixelCentre::INTEGER, 2, 3, 5, 6},
		{"one pixel", 0, 0, 1, 1, PixelCentre::HALF, 0, 0, 1, 1},
		{"cut by the clip", -4, 12, 3, 20, PixelCentre::HALF, 0, 12, 3, 4},
		{"no area", 5, 5, 5, 9, PixelCentre::HALF, 0, 0, 0, 0},
	};
	for(const Case& quad : cases)
	{
		SCOPED_TRACE(quad.what);
		std::vector<std::int32_t> hits = quadCoverage(quad.left, quad.top, quad.right, quad.bottom, quad.centre);
		for(std::int32_t y = 0; y < 16; ++y)
			for(std::int32_t x = 0; x < 16; ++x)
			{
				bool inside = x >= quad.x && x < quad.x + quad.w && y >= quad.y && y < quad.y + quad.h;
				EXPECT_EQ(hits[std::size_t(y) * 16 + std::size_t(x)], inside ? 1 : 0) << "pixel " << x << ", " << y;
			}
	}
}

TEST(Direct3DPipeline, InterpolatesAttributesAtTheSamplePoint)
{
	// u runs from 0 at x = 0 to 1 at x = 16 along a triangle covering the grid's top half.
	const RasterVertex triangle[3] = {{0, 0, {0}}, {0, 16, {0}}, {16, 0, {1}}};
	// The -1 marks a pixel the callback never reached, which no expected value can be mistaken
	// for.
	std::vector<float> half(16, -1.0f);
	std::vector<float> corner(16, -1.0f);
	rasterizeTriangle(triangle, {0, 0, 16, 1}, PixelCentre::HALF,
		[&](std::int32_t x, std::int32_t, const float* attributes) { half[std::size_t(x)] = attributes[0]; });
	rasterizeTriangle(triangle, {0, 0, 16, 1}, PixelCentre::INTEGER,
		[&](std::int32_t x, std::int32_t, const float* attributes) { corner[std::size_t(x)] = attributes[0]; });
	// Pixel 0 is sampled at x = 0.5 under HALF and at x = 0 under INTEGER, so the same triangle
	// gives values half a pixel apart.
	EXPECT_FLOAT_EQ(half[0], 0.5f / 16.0f);
	EXPECT_FLOAT_EQ(half[7], 7.5f / 16.0f);
	EXPECT_FLOAT_EQ(corner[0], 0.0f);
	EXPECT_FLOAT_EQ(corner[7], 7.0f / 16.0f);
}

TEST(Direct3DPipeline, SamplesTexelCentresExactlyAndClampsAtTheEdges)
{
	Texels texels = numberedTexels();
	for(std::int32_t y = 0; y < 2; ++y)
		for(std::int32_t x = 0; x < 4; ++x)
		{
			// Texel centres lie half a texel in: column 1 is at 1.5 / 4 = 0.375. There linear
			// sampling gives its neighbours no weight and must agree with point sampling.
			float u = (float(x) + 0.5f) / 4.0f;
			float v = (float(y) + 0.5f) / 2.0f;
			EXPECT_EQ(redByte(samplePoint(texels.image, u, v)), 10 * x + 100 * y);
			EXPECT_EQ(redByte(sampleLinear(texels.image, u, v)), 10 * x + 100 * y);
		}
	// Half way between two texel centres, and beyond the edges.
	EXPECT_EQ(redByte(sampleLinear(texels.image, 0.25f, 0.25f)), 5);
	// Here u is midway between columns 0 and 1 and v midway between the rows, so the result is 5 +
	// 50.
	EXPECT_EQ(redByte(sampleLinear(texels.image, 0.25f, 0.5f)), 55);
	EXPECT_EQ(redByte(sampleLinear(texels.image, -1.0f, -1.0f)), 0);
	// Coordinates past the end stay on the last column and row, 30 + 100, and do not wrap round.
	EXPECT_EQ(redByte(sampleLinear(texels.image, 2.0f, 2.0f)), 130);
	EXPECT_EQ(redByte(samplePoint(texels.image, 2.0f, -2.0f)), 30);
	// Point sampling rounds down: 0.2499 * 4 is just under 1 and stays in column 0, while 0.25 * 4
	// is exactly 1 and moves to column 1.
	EXPECT_EQ(redByte(samplePoint(texels.image, 0.2499f, 0.0f)), 0);
	EXPECT_EQ(redByte(samplePoint(texels.image, 0.25f, 0.0f)), 10);
}

TEST(Direct3DPipeline, BlendsWithEachFactorAndOperationAndASeparateAlpha)
{
	const Color4 source = {0.8f, 0.4f, 0.2f, 0.25f};
	const Color4 destination = {0.2f, 0.6f, 1.0f, 0.5f};
	struct Case
	{
		const char* what;
		BlendSetup setup;
		Color4 expected;
	};
	const std::uint32_t all = D3D11_COLOR_WRITE_ENABLE_ALL;
	// Each setup gives the source factor, destination factor and operation for colour, then the
	// same for alpha, then the write mask. Alpha blend makes red 0.8 * 0.25 + 0.2 * 0.75 = 0.35.
	// Results are held to 0 to 1: subtract takes green from 0.4 - 0.6 to 0, and inverse source
	// colour takes blue from 1.16 to 1. Minimum and maximum ignore their factors, which are zero
	// here.
	const Case cases[] = {
		{"off", {false, 0, 0, 0, 0, 0, 0, all}, source},
		{"alpha blend", {true, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_OP_ADD, D3D11_BLEND_ONE,
			D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_OP_ADD, all}, {0.35f, 0.55f, 0.8f, 0.625f}},
		{"multiply keeping alpha", {true, D3D11_BLEND_ZERO, D3D11_BLEND_SRC_COLOR, D3D11_BLEND_OP_ADD, D3D11_BLEND_ZERO,
			D3D11_BLEND_ONE, D3D11_BLEND_OP_ADD, all}, {0.16f, 0.24f, 0.2f, 0.5f}},
		{"destination colour and inverse", {true, D3D11_BLEND_DEST_COLOR, D3D11_BLEND_INV_DEST_COLOR,
			D3D11_BLEND_OP_ADD, D3D11_BLEND_DEST_ALPHA, D3D11_BLEND_INV_DEST_ALPHA, D3D11_BLEND_OP_ADD, all},
			{0.16f + 0.16f, 0.24f + 0.24f, 0.2f + 0.0f, 0.125f + 0.25f}},
		{"inverse source colour", {true, D3D11_BLEND_INV_SRC_COLOR, D3D11_BLEND_ONE, D3D11_BLEND_OP_ADD,
			D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, all}, {0.36f, 0.84f, 1.0f, 0.25f}},
		{"subtract", {true, D3D11_BLEND_ONE, D3D11_BLEND_ONE, D3D11_BLEND_OP_SUBTRACT, D3D11_BLEND_ONE,
			D3D11_BLEND_ONE, D3D11_BLEND_OP_REV_SUBTRACT, all}, {0.6f, 0.0f, 0.0f, 0.25f}},
		{"minimum and maximum", {true, D3D11_BLEND_ZERO, D3D11_BLEND_ZERO, D3D11_BLEND_OP_MIN, D3D11_BLEND_ZERO,
			D3D11_BLEND_ZERO, D3D11_BLEND_OP_MAX, all}, {0.2f, 0.4f, 0.2f, 0.5f}},
	};
	for(const Case& blend : cases)
	{
		SCOPED_TRACE(blend.what);
		Color4 result = blendColors(blend.setup, source, destination);
		EXPECT_NEAR(result.r, blend.expected.r, 1e-5f);
		EXPECT_NEAR(result.g, blend.expected.g, 1e-5f);
		EXPECT_NEAR(result.b, blend.expected.b, 1e-5f);
		EXPECT_NEAR(result.a, blend.expected.a, 1e-5f);
	}
}

TEST(Direct3DPipeline, WritesRoundedBytesOnlyInTheMaskedChannels)
{
	// Starting at 7 makes a channel that was not written easy to see.
	std::vector<std::uint8_t> bytes(4, 7);
	TexelImage image = {bytes.data(), 1, 1, 4, true};
	// The mask leaves out alpha, so the last byte stays 7. Green 0.5 is 127.5 and rounds up to
	// 128; the negative blue is held at 0.
	writeTexel(image, 0, 0, {1.0f, 0.5f, -0.2f, 0.3f}, 1 | 2 | 4);
	EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 128, 255, 7}));
	TexelImage rgba = {bytes.data(), 1, 1, 4, false};
	// Red now goes to the first byte. Green and blue are masked off, so 128 and 255 remain from
	// the write before.
	writeTexel(rgba, 0, 0, {1.0f, 0.0f, 0.0f, 1.0f}, 1 | 8);
	EXPECT_EQ(bytes, (std::vector<std::uint8_t>{255, 128, 255, 255}));
}
