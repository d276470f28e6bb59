#include "BenchClocks.h"
#include "BenchScreen.h"
#include "ResidentBytes.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/WholeFile.h"
#include "render/Surface.h"
#include "support/HeapBytes.h"
#include "support/SteppedMaking.h"
#include "support/TempFolder.h"
#include "tools/make_assets/DemoAssets.h"
#include "world/AppearancesFile.h"
#include "world/AssetCatalog.h"
#include "world/Creature.h"
#include "world/Item.h"
#include "world/Map.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"
#include "world/Tile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// A view full of items from different sprite sheets at 1250, drawn by the software back end: the
// set make_assets writes at the size players have (35,000 added item types, 3,003 sheets), with one
// item from each of `sheets` different sheets on the squares of the map window, against as many
// items of the demo set (three sheets) in the same run. Frames are drawn 16 ms of game time apart
// (the items animate through their phases) for FRAMES frames from the one the items first show in.
// Counters: first_ms and worst_ms, the first frame and the slowest one, in processor time, with
// first_per_demo and worst_per_demo against the demo set's and worst_per_50ms against the bound;
// whole_after, the frame from which no item waits to be drawn (-1: none within the frames); heap_mb,
// what the heap holds after the frames beyond what it held before the items came (the decoded
// sheets and the back end's sprites), and logout_heap_mb the same after leaving the game;
// game_resident_added_mb and logout_resident_added_mb, what the process's resident memory grew by in
// the game and still holds after leaving it, which the heap's free memory counts in until the
// allocator gives it back, and logout_resident_mb all it holds then; logout_ms, what leaving the
// game took, on the clock.
namespace
{
const Position CENTRE(100, 100, 7);
const std::uint32_t VERSION = 1250;
const AssetScale SCALE = {0, 35000, 3003};
const std::int32_t FRAMES = 600;
const std::int32_t FRAME_MILLISECONDS = 16;
const std::size_t CATALOG_BYTES = 64 << 20;

struct Figures
{
	double firstMs = 0;
	double worstMs = 0;
	std::int32_t wholeAfter = -1;
	double heapMb = 0;
	double logoutHeapMb = 0;
	double residentMb = 0;
	double logoutResidentMb = 0;
	double logoutMs = 0;
	double logoutResidentTotalMb = 0;
};

// One item type for each of `sheets` sheets, the first whose first sprite lies in it; of the demo
// set, whose three sheets hold few items, its item types taken in turn.
std::vector<std::uint16_t> itemsFromSheets(const AssetCatalog& catalog, std::uint32_t sheets)
{
	const std::vector<ThingType>& types = g_thingTypes.m_types[THING_CATEGORY_ITEM];
	std::vector<std::uint16_t> items;
	std::set<std::size_t> taken;
	for(std::size_t id = 100; id < types.size() && taken.size() < sheets; ++id)
	{
		const std::vector<std::uint32_t>& sprites = types[id].m_frameGroups[0].m_sprites;
		if(sprites.empty() || sprites.front() == 0)
			continue;
		auto sheet = std::find_if(catalog.m_sheets.begin(), catalog.m_sheets.end(), [&](const SpriteSheet& s) {
			return s.m_firstIndex <= sprites.front() && sprites.front() <= s.m_lastIndex;
		});
		if(sheet != catalog.m_sheets.end() && taken.insert(std::size_t(sheet - catalog.m_sheets.begin())).second)
			items.push_back(std::uint16_t(id));
	}
	return items;
}

std::vector<std::uint16_t> demoItems(std::size_t count)
{
	std::vector<std::uint16_t> items;
	for(std::size_t n = 0; n < count; ++n)
		items.push_back(std::uint16_t(100 + n % (g_thingTypes.m_types[THING_CATEGORY_ITEM].size() - 100)));
	return items;
}

// The player, and the items spread over the squares of the player's floor in the map window.
void buildView(const std::vector<std::uint16_t>& items)
{
	g_map.shiftTiles(8);
	g_map.reset();
	g_map.setCenterPosition(CENTRE);
	g_map.markFloorsDirty();
	auto* player = new Creature();
	player->setId(1);
	player->setIsLocalPlayer(true);
	g_map.addCreature(1, player);
	g_map.getOrCreateTile(CENTRE)->addThing(player, false, false);
	g_map.setLocalPlayer(player);
	const std::size_t squares = std::size_t(Map::COLUMNS) * Map::ROWS;
	for(std::size_t n = 0; n < items.size(); ++n)
	{
		const Position position(std::uint16_t(CENTRE.x - 8 + std::int32_t(n % squares % Map::COLUMNS)),
			std::uint16_t(CENTRE.y - 6 + std::int32_t(n % squares / Map::COLUMNS)), CENTRE.z);
		if(Tile* tile = g_map.getOrCreateTile(position))
			tile->addThing(createItem(position, items[n], 1, -1), false, false);
	}
}

Figures drawView(Surface& surface, const std::vector<std::uint16_t>& items)
{
	Figures figures;
	const SpriteSlots* slots = spriteSlotsOf(surface);
	const double heapBefore = heapBytes();
	const double residentBefore = residentBytes();
	buildView(items);
	for(std::int32_t frame = 0; frame < FRAMES; ++frame)
	{
		g_tickStamp += FRAME_MILLISECONDS;
		const double start = processorMilliseconds();
		surface.beginFrame();
		g_map.update();
		g_map.drawGameView();
		surface.drawGameView(0, 0, 480, 352, 0, 0, 960, 704);
		surface.endFrame();
		const double ms = processorMilliseconds() - start;
		if(frame == 0)
			figures.firstMs = ms;
		figures.worstMs = std::max(figures.worstMs, ms);
		if(figures.wholeAfter < 0 && slots && slots->leftOutInFrame() == 0)
			figures.wholeAfter = frame;
	}
	figures.heapMb = (heapBytes() - heapBefore) / 1e6;
	figures.residentMb = (residentBytes() - residentBefore) / 1e6;
	const double leaving = wallMilliseconds();
	g_engine.leaveGame();
	figures.logoutMs = wallMilliseconds() - leaving;
	figures.logoutHeapMb = (heapBytes() - heapBefore) / 1e6;
	figures.logoutResidentMb = (residentBytes() - residentBefore) / 1e6;
	figures.logoutResidentTotalMb = residentBytes() / 1e6;
	return figures;
}

void BM_ItemsFromManySheets(benchmark::State& state)
{
	const std::uint32_t sheets = std::uint32_t(state.range(0));
	const TempFolder folder;
	std::string error;
	if(!writeDemoAssets(folder.path(), VERSION, error, SCALE))
	{
		state.SkipWithError(("the set did not write: " + error).c_str());
		return;
	}
	BenchScreen screen(state, RENDERER_SOFTWARE, 960, 704, BenchAssets::demo(VERSION), 1);
	if(!screen.isReady())
		return;
	Surface& surface = *g_engine.getSurface();
	g_tickStamp = 10000;
	Figures demo, scaled;
	for(auto _ : state)
	{
		demo = drawView(surface, demoItems(sheets));
		// The scaled set read as a login reads it, into the same back end.
		g_thingTypes.unload();
		if(!g_spriteCatalog.loadCatalog(folder.file("catalog-content.json")) ||
			!loadAppearances(g_thingTypes, folder.file(g_appearancesFile)))
		{
			state.SkipWithError("the scaled set did not load");
			return;
		}
		surface.flushCaches();
		std::vector<std::uint8_t> text;
		AssetCatalog catalog;
		readWholeFile(folder.file("catalog-content.json"), CATALOG_BYTES, text);
		text.push_back(0);
		readAssetCatalog(reinterpret_cast<const char*>(text.data()), catalog);
		const std::vector<std::uint16_t> items = itemsFromSheets(catalog, sheets);
		if(items.size() < sheets)
		{
			state.SkipWithError("the set has fewer sheets than asked for");
			return;
		}
		scaled = drawView(surface, items);
	}
	state.counters["first_ms"] = scaled.firstMs;
	state.counters["worst_ms"] = scaled.worstMs;
	state.counters["first_per_demo"] = scaled.firstMs / std::max(demo.firstMs, 1e-3);
	state.counters["worst_per_demo"] = scaled.worstMs / std::max(demo.worstMs, 1e-3);
	state.counters["worst_per_50ms"] = scaled.worstMs / 50.0;
	state.counters["whole_after"] = scaled.wholeAfter;
	state.counters["demo_whole_after"] = demo.wholeAfter;
	state.counters["heap_mb"] = scaled.heapMb;
	state.counters["demo_heap_mb"] = demo.heapMb;
	state.counters["logout_heap_mb"] = scaled.logoutHeapMb;
	state.counters["game_resident_added_mb"] = scaled.residentMb;
	state.counters["logout_resident_added_mb"] = scaled.logoutResidentMb;
	state.counters["logout_ms"] = scaled.logoutMs;
	state.counters["logout_resident_mb"] = scaled.logoutResidentTotalMb;
	g_map.shiftTiles(8);
	g_map.reset();
	g_map.setCenterPosition(Position());
	g_tickStamp = 0;
}
BENCHMARK(BM_ItemsFromManySheets)
	->ArgName("sheets")
	->Arg(250)
	->Arg(690)
	->Arg(2520)
	->Iterations(1)
	->Unit(benchmark::kMillisecond);
}
