#include "BenchClocks.h"
#include "BenchDemoWorld.h"
#include "BenchScreen.h"
#include "NullCacheDevice.h"
#include "engine/Engine.h"
#include "render/QuadBatch.h"
#include "render/SpriteAtlas.h"
#include "render/Surface.h"
#include "tools/make_assets/DemoIds.h"
#include "world/ThingType.h"
#include "world/ThingTypeDatabase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

// What a server can put in view costs the frames after it: N creatures of the demo outfit with
// both addons (three outfit sprites each, as an outfit of one square at 1098 draws them) stand in
// the game view, each in a colouring of its own, and then all take new colourings at once, as one
// packet of outfit messages gives them. Beyond 5,461 creatures the view needs more outfit sprites
// than the sprite caches hold (16,384).
//
// BM_SpriteMaking draws the view through a back end of the engine at 1280 x 720 (software on SDL's
// dummy driver with one rasterizer thread; OpenGL legacy and core in an X window, on Mesa's
// llvmpipe under Xvfb), BM_SpriteAtlasMaking through the GPU back ends' sprite atlas with a device
// that keeps nothing, each with the demo asset set of a client version: classic sprite files at 772
// and 1098, the asset catalog's sheets at 1250. Times are the processor time of the whole program,
// which other programs on a busy machine do not stretch (Mesa's threads included; with
// LP_NUM_THREADS=0 it draws on the calling thread). Counters, every time from the same run:
//   quiet_ms     a frame of the same view with every sprite cached (for N beyond the caches, a view
//                of 5,000 creatures), the reference;
//   next_ratio   the frame after the new colourings, over the quiet frame;
//   worst_ratio  the slowest of the 30 frames after that one (fewer when they take over ten
//                seconds), over the quiet frame;
//   whole_after  (atlas only) the frames, from the one after the new colourings, until every new
//                colouring is made; 0 when 31 frames do not make them all.

