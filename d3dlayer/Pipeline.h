#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// The processor pipeline behind the Direct3D layer: texel access, samplers, blending and a
// triangle rasterizer. It is written apart from the software back end's rasterizer on purpose, so
// that comparing the two back ends compares two independent implementations.

struct Color4
{
	float r;
	float g;
	float b;
	float a;
};

// A texture or render target: 4 bytes per texel, rows rowPitch bytes apart, blue-green-red-alpha
// or red-green-blue-alpha in memory.
struct TexelImage
{
	std::uint8_t* bytes;
	std::int32_t width;
	std::int32_t height;
	std::uint32_t rowPitch;
	bool bgra;
};

Color4 readTexel(const TexelImage& image, std::int32_t x, std::int32_t y);
// Converts to bytes rounding to nearest, writing only the channels in mask (1 red, 2 green, 4 blue,
// 8 alpha).
void writeTexel(const TexelImage& image, std::int32_t x, std::int32_t y, const Color4& color, std::uint32_t mask);

// Texture coordinates 0 to 1 span the image; both filters clamp at the edges. Point sampling takes
// the texel the coordinate falls in; linear weighs the four texels whose centres surround it.
Color4 samplePoint(const TexelImage& image, float u, float v);
Color4 sampleLinear(const TexelImage& image, float u, float v);

// Blend factors and operations, numbered as both Direct3D versions number them.
struct BlendSetup
{
	bool enabled;
	std::uint32_t source;
	std::uint32_t destination;
	std::uint32_t operation;
	std::uint32_t sourceAlpha;
	std::uint32_t destinationAlpha;
	std::uint32_t operationAlpha;
	std::uint32_t writeMask;
};
Color4 blendColors(const BlendSetup& setup, const Color4& source, const Color4& destination);

// The game view's sharpen filter at (u, v): the centre plus half the luma of its difference from
// the four diagonal neighbours step away, limited to 0.05; alpha 1. sample(u, v) reads the texture.
template<typename Sample>
Color4 sharpenSample(Sample sample, float u, float v, const float* step)
{
	Color4 centre = sample(u, v);
	Color4 corners[4] = {sample(u + step[0], v - step[1]), sample(u - step[0], v - step[1]),
		sample(u + step[0], v + step[1]), sample(u - step[0], v + step[1])};
	float difference[3] = {centre.r, centre.g, centre.b};
	for(const Color4& corner : corners)
	{
		difference[0] -= corner.r / 4.0f;
		difference[1] -= corner.g / 4.0f;
		difference[2] -= corner.b / 4.0f;
	}
	float luma = std::clamp(1.063f * difference[0] + 3.576f * difference[1] + 0.361f * difference[2] + 0.5f, 0.0f,
		1.0f);
	float added = luma * 0.1f - 0.05f;
	return {std::clamp(centre.r + added, 0.0f, 1.0f), std::clamp(centre.g + added, 0.0f, 1.0f),
		std::clamp(centre.b + added, 0.0f, 1.0f), 1.0f};
}

// [SECTION] Rasterizer

const std::int32_t RASTER_ATTRIBUTES = 6;
struct RasterVertex
{
	float x;
	float y;
	float attributes[RASTER_ATTRIBUTES];
};

// The pixels a draw may touch: left and top inclusive, right and bottom exclusive.
struct RasterClip
{
	std::int32_t left;
	std::int32_t top;
	std::int32_t right;
	std::int32_t bottom;
};

// Where a pixel is sampled: Direct3D 10 and later at its centre (x + 0.5, y + 0.5), Direct3D 9
// at its top-left corner (x, y).
enum class PixelCentre
{
	HALF,
	INTEGER
};

// Positions in fixed point with 8 fractional bits, as the hardware snaps them.
const std::int64_t SUBPIXELS = 256;

