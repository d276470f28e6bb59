#include "BenchDemoWorld.h"
#include "tools/make_assets/DemoIds.h"
#include "world/Item.h"
#include "world/Map.h"
#include "world/Tile.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

// The work a busy map message causes: 10,000 items of the demo set created and put on the squares
// of every floor of the map window, then taken off and deleted again. The counter insert_ratio is
// its time over 10,000 plain inserts at the end of a vector, both measured in this run.

namespace
{
const std::int32_t THINGS = 10000;
const Position CENTRE(100, 100, 7);
const std::uint16_t ITEMS[] = {DemoIds::CHEST, DemoIds::FLASK, DemoIds::GOLD_COIN, DemoIds::TORCH, DemoIds::BAG,
	DemoIds::ARROWS, DemoIds::TREE, DemoIds::SHIELD};

double secondsPerVectorInserts()
{
	std::vector<Thing*> things;
	things.reserve(THINGS);
	const std::int32_t repeats = 1000;
	auto start = std::chrono::steady_clock::now();
	for(std::int32_t repeat = 0; repeat < repeats; ++repeat)
	{
		things.clear();
		for(std::int32_t i = 0; i < THINGS; ++i)
			things.push_back(reinterpret_cast<Thing*>(std::uintptr_t(i + 1)));
		benchmark::DoNotOptimize(things.data());
		benchmark::ClobberMemory();
	}
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

void BM_MapThingsAddRemove(benchmark::State& state)
{
	if(!loadDemoWorld())
	{
		state.SkipWithError("the demo assets did not load");
		unloadDemoWorld();
		return;
	}
	g_map.shiftTiles(8);
	g_map.setCenterPosition(CENTRE);
	// Every square of every floor, each with a ground, so the things go where a map message puts them.
	std::vector<Tile*> tiles;
	for(std::uint8_t z = 0; z < Map::FLOORS; ++z)
	{
		const std::int32_t shift = CENTRE.z - z;
		for(std::int32_t row = 0; row < Map::ROWS; ++row)
			for(std::int32_t column = 0; column < Map::COLUMNS; ++column)
			{
				Position position(std::uint16_t(CENTRE.x - 8 + column + shift), std::uint16_t(CENTRE.y - 6 + row + shift), z);
				if(Tile* tile = g_map.getOrCreateTile(position))
				{
					tile->addThing(createItem(position, DemoIds::GRASS, 1, -1), false, false);
					tiles.push_back(tile);
				}
			}
	}
	if(tiles.empty())
		state.SkipWithError("the map window holds no tile");
	std::vector<std::pair<Tile*, Thing*>> placed;
	placed.reserve(THINGS);
	const double insertSeconds = secondsPerVectorInserts();
	auto start = std::chrono::steady_clock::now();
	for(auto _ : state)
	{
		for(std::int32_t i = 0; i < THINGS && !tiles.empty(); ++i)
		{
			Tile* tile = tiles[std::size_t(i) % tiles.size()];
			Item* item = createItem(tile->getPosition(), ITEMS[i % 8], 1, -1);
			tile->addThing(item, false, false);
			placed.emplace_back(tile, item);
		}
		for(const auto& [tile, thing] : placed)
			tile->removeThing(thing, false);
		placed.clear();
	}
	const double roundSeconds =
		std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
	state.counters["insert_ratio"] = roundSeconds / insertSeconds;
	g_map.shiftTiles(8);
	g_map.setCenterPosition(Position());
	unloadDemoWorld();
}
BENCHMARK(BM_MapThingsAddRemove)->Unit(benchmark::kMillisecond)->UseRealTime();
}
