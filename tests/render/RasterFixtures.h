/*
 * Helpers for tests of the software rasterizer: images whose row padding reveals stray writes, a
 * scope that keeps the rasterizer's threads running, and repeatable random light. Random contents
 * depend only on the seed and the size, so two images can start out alike and be compared after
 * different routines drew on them.
 */
#pragma once

#include "render/SoftwareRasterizer.h"

#include <SDL.h>

#include <cstdint>
#include <random>
#include <vector>

// A 32-bit surface over its own buffer, with spare pixels at the end of every row so that a routine
// that ignores the pitch shows up as changed padding.
class TestImage
{
public:
	static constexpr std::uint32_t PADDING_VALUE = 0xDEADBEEF;

	TestImage(std::int32_t width, std::int32_t height, std::uint32_t format, std::int32_t padding = 3)
	    : m_pitchPixels(width + padding), m_pixels(std::size_t(m_pitchPixels) * std::size_t(height), PADDING_VALUE)
	{
		// The surface borrows m_pixels and does not own it, so the vector must never be resized
		// while the surface lives.
		m_surface = SDL_CreateRGBSurfaceWithFormatFrom(m_pixels.data(), width, height, 32, m_pitchPixels * 4, format);
	}
	~TestImage() { SDL_FreeSurface(m_surface); }
	TestImage(const TestImage&) = delete;
	TestImage& operator=(const TestImage&) = delete;

	SDL_Surface* surface() const { return m_surface; }
	std::int32_t width() const { return m_surface->w; }
	std::int32_t height() const { return m_surface->h; }
	// Unchecked; an x from width() up to the pitch lands in the row's padding.
	std::uint32_t& at(std::int32_t x, std::int32_t y) { return m_pixels[std::size_t(y) * m_pitchPixels + x]; }
	// Every byte, padding included.
	const std::vector<std::uint32_t>& buffer() const { return m_pixels; }

	void fill(std::uint32_t value)
	{
		for(std::int32_t y = 0; y < height(); ++y)
			for(std::int32_t x = 0; x < width(); ++x)
				at(x, y) = value;
	}

	void fillRandom(std::uint32_t seed)
	{
		// Padding is skipped and draws no numbers, so images of one size and seed match in their
		// visible pixels even if their padding differs.
		std::mt19937 random(seed);
		for(std::int32_t y = 0; y < height(); ++y)
			for(std::int32_t x = 0; x < width(); ++x)
				at(x, y) = std::uint32_t(random());
	}

	bool paddingIntact() const
	{
		for(std::size_t index = 0; index < m_pixels.size(); ++index)
		{
			// The remainder is the column: with width 5 and padding 3, index 13 is column 5 of the
			// second row, its first padding pixel.
			if(std::int32_t(index % m_pitchPixels) >= width() && m_pixels[index] != PADDING_VALUE)
				return false;
		}
		return true;
	}

private:
	// Must stay declared before m_pixels, whose initializer uses it to size the buffer.
	std::int32_t m_pitchPixels;
	std::vector<std::uint32_t> m_pixels;
	SDL_Surface* m_surface;
};

// Runs the rasterizer with one setup for the life of the object.
class RasterizerRun
{
public:
	explicit RasterizerRun(std::int32_t workers, TriangleFillForm triangleFill = TriangleFillForm::Plain,
	                       ScaledCopyForm scaledCopy = ScaledCopyForm::Plain)
	{
		startRasterizerThreadsWith(RasterizerSetup{workers, triangleFill, scaledCopy});
	}
	// Stopping names no particular run, so only one of these objects should live at a time.
	~RasterizerRun() { stopRasterizerThreads(); }
	RasterizerRun(const RasterizerRun&) = delete;
	RasterizerRun& operator=(const RasterizerRun&) = delete;
};

// Three bytes for each cell, row after row: 4 columns by 2 rows give 24 bytes.
inline std::vector<std::uint8_t> randomLight(std::int32_t columns, std::int32_t rows, std::uint32_t seed)
{
	std::mt19937 random(seed);
	std::vector<std::uint8_t> light(std::size_t(columns) * std::size_t(rows) * 3);
	for(std::uint8_t& byte : light)
		byte = std::uint8_t(random());
	return light;
}
