#include "support/TempFolder.h"
#include "tools/make_assets/DemoAssets.h"
#include "tools/make_assets/SpriteSheetWriter.h"
#include "world/SpriteCatalog.h"
#include "world/SpriteSheetFile.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <lzma.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Decoding one sprite sheet through the client's path against liblzma's decoder called directly on
// the same file: compare the times of the pair. The first sprite of a sheet not yet decoded (what a
// frame that needs it waits for: reading, decoding, loading the bitmap and cutting its 144 cells)
// compares with the decoding alone.

namespace
{
// A sheet bitmap file as the sheets hold them: 384 x 384 pixels of 32 bits, sprites of a few
// colours with noise and transparent corners.
const std::string& sheetFile()
{
	static const std::string file = [] {
		SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 384, 384, 32, SDL_PIXELFORMAT_ARGB8888);
		std::mt19937 random(3);
		auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
		for(int y = 0; y < 384; ++y)
			for(int x = 0; x < 384; ++x)
			{
				bool transparent = (x % 32) + (y % 32) < 12;
				std::uint32_t shade = (x / 32 * 40 + y / 32 * 25 + random() % 24) & 0xFF;
				pixels[y * surface->pitch / 4 + x] = transparent ? 0 : 0xFF000000u | shade << 16 | (shade / 2) << 8 | 0x30;
			}
		std::string bitmap(1 << 20, '\0');
		SDL_RWops* memory = SDL_RWFromMem(bitmap.data(), int(bitmap.size()));
		SDL_SaveBMP_RW(surface, memory, 0);
		bitmap.resize(std::size_t(SDL_RWtell(memory)));
		SDL_RWclose(memory);
		SDL_FreeSurface(surface);
		return encodeSpriteSheet(bitmap);
	}();
	return file;
}

// Where the sheet header ends and the ".lzma" container begins.
const std::size_t SHEET_HEADER_SIZE = 9;
}

static void BM_SpriteSheetDecodeClient(benchmark::State& state)
{
	const std::string& file = sheetFile();
	for(auto _ : state)
		benchmark::DoNotOptimize(decodeSpriteSheet(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
}
BENCHMARK(BM_SpriteSheetDecodeClient)->Unit(benchmark::kMillisecond);

static void BM_SpriteSheetDecodeLiblzmaDirect(benchmark::State& state)
{
	const std::string& file = sheetFile();
	for(auto _ : state)
	{
		std::unique_ptr<std::uint8_t[]> output(new std::uint8_t[SPRITE_SHEET_BITMAP_LIMIT]);
		lzma_stream stream = LZMA_STREAM_INIT;
		if(lzma_alone_decoder(&stream, UINT64_MAX) != LZMA_OK)
		{
			state.SkipWithError("the decoder did not start");
			break;
		}
		stream.next_in = reinterpret_cast<const std::uint8_t*>(file.data()) + SHEET_HEADER_SIZE;
		stream.avail_in = file.size() - SHEET_HEADER_SIZE;
		stream.next_out = output.get();
		stream.avail_out = SPRITE_SHEET_BITMAP_LIMIT;
		benchmark::DoNotOptimize(lzma_code(&stream, LZMA_FINISH));
		lzma_end(&stream);
		benchmark::DoNotOptimize(output.get());
	}
}
BENCHMARK(BM_SpriteSheetDecodeLiblzmaDirect)->Unit(benchmark::kMillisecond);

static void BM_SpriteSheetFirstSpriteOfASheet(benchmark::State& state)
{
	const TempFolder folder;
	std::string error;
	if(!writeDemoAssets(folder.path(), 1250, error))
	{
		state.SkipWithError("the demo set could not be written");
		return;
	}
	// Read into memory kept across sprites, as the sprite caches read them.
	std::vector<std::uint8_t> pixels(SPRITE_BYTES);
	for(auto _ : state)
	{
		state.PauseTiming();
		g_spriteCatalog.loadCatalog(folder.file("catalog-content.json"));
		state.ResumeTiming();
		benchmark::DoNotOptimize(g_spriteCatalog.readSprite(1, true, pixels.data()));
		benchmark::ClobberMemory();
	}
	g_spriteCatalog.unload();
}
BENCHMARK(BM_SpriteSheetFirstSpriteOfASheet)->Unit(benchmark::kMillisecond);
