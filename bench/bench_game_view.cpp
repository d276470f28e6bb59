#include "BenchScreen.h"
#include "FullFrameCopy.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "render/Surface.h"
#include "tools/make_assets/DemoIds.h"
#include "world/Creature.h"
#include "world/Item.h"
#include "world/LightMap.h"
#include "world/Map.h"
#include "world/Tile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

// The game view of a crowded place drawn by the software back end at 1920 x 1080, its argument the
// rasterizer's worker count: every square of the map window holds a ground and two items (torches
// among them, at dusk with lighting on), 40 creatures walk to and fro with their names and health
// bars, and the 15 x 11 view is shown at three times its size with the light map over it. The
// counter copy_ratio is the frame's time over a plain copy of one 1920 x 1080 frame, both measured
// in this run.

namespace
{
const Position CENTRE(100, 100, 7);
const std::int32_t WALKERS = 40;
const std::int32_t FRAME_MILLISECONDS = 16;

// The two items of each square, taken in turn; a torch on every ninth square lights the dusk.
const struct
{
	std::uint16_t id, value;
} ITEMS[] = {
	{DemoIds::CHEST, 1}, {DemoIds::FLASK, 2}, {DemoIds::GOLD_COIN, 30}, {DemoIds::BAG, 1}, {DemoIds::ARROWS, 12},
	{DemoIds::SHIELD, 1}, {DemoIds::PAINTING, 1}, {DemoIds::SPLASH, 5}, {DemoIds::TORCH, 1},
};
const std::uint16_t GROUNDS[] = {DemoIds::GRASS, DemoIds::SAND, DemoIds::STONE_FLOOR, DemoIds::WATER};

void put(const Position& position, std::uint16_t id, std::uint16_t value)
{
	g_map.getOrCreateTile(position)->addThing(createItem(position, id, value, -1), false, false);
}

Creature* addCreature(std::uint32_t id, const Position& position)
{
	auto* creature = new Creature();
	creature->setId(id);
	creature->setName("Walker " + std::to_string(id));
	creature->setOutfit(DemoIds::OUTFIT_CITIZEN, 0, std::uint8_t(id * 7 % 133), std::uint8_t(id * 11 % 133),
		std::uint8_t(id * 13 % 133), std::uint8_t(id * 17 % 133), 3, 0);
	creature->setSpeed(220);
	creature->setHealthPercent(std::uint8_t(30 + id % 70));
	g_map.addCreature(id, creature);
	g_map.getOrCreateTile(position)->addThing(creature, false, false);
	return creature;
}

std::vector<Creature*> buildCrowdedPlace()
{
	g_map.shiftTiles(8);
	g_map.reset();
	g_map.setCenterPosition(CENTRE);
	g_map.markFloorsDirty();
	std::uint32_t square = 0;
	for(std::uint16_t y = 94; y <= 107; ++y)
		for(std::uint16_t x = 92; x <= 109; ++x, ++square)
		{
			Position position(x, y, 7);
			put(position, GROUNDS[(x / 3 + y / 2) % 4], 1);
			for(std::uint32_t item = 0; item < 2; ++item)
			{
				const auto& chosen = ITEMS[(square * 2 + item) % (sizeof(ITEMS) / sizeof(ITEMS[0]))];
				put(position, chosen.id, chosen.value);
			}
		}
	Creature* player = addCreature(1, CENTRE);
	player->setIsLocalPlayer(true);
	g_map.setLocalPlayer(player);
	std::vector<Creature*> walkers;
	for(std::int32_t i = 0; i < WALKERS; ++i)
		walkers.push_back(addCreature(std::uint32_t(2 + i),
			Position(std::uint16_t(93 + (i % 8) * 2), std::uint16_t(95 + (i / 8) * 2), 7)));
	g_lightMap.setWorldLight(90, 173, 7);
	g_engine.setLightingEnabled(true);
	return walkers;
}

// One frame: each walker that finished its step takes the next one, east and back west.
void drawCrowdedFrame(Surface& surface, const std::vector<Creature*>& walkers)
{
	const std::int32_t viewWidth = 1440;
	const std::int32_t viewHeight = 1056;
	const std::int32_t viewX = (FULL_FRAME_WIDTH - viewWidth) / 2;
	const std::int32_t viewY = (FULL_FRAME_HEIGHT - viewHeight) / 2;
	g_tickStamp += FRAME_MILLISECONDS;
	for(Creature* walker : walkers)
		if(!walker->isWalking())
		{
			Position from = walker->getPosition();
			Position to(std::uint16_t(from.x % 2 == 1 ? from.x + 1 : from.x - 1), from.y, from.z);
			walker->walk(from, to, g_map.getTile(from), g_map.getTile(to), false);
		}
	surface.beginFrame();
	surface.fillRect(0, 0, FULL_FRAME_WIDTH, FULL_FRAME_HEIGHT, 0, 0, 0, 255);
	g_map.update();
	g_map.drawGameView();
	surface.drawGameView(0, 0, 480, 352, viewX, viewY, viewWidth, viewHeight);
	g_engine.getGameViewRect() = Rect(viewX, viewY, viewWidth, viewHeight);
	surface.setClipRect(viewX, viewY, viewWidth, viewHeight);
	g_map.drawOverlays(viewX, viewY, viewWidth, viewHeight, 3.0f, 96);
	surface.resetClipRect();
	surface.endFrame();
}

void BM_GameView(benchmark::State& state)
{
	BenchScreen screen(state, RENDERER_SOFTWARE, FULL_FRAME_WIDTH, FULL_FRAME_HEIGHT, BenchAssets::demo(),
		std::int32_t(state.range(0)));
	if(!screen.isReady())
		return;
	g_tickStamp = 10000;
	std::vector<Creature*> walkers = buildCrowdedPlace();
	Surface& surface = *g_engine.getSurface();
	// The first frame fills the sprite caches, as the first frames in a game do.
	drawCrowdedFrame(surface, walkers);
	const double copySeconds = secondsPerFullFrameCopy();
	auto start = std::chrono::steady_clock::now();
	for(auto _ : state)
		drawCrowdedFrame(surface, walkers);
	const double frameSeconds =
		std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
	state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
	state.counters["copy_ratio"] = frameSeconds / copySeconds;
	g_map.shiftTiles(8);
	g_map.reset();
	g_map.setCenterPosition(Position());
	g_tickStamp = 0;
}
BENCHMARK(BM_GameView)->ArgName("workers")->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
}