namespace
{
const std::int32_t WINDOW_WIDTH = 1280;
const std::int32_t WINDOW_HEIGHT = 720;
const std::int32_t VIEW_WIDTH = 480;
const std::int32_t VIEW_HEIGHT = 352;
const std::int32_t QUIET_LIMIT = 5000;
const std::int32_t FRAMES_AFTER = 30;

struct OutfitSprite
{
	std::uint32_t base;
	std::uint32_t mask;
};

// One creature of the view: where it stands, its three outfit sprites (facing its own way) and its
// colouring.
struct Creature
{
	std::int32_t x;
	std::int32_t y;
	OutfitSprite sprites[3];
	std::uint32_t colors;
};

// Head, body, legs and feet, each one of the 133 outfit colours: creature n of generation g gets a
// colouring no other creature of any generation has.
std::uint32_t colouring(std::int32_t creature, std::int32_t generation)
{
	std::uint32_t n = std::uint32_t(creature) + std::uint32_t(generation) * 20000u;
	return (n % 133) | (n / 133 % 133) << 8 | (n / 17689 % 133) << 16 | (n / 2352637 % 133) << 24;
}

std::vector<Creature> buildView(std::int32_t count)
{
	const ThingType* outfit = g_thingTypes.getThingType(THING_CATEGORY_OUTFIT, DemoIds::OUTFIT_CITIZEN);
	std::vector<Creature> view;
	if(!outfit)
		return view;
	for(std::int32_t n = 0; n < count; ++n)
	{
		Creature creature = {n * 37 % (VIEW_WIDTH + 32) - 32, n * 53 % (VIEW_HEIGHT + 32) - 32, {}, colouring(n, 0)};
		std::uint8_t direction = std::uint8_t(n % 4);
		for(std::uint8_t addon = 0; addon < 3; ++addon)
			creature.sprites[addon] = {outfit->getSpriteId(0, 0, 0, 0, direction, addon, 0, 0),
				outfit->getSpriteId(0, 0, 0, 1, direction, addon, 0, 0)};
		view.push_back(creature);
	}
	return view;
}

typedef std::function<void(const Creature&, const OutfitSprite&)> SpriteDraw;

void drawCreatures(const std::vector<Creature>& view, const SpriteDraw& draw)
{
	for(const Creature& creature : view)
		for(const OutfitSprite& sprite : creature.sprites)
			draw(creature, sprite);
}

double secondsOf(const std::function<void()>& work)
{
	const double start = processorMilliseconds();
	work();
	return (processorMilliseconds() - start) / 1e3;
}

// Times the quiet frame of the reference view, then the frames after the view's new colourings.
// frame draws a view in one frame; made counts the outfit sprites made so far, or is null.
void measure(benchmark::State& state, std::int32_t count, const std::function<void(const std::vector<Creature>&)>& frame,
	const std::function<std::int64_t()>& made)
{
	std::vector<Creature> reference = buildView(std::min(count, QUIET_LIMIT));
	std::vector<Creature> view = buildView(count);
	if(view.empty())
	{
		state.SkipWithError("the demo outfit is missing");
		return;
	}
	double quiet = 0.0;
	double next = 0.0;
	double worst = 0.0;
	std::int32_t wholeAfter = 0;
	// Up to this many frames, each run of frames stopping once it has taken this long: a view that
	// no cache holds may cost seconds a frame.
	const int framesAtMost = 20;
	const double secondsAtMost = 10.0;
	for(auto _ : state)
	{
		// Enough frames for every sprite of the views to be made and cached.
		for(const std::vector<Creature>* filling : {&reference, &view})
		{
			double spent = 0.0;
			for(int fill = 0; fill < framesAtMost && spent < secondsAtMost; ++fill)
				spent += secondsOf([&] { frame(*filling); });
			if(filling == &reference)
				quiet = secondsOf([&] { frame(reference); });
		}
		for(std::size_t n = 0; n < view.size(); ++n)
			view[n].colors = colouring(std::int32_t(n), 1);
		const std::int64_t madeBefore = made ? made() : 0;
		auto whole = [&] { return made && made() - madeBefore >= std::int64_t(view.size()) * 3; };
		next = secondsOf([&] { frame(view); });
		wholeAfter = whole() ? 1 : 0;
		worst = 0.0;
		double spent = 0.0;
		for(int after = 0; after < FRAMES_AFTER && spent < secondsAtMost; ++after)
		{
			double seconds = secondsOf([&] { frame(view); });
			spent += seconds;
			worst = std::max(worst, seconds);
			if(wholeAfter == 0 && whole())
				wholeAfter = after + 2;
		}
	}
	state.counters["quiet_ms"] = quiet * 1000.0;
	state.counters["next_ms"] = next * 1000.0;
	state.counters["next_ratio"] = next / quiet;
	state.counters["worst_ms"] = worst * 1000.0;
	state.counters["worst_ratio"] = worst / quiet;
	if(made)
		state.counters["whole_after"] = wholeAfter;
}

const std::vector<std::int64_t> VERSIONS = {772, 1098, 1250};

// Arguments: the renderer id, the client version, the number of creatures.
void BM_SpriteMaking(benchmark::State& state)
{
	const std::uint8_t rendererId = std::uint8_t(state.range(0));
	// One rasterizer thread for the software back end; the game view scaled without smoothing.
	BenchScreen screen(state, rendererId, WINDOW_WIDTH, WINDOW_HEIGHT, BenchAssets::demo(std::uint32_t(state.range(1))),
		1, 0);
	if(!screen.isReady())
		return;
	Surface& surface = *g_engine.getSurface();
	state.SetLabel(surface.getEngineName());
	auto frame = [&surface](const std::vector<Creature>& view)
	{
		surface.beginFrame();
		surface.fillRect(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, 0, 0, 0, 255);
		surface.beginGameView();
		drawCreatures(view, [&surface](const Creature& creature, const OutfitSprite& sprite) {
			surface.drawColoredSprite(sprite.base, sprite.mask, creature.x, creature.y, creature.colors);
		});
		surface.beginScreen();
		surface.drawGameView(0, 0, VIEW_WIDTH, VIEW_HEIGHT, 160, 8, VIEW_WIDTH * 2, VIEW_HEIGHT * 2);
		surface.endFrame();
	};
	measure(state, std::int32_t(state.range(2)), frame, nullptr);
}
BENCHMARK(BM_SpriteMaking)
	->ArgNames({"renderer", "version", "creatures"})
	->ArgsProduct(
		{{RENDERER_SOFTWARE, RENDERER_OPENGL_LEGACY, RENDERER_OPENGL_CORE}, VERSIONS, {1000, 3000, 5000, 6000}})
	->Iterations(1)
	->Unit(benchmark::kMillisecond)
	->UseRealTime();

// Arguments: the client version, the number of creatures.
void BM_SpriteAtlasMaking(benchmark::State& state)
{
	if(!loadDemoWorld(std::uint32_t(state.range(0))))
	{
		state.SkipWithError("the demo assets did not load");
		unloadDemoWorld();
		return;
	}
	{
		NullCacheDevice device;
		QuadBatch batch(device, 1);
		// The engine's loaders, counting the outfit sprites they make.
		std::int64_t made = 0;
		SpritePixelSource source = engineSpritePixelSource(false);
		SpritePixelSource counted = source;
		counted.readColoredSprite = [&made, source](std::uint32_t base, std::uint32_t mask, std::uint32_t colors,
										std::uint8_t* pixels)
		{
			++made;
			return source.readColoredSprite(base, mask, colors, pixels);
		};
		MakingBudget making;
		SpriteAtlas atlas(device, batch, "Bench", making, counted);
		atlas.empty(4096);
		auto frame = [&](const std::vector<Creature>& view)
		{
			making.beginFrame();
			atlas.beginFrame();
			drawCreatures(view, [&atlas](const Creature& creature, const OutfitSprite& sprite) {
				atlas.drawColoredSprite(sprite.base, sprite.mask, creature.colors, Rect(creature.x, creature.y, 32, 32),
					Rect(0, 0, 32, 32));
			});
			batch.flush();
		};
		measure(state, std::int32_t(state.range(1)), frame, [&made] { return made; });
	}
	unloadDemoWorld();
}
BENCHMARK(BM_SpriteAtlasMaking)
	->ArgNames({"version", "creatures"})
	->ArgsProduct({VERSIONS, {1000, 3000, 5000, 6000}})
	->Iterations(1)
	->Unit(benchmark::kMillisecond)
	->UseRealTime();
}
