#include "BenchClocks.h"
#include "engine/Globals.h"
#include "foundation/FileWriting.h"
#include "foundation/PlayerFileWrites.h"
#include "support/TempFolder.h"
#include "world/Automap.h"
#include "world/AutomapAreaFile.h"
#include "world/Map.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

// BM_PathWorstCase: a goal walled in amid unexplored land, so the search runs to its limit of
// 10000 squares; BM_PathTypical: a path of 40 steps across an explored field (about 660 squares
// visited). Both report microseconds of processor time per search, which a machine shared with
// other work does not inflate; their reference is a breadth-first flood over a plain 256 x 256 grid
// that visits as many squares (10000), and search_ratio is the search's time over the flood's.
// BM_AutomapSaveAll: 1024 changed areas written on clearing the cache, until the last is written
// (temporary file, brought to the disk, and rename each); its reference writes the same bytes with one plain write per file and
// brings it to the disk, and save_ratio is the automap's time over the reference's.
// BM_AutomapFullCache: 64 new explored areas, one at a time, brought into a cache full of explored
// areas, as a player exploring or led on by the server brings them: each may have to save the
// oldest to make room, within the frame that brings it (the file's bytes made there, the file
// written off the main loop). worst_step_ms is the longest of those steps, and step_ratio that over
// the save of one area in the same run: how many saves the frame may wait for.

