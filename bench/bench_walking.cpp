#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Game.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

// BM_AutoWalkRepetitionCheck: one autowalk request with 1,500 recorded destinations, so that the
// check for a repeating pattern runs over the whole history (no local player, so nothing is
// planned after it). Its reference counts the same ten-destination pattern in a plain vector of
// 1,500 positions; check_ratio is the request's time over the reference's, both measured here.

namespace
{
const std::uint16_t HISTORY = 1500;

Position destination(std::uint32_t index)
{
	return Position(std::uint16_t(1000 + index % 1000), std::uint16_t(1000 + index / 1000), 7);
}

std::size_t countPattern(const std::vector<Position>& history)
{
	const auto last = history.end() - 10;
	std::size_t repeats = 0;
	for(auto start = history.begin(); start != last; ++start)
		if(std::equal(last, history.end(), start))
			++repeats;
	return repeats;
}
} // namespace

static void BM_AutoWalkRepetitionCheck(benchmark::State& state)
{
	using Clock = std::chrono::steady_clock;
	g_game = Game();
	g_tickStamp = 1000;
	std::uint32_t next = 0;
	auto request = [&] {
		g_engine.setWalkRequestTime(g_tickStamp);
		g_game.autoWalk(destination(next++));
	};
	while(g_game.getWayPoints().size() < HISTORY)
		request();
	std::vector<Position> history(g_game.getWayPoints());
	double checkSeconds = 0, referenceSeconds = 0;
	std::size_t found = 0;
	for(auto _ : state)
	{
		const auto begin = Clock::now();
		request();
		checkSeconds += std::chrono::duration<double>(Clock::now() - begin).count();
		state.PauseTiming();
		history.push_back(destination(next));
		history.erase(history.begin());
		const auto referenceBegin = Clock::now();
		found += countPattern(history);
		referenceSeconds += std::chrono::duration<double>(Clock::now() - referenceBegin).count();
		state.ResumeTiming();
	}
	benchmark::DoNotOptimize(found);
	state.counters["check_ratio"] = checkSeconds / referenceSeconds;
	state.counters["check_us"] = checkSeconds * 1e6 / double(state.iterations());
	g_game = Game();
}
BENCHMARK(BM_AutoWalkRepetitionCheck)->Unit(benchmark::kMicrosecond);
