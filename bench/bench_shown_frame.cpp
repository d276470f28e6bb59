#include "BenchScreen.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "support/GameInput.h"
#include "ui/panels/SidebarWindows.h"
#include "ui/panels/VipList.h"
#include "world/Creature.h"
#include "world/Map.h"
#include "world/Tile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A frame costs what it shows, not what the client knows: whole frames as the main loop draws them, by
// the software back end at 1280 x 720, in the game with the battle and VIP windows open.
// - BM_FrameKnownCreatures: that many creatures known to the map, 40 of them in view, and a quiet
//   frame (the median of 9); known_ratio is that frame over the same frame with only the 40 known, in
//   the same run.
// - BM_FrameAfterVipMessage: that many VIP entries, each in all 255 groups, and the frame after a
//   VIP message (an entry added; the median of 9); vip_ratio is that frame over the same with 60
//   entries, in the same run.
namespace
{
const Position CENTRE(100, 100, 7);
const std::int32_t IN_VIEW = 40;
const std::uint32_t FIRST_CREATURE = 0x40000001;
const std::int32_t GROUPS = 255;
const std::uint32_t FIRST_VIP = 0x20000001;
// The protocol version whose VIP entries come in groups.
const std::uint32_t GROUPED_VERSION = 1110;
const std::int32_t QUIET_FRAMES = 9;

double millisecondsOf(const std::function<void()>& work)
{
	const auto start = std::chrono::steady_clock::now();
	work();
	return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double frameMilliseconds()
{
	return millisecondsOf([] {
		g_tickStamp += 16;
		g_engine.renderFrame();
	});
}

double medianFrame()
{
	std::vector<double> frames;
	for(std::int32_t frame = 0; frame < QUIET_FRAMES; ++frame)
		frames.push_back(frameMilliseconds());
	std::nth_element(frames.begin(), frames.begin() + QUIET_FRAMES / 2, frames.end());
	return frames[QUIET_FRAMES / 2];
}

// In the game on a meadow of the 15 x 11 squares in view, the player in its middle.
void enterMeadow(std::uint32_t version)
{
	resetAfterGameInput();
	g_clientVersion = version;
	g_game.setupFeatures(version, version);
	g_tickStamp = 1000000;
	g_engine.setReopenWindows({PANEL_WINDOW_BATTLE_LIST, PANEL_WINDOW_VIP_LIST});
	g_engine.enterGame();
	g_map.setCenterPosition(CENTRE);
	g_map.markFloorsDirty();
	for(std::uint16_t y = CENTRE.y - 5; y <= CENTRE.y + 5; ++y)
		for(std::uint16_t x = CENTRE.x - 7; x <= CENTRE.x + 7; ++x)
			g_map.resetOrCreateTile(Position(x, y, CENTRE.z), 0);
	auto* player = new Creature();
	player->setId(1);
	player->setName("Player");
	player->setIsLocalPlayer(true);
	g_map.addCreature(1, player);
	g_map.getTile(CENTRE)->addThing(player, false, false);
	g_map.setLocalPlayer(player);
}

void leave()
{
	resetAfterGameInput();
	g_clientVersion = 772;
	g_game.setupFeatures(772, 772);
}

// Known creatures, the first IN_VIEW of them standing in view, the others beyond it.
void addCreatures(std::int32_t count)
{
	for(std::int32_t number = 0; number < count; ++number)
	{
		auto* creature = new Creature();
		creature->setId(FIRST_CREATURE + std::uint32_t(number));
		creature->setName("Creature " + std::to_string(number));
		creature->setHealthPercent(std::uint8_t(1 + number % 100));
		g_map.addCreature(creature->getId(), creature);
		if(number < IN_VIEW)
			g_map.getTile(Position(std::uint16_t(CENTRE.x - 7 + number % 15), std::uint16_t(CENTRE.y - 4 + number / 15), CENTRE.z))
				->addThing(creature, false, false);
		else
			creature->setPosition(Position(std::uint16_t(1000 + number % 1000), std::uint16_t(1000 + number / 1000), CENTRE.z));
	}
}

double quietFrameWithCreatures(std::int32_t count)
{
	enterMeadow(772);
	addCreatures(count);
	frameMilliseconds();
	const double frame = medianFrame();
	leave();
	return frame;
}

// The frame frameWith gives for the benchmark's argument (frame_ms), and ratio: that frame over the
// one it gives for reference, in the same run.
void measureAgainst(benchmark::State& state, double (*frameWith)(std::int32_t), std::int32_t reference,
	const char* ratio)
{
	BenchScreen screen(state, RENDERER_SOFTWARE, 1280, 720);
	if(!screen.isReady())
		return;
	prepareGameInputs();
	for(auto _ : state)
	{
		const double referenceFrame = frameWith(reference);
		const double frame = frameWith(std::int32_t(state.range(0)));
		state.counters["frame_ms"] = frame;
		state.counters[ratio] = frame / referenceFrame;
	}
}

void BM_FrameKnownCreatures(benchmark::State& state)
{
	measureAgainst(state, quietFrameWithCreatures, IN_VIEW, "known_ratio");
}
BENCHMARK(BM_FrameKnownCreatures)->Arg(240000)->Unit(benchmark::kMillisecond)->Iterations(1);

double frameAfterVipMessage(std::int32_t count)
{
	enterMeadow(GROUPED_VERSION);
	std::vector<VipGroups> groups;
	std::vector<std::uint8_t> all;
	for(std::int32_t id = 1; id <= GROUPS; ++id)
	{
		groups.push_back({"Group " + std::to_string(id), std::uint8_t(id), true});
		all.push_back(std::uint8_t(id));
	}
	setVipGroups(groups, 0);
	for(std::int32_t number = 0; number < count; ++number)
		setVipEntry(FIRST_VIP + std::uint32_t(number), "Friend " + std::to_string(number), "", 0, false,
			std::uint8_t(number % 2), all);
	frameMilliseconds();
	medianFrame();
	std::vector<double> frames;
	for(std::int32_t message = 0; message < QUIET_FRAMES; ++message)
	{
		setVipEntry(FIRST_VIP + std::uint32_t(count + message), "Newcomer " + std::to_string(message), "", 0, false, 1,
			all);
		frames.push_back(frameMilliseconds());
	}
	std::nth_element(frames.begin(), frames.begin() + QUIET_FRAMES / 2, frames.end());
	leave();
	return frames[QUIET_FRAMES / 2];
}

void BM_FrameAfterVipMessage(benchmark::State& state)
{
	measureAgainst(state, frameAfterVipMessage, 60, "vip_ratio");
}
BENCHMARK(BM_FrameAfterVipMessage)->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(1);
}