namespace
{
using Clock = std::chrono::steady_clock;

const std::int32_t FLOOD_SQUARES = 10000;

// A folder of its own below the temporary folder for the area files, removed afterwards.
struct BenchFolder
{
	BenchFolder() : path(made.path()), saved(g_automapFolder)
	{
		g_automapFolder = path;
		g_automap.clear();
	}
	~BenchFolder()
	{
		g_automap.clear();
		PlayerFileWrites::writeAll();
		g_automapFolder = saved;
	}
	TempFolder made;
	std::string path, saved;
};

double floodSeconds()
{
	std::vector<std::uint8_t> seen(65536, 0);
	std::vector<std::int32_t> queue;
	queue.reserve(FLOOD_SQUARES + 4);
	const double start = threadMilliseconds();
	queue.push_back(128 * 256 + 128);
	seen[queue[0]] = 1;
	for(std::size_t next = 0; next < queue.size() && queue.size() < std::size_t(FLOOD_SQUARES); ++next)
	{
		const std::int32_t square = queue[next];
		for(std::int32_t step : {-256, -1, 1, 256})
			if(!seen[square + step])
			{
				seen[square + step] = 1;
				queue.push_back(square + step);
			}
	}
	benchmark::DoNotOptimize(queue.data());
	return (threadMilliseconds() - start) / 1e3;
}

void paint(std::uint16_t x0, std::uint16_t y0, std::uint16_t x1, std::uint16_t y1, std::uint8_t speed)
{
	for(std::uint32_t x = x0; x <= x1; ++x)
		for(std::uint32_t y = y0; y <= y1; ++y)
			g_automap.setTile(std::uint16_t(x), std::uint16_t(y), 7, 0, speed);
}

void searchBenchmark(benchmark::State& state, const Position& start, const Position& goal)
{
	double searchSeconds = 0, referenceSeconds = 0;
	for(auto _ : state)
	{
		const double begin = threadMilliseconds();
		auto found = g_map.findPathKvt(start, goal);
		searchSeconds += (threadMilliseconds() - begin) / 1e3;
		benchmark::DoNotOptimize(found);
		referenceSeconds += floodSeconds();
	}
	state.counters["microseconds"] = searchSeconds * 1e6 / double(state.iterations());
	state.counters["search_ratio"] = searchSeconds / referenceSeconds;
}

void BM_PathWorstCase(benchmark::State& state)
{
	BenchFolder folder;
	paint(1039, 999, 1041, 1001, 0);
	paint(1040, 1000, 1040, 1000, 100);
	searchBenchmark(state, Position(1000, 1000, 7), Position(1040, 1000, 7));
}
BENCHMARK(BM_PathWorstCase)->Unit(benchmark::kMicrosecond);

void BM_PathTypical(benchmark::State& state)
{
	BenchFolder folder;
	paint(990, 990, 1030, 1030, 100);
	searchBenchmark(state, Position(1000, 1000, 7), Position(1020, 1020, 7));
}
BENCHMARK(BM_PathTypical)->Unit(benchmark::kMicrosecond);

void BM_AutomapSaveAll(benchmark::State& state)
{
	BenchFolder folder;
	double saveSeconds = 0, referenceSeconds = 0;
	std::uint8_t color = 1;
	for(auto _ : state)
	{
		// Another colour each time: areas that did not change since they were read are not written.
		color ^= 3;
		for(std::uint32_t i = 0; i < Automap::MAX_AREAS; ++i)
			g_automap.setTile(std::uint16_t((i % 256) << 8), std::uint16_t((i / 256) << 8), 7, color, 100);
		auto begin = Clock::now();
		g_automap.clear();
		PlayerFileWrites::writeAll();
		saveSeconds += std::chrono::duration<double>(Clock::now() - begin).count();

		std::vector<std::uint8_t> colors(AUTOMAP_AREA_SQUARES, color), speeds(AUTOMAP_AREA_SQUARES, 100);
		const std::vector<std::uint8_t> bytes = makeAutomapAreaFile(colors.data(), speeds.data(), {});
		begin = Clock::now();
		for(std::uint32_t i = 0; i < Automap::MAX_AREAS; ++i)
		{
			const std::string path = folder.path + "plain" + std::to_string(i) + ".map";
			int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
			if(file < 0 || write(file, bytes.data(), bytes.size()) != ssize_t(bytes.size()) || fsync(file) != 0)
				std::abort();
			close(file);
		}
		referenceSeconds += std::chrono::duration<double>(Clock::now() - begin).count();
	}
	state.counters["save_ratio"] = saveSeconds / referenceSeconds;
}
BENCHMARK(BM_AutomapSaveAll)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AutomapFullCache(benchmark::State& state)
{
	const std::uint32_t steps = 64;
	BenchFolder folder;
	for(std::uint32_t i = 0; i < Automap::MAX_AREAS; ++i)
		g_automap.setTile(std::uint16_t((i % 256) << 8), std::uint16_t((i / 256) << 8), 7, 1, 100);
	std::vector<std::uint8_t> colors(AUTOMAP_AREA_SQUARES, 1), speeds(AUTOMAP_AREA_SQUARES, 100);
	const std::vector<std::uint8_t> bytes = makeAutomapAreaFile(colors.data(), speeds.data(), {});
	const std::string_view file(reinterpret_cast<const char*>(bytes.data()), bytes.size());
	double worstSeconds = 0, saveSeconds = 0;
	std::uint32_t brought = 0;
	for(auto _ : state)
	{
		for(std::uint32_t step = 0; step < steps; ++step, ++brought)
		{
			const auto begin = Clock::now();
			g_automap.setTile(std::uint16_t((brought % 256) << 8), std::uint16_t((brought / 256 + 8) << 8), 7, 1, 100);
			worstSeconds = std::max(worstSeconds, std::chrono::duration<double>(Clock::now() - begin).count());
		}
		const auto begin = Clock::now();
		if(replaceFile(folder.path + "reference.map", file) != FileWrite::WRITTEN)
			std::abort();
		saveSeconds += std::chrono::duration<double>(Clock::now() - begin).count();
	}
	state.counters["worst_step_ms"] = worstSeconds * 1e3;
	state.counters["step_ratio"] = worstSeconds / (saveSeconds / double(state.iterations()));
}
BENCHMARK(BM_AutomapFullCache)->Unit(benchmark::kMillisecond)->Iterations(3);
}