// Calls shade(x, y, attributes) once for every pixel whose sample point lies inside the
// triangle; a sample exactly on an edge belongs to the triangle when the edge is a top edge (level
// and above the rest) or a left edge, so triangles sharing an edge cover each pixel once.
template<typename Shade>
void rasterizeTriangle(const RasterVertex (&vertices)[3], const RasterClip& clip, PixelCentre centre, Shade shade)
{
	std::int64_t px[3];
	std::int64_t py[3];
	for(std::int32_t index = 0; index < 3; ++index)
	{
		if(!std::isfinite(vertices[index].x) || !std::isfinite(vertices[index].y) ||
			std::fabs(vertices[index].x) > 1.0e7f || std::fabs(vertices[index].y) > 1.0e7f)
			return;
		px[index] = std::llround(double(vertices[index].x) * SUBPIXELS);
		py[index] = std::llround(double(vertices[index].y) * SUBPIXELS);
	}
	auto orient = [&](std::int32_t a, std::int32_t b, std::int64_t x, std::int64_t y) {
		return (px[b] - px[a]) * (y - py[a]) - (py[b] - py[a]) * (x - px[a]);
	};
	std::int32_t order[3] = {0, 1, 2};
	std::int64_t area = orient(0, 1, px[2], py[2]);
	if(area == 0)
		return;
	if(area < 0)
	{
		std::swap(order[1], order[2]);
		area = -area;
	}
	// Edge e runs from order[e] to order[(e + 1) % 3]; its weight belongs to the opposite corner.
	bool topLeft[3];
	for(std::int32_t edge = 0; edge < 3; ++edge)
	{
		std::int32_t from = order[edge];
		std::int32_t to = order[(edge + 1) % 3];
		std::int64_t dx = px[to] - px[from];
		std::int64_t dy = py[to] - py[from];
		topLeft[edge] = (dy == 0 && dx > 0) || dy < 0;
	}
	const std::int64_t offset = centre == PixelCentre::HALF ? SUBPIXELS / 2 : 0;
	auto floorDiv = [](std::int64_t value, std::int64_t divisor) {
		return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
	};
	std::int64_t minX = std::min({px[0], px[1], px[2]});
	std::int64_t maxX = std::max({px[0], px[1], px[2]});
	std::int64_t minY = std::min({py[0], py[1], py[2]});
	std::int64_t maxY = std::max({py[0], py[1], py[2]});
	std::int64_t left = std::max<std::int64_t>(clip.left, floorDiv(minX - offset, SUBPIXELS));
	std::int64_t right = std::min<std::int64_t>(clip.right - 1, floorDiv(maxX - offset, SUBPIXELS) + 1);
	std::int64_t top = std::max<std::int64_t>(clip.top, floorDiv(minY - offset, SUBPIXELS));
	std::int64_t bottom = std::min<std::int64_t>(clip.bottom - 1, floorDiv(maxY - offset, SUBPIXELS) + 1);
	float attributes[RASTER_ATTRIBUTES];
	const double inverseArea = 1.0 / double(area);
	for(std::int64_t y = top; y <= bottom; ++y)
	{
		const std::int64_t sampleY = y * SUBPIXELS + offset;
		for(std::int64_t x = left; x <= right; ++x)
		{
			const std::int64_t sampleX = x * SUBPIXELS + offset;
			std::int64_t weights[3];
			bool inside = true;
			for(std::int32_t edge = 0; edge < 3 && inside; ++edge)
			{
				weights[edge] = orient(order[edge], order[(edge + 1) % 3], sampleX, sampleY);
				inside = weights[edge] > 0 || (weights[edge] == 0 && topLeft[edge]);
			}
			if(!inside)
				continue;
			// The weight of edge e is the share of the corner opposite it, order[(e + 2) % 3].
			for(std::int32_t attribute = 0; attribute < RASTER_ATTRIBUTES; ++attribute)
			{
				double sum = 0.0;
				for(std::int32_t edge = 0; edge < 3; ++edge)
					sum += double(weights[edge]) * vertices[order[(edge + 2) % 3]].attributes[attribute];
				attributes[attribute] = float(sum * inverseArea);
			}
			shade(std::int32_t(x), std::int32_t(y), attributes);
		}
	}
}
