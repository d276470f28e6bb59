#include "NullCacheDevice.h"
#include "render/QuadBatch.h"
#include "render/SpriteAtlas.h"
#include "support/HeapBytes.h"
#include "world/SpriteCatalog.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <cstdint>
#include <new>

// One outfit seen in many colours: its 48 frames (consecutive base sprites) in N colourings, drawn
// through the GPU back ends' sprite atlas once every sprite is cached. The cost of a draw should not
// depend on N: per_reference compares it with 10 colourings in the same run (flat is below 2), and
// memory_per_reference compares what the atlas holds then (the map of cells) with what it holds for
// 10 colourings (bounded by the cache's capacity is below 1.5). A device that keeps nothing stands
// in for the GPU, so only the atlas is measured.

namespace
{
const std::uint32_t OUTFIT_FRAMES = 48;
const std::uint32_t FIRST_BASE = 1000;
const std::int32_t REFERENCE_COLOURINGS = 10;
const std::int32_t FRAMES_MEASURED = 20;
const std::int32_t FILL_FRAMES = 25;

bool writeBlankSprite(std::uint8_t* pixels)
{
	std::memset(pixels, 0, SPRITE_BYTES);
	return true;
}

struct AtlasCost
{
	double nanosecondsPerDraw;
	double bytesHeld;
};

// Feet, legs, body and head colours, one byte each: every colouring differs.
std::uint32_t colouring(std::int32_t index)
{
	return std::uint32_t(index + 1) * 0x01010101u;
}

void drawOutfits(SpriteAtlas& atlas, QuadBatch& batch, MakingBudget& making, std::int32_t colourings)
{
	const Rect cell(0, 0, 32, 32);
	making.beginFrame();
	atlas.beginFrame();
	// Each outfit's quads are drawn before the next, so the batch holds as few vertices for 300
	// colourings as for 10.
	for(std::int32_t colour = 0; colour < colourings; ++colour)
	{
		for(std::uint32_t frame = 0; frame < OUTFIT_FRAMES; ++frame)
			atlas.drawColoredSprite(FIRST_BASE + frame, FIRST_BASE + OUTFIT_FRAMES + frame, colouring(colour), cell, cell);
		batch.flush();
	}
}

AtlasCost measureAtlas(std::int32_t colourings)
{
	const double heldBefore = heapBytes();
	NullCacheDevice device;
	QuadBatch batch(device, 1);
	SpritePixelSource source;
	source.spriteCount = [] { return 100000u; };
	source.readSprite = [](std::uint32_t, std::uint8_t* pixels) { return writeBlankSprite(pixels); };
	source.readColoredSprite = [](std::uint32_t, std::uint32_t, std::uint32_t, std::uint8_t* pixels)
	{ return writeBlankSprite(pixels); };
	MakingBudget making;
	SpriteAtlas atlas(device, batch, "Bench", making, source);
	atlas.empty(4096);
	// The first frames cache every sprite, a frame's making at a time; the frames measured find
	// them all.
	for(std::int32_t frame = 0; frame < FILL_FRAMES; ++frame)
		drawOutfits(atlas, batch, making, colourings);
	const double bytesHeld = heapBytes() - heldBefore;
	const auto start = std::chrono::steady_clock::now();
	for(std::int32_t frame = 0; frame < FRAMES_MEASURED; ++frame)
		drawOutfits(atlas, batch, making, colourings);
	const auto end = std::chrono::steady_clock::now();
	const double draws = double(FRAMES_MEASURED) * colourings * OUTFIT_FRAMES;
	return {std::chrono::duration<double, std::nano>(end - start).count() / draws, bytesHeld};
}

void BM_OneOutfitInManyColours(benchmark::State& state)
{
	const std::int32_t colourings = std::int32_t(state.range(0));
	AtlasCost reference = {};
	AtlasCost measured = {};
	try
	{
		for(auto _ : state)
		{
			reference = measureAtlas(REFERENCE_COLOURINGS);
			measured = measureAtlas(colourings);
		}
	}
	catch(const std::bad_alloc&)
	{
		state.SkipWithError("out of memory");
		return;
	}
	state.counters["ns_per_draw"] = measured.nanosecondsPerDraw;
	state.counters["per_reference"] = measured.nanosecondsPerDraw / reference.nanosecondsPerDraw;
	state.counters["memory_MB"] = measured.bytesHeld / 1048576.0;
	state.counters["memory_per_reference"] = measured.bytesHeld / reference.bytesHeld;
}
}

BENCHMARK(BM_OneOutfitInManyColours)->Arg(10)->Arg(50)->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1);
