#include "BenchClocks.h"
#include "BenchFloods.h"
#include "BenchOutfits.h"
#include "BenchScreen.h"
#include "BenchWorldTexts.h"
#include "engine/Engine.h"
#include "render/Surface.h"
#include "support/GameInput.h"
#include "support/SteppedMaking.h"
#include "tools/make_assets/DemoIds.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// What frames draw while their making waits for the frames after, and what they cost.
//
// BM_FramesAfterRecolouring: the crowd of tests/servers/message_floods.py (eight creatures on every
// square of every floor in view, their names over the player's floor), built through the receive
// path at 772 and drawn until what it shows is made; then, before the next frame, a packet of speech
// from every creature (as many new bubbles as the client keeps), the packet that gives the creatures
// in view colourings of their own, and one of things never drawn before on the player's floor: every
// kind of item of the demo set but the crowd's own, every magic effect and every missile in each of
// eight directions. Thousands of new texts and new colourings at once, and the plain sprites that
// land with them. The frames after are drawn as the main loop draws them, at 1280 x 720 (software on
// SDL's dummy driver with the one drawing thread; OpenGL legacy, OpenGL core and Vulkan in an X
// window, under Xvfb on Mesa's CPU rasterizers, with LP_NUM_THREADS=0 for Mesa to draw on the
// calling thread; Direct3D 9 and 11 through the project's own layer in the same window). It prints a line per frame: the processor time of the whole program (lavapipe
// runs Vulkan's command buffers on a thread of its own), the texts the back end keeps, the sprite
// draws that showed nothing while their sprites waited, and the draws of the creatures on top of
// their squares and of those underneath that showed their previous look or their base while their
// colouring waited; and counts:
//   packets_ms        the three packets;
//   next_ms           the frame after them;
//   worst_after_ms    the slowest of the eight frames after that one;
//   texts_kept_from   the frame (0 the next) from which every text is kept, -1 if none of the
//                     frames drawn keeps them all;
//   kept_texts        the texts kept then;
//   left_out_next     sprite draws of the next frame that showed nothing;
//   left_out_most     sprite draws that showed nothing in the frame that had most of them;
//   stand_ins_next    sprite draws of the next frame that showed a stand-in;
//   top_waiting_next  draws of the creatures on top in the next frame that showed a stand-in, and
//   top_previous_next how many of them showed the previous look;
//   top_coloured_from the frame from which every creature on top shows its own colouring, -1 if
//                     none of the frames;
//   whole_from        the frame from which no sprite draw shows nothing, -1 if none of the frames;
//   coloured_from     the frame from which every draw shows its own sprite, every colouring made,
//                     -1 if none of the frames.
// QUELLMARK_MESSAGE_FLOODS names the folder of message_floods.py's packets (bench/message_cost.sh
// writes one; message_floods.py <folder> --versions 772 by hand).
//
// BM_DistinctOutfitsFrame: N outfits of their own in view, each a base and a mask sprite of a sprite
// file of the benchmark's, in a colouring of its own, drawn through a back end of the engine like
// BM_SpriteMaking. Once a frame of the view makes nothing (after warm_frames frames), quiet_ms is
// the next, the reference; then N other outfits take their place, every base and colouring new:
// next_ms is the frame that first draws them (per_quiet over the quiet frame; on the software back
// end, whose time is the player's, next_per_50ms over the 50 ms any frame may take), worst_ms the
// slowest of the 30 after it (worst_per_quiet), left_out_next and stand_ins_next the sprite draws of
// the next frame that showed nothing and that showed their base, whole_after the frames until none
// shows nothing and coloured_after until every colouring is made (0 if not within them). Processor
// time of the whole program.

namespace
{
const std::int32_t WIDTH = 1280;
const std::int32_t HEIGHT = 720;
const std::size_t SETTLING_FRAMES = 30;
const std::int32_t FRAMES_AFTER = 8;
const std::int32_t MOST_FRAMES = 120;
const double MOST_MILLISECONDS = 90000.0;
const double BOUND_MS = 50.0;
// More than caching a view of 6,000 outfits takes at a frame's making allowance.
const std::int32_t MOST_WARM_FRAMES = 60;

// The client version of the crowd, and where its player stands.
const std::uint32_t VERSION = 772;
const std::uint16_t CENTRE_X = 100;
const std::uint16_t CENTRE_Y = 100;
const std::uint8_t CENTRE_Z = 7;

// Items, magic effects and missiles that land with the recolouring on the player's floor, as one
// received packet of the game protocol at 772 (the version's index in GAME_INPUT_VERSIONS first).
std::vector<std::uint8_t> thingsPacket()
{
	std::vector<std::uint8_t> packet;
	packet.push_back(std::uint8_t(std::find(GAME_INPUT_VERSIONS, GAME_INPUT_VERSIONS + GAME_INPUT_VERSION_COUNT, VERSION) -
		GAME_INPUT_VERSIONS));
	auto u8 = [&packet](std::uint32_t value) { packet.push_back(std::uint8_t(value)); };
	auto u16 = [&u8](std::uint32_t value) {
		u8(value);
		u8(value >> 8);
	};
	auto position = [&](std::int32_t dx, std::int32_t dy) {
		u16(std::uint32_t(CENTRE_X + dx));
		u16(std::uint32_t(CENTRE_Y + dy));
		u8(CENTRE_Z);
	};
	std::int32_t square = 0;
	for(std::uint16_t item = DemoIds::GOLD_COIN; item <= DemoIds::ARROWS; ++item)
	{
		if(item == DemoIds::TORCH)
			continue;
		u8(0x6A);
		position(square % 9 - 4, square / 9 - 3);
		++square;
		u16(item);
		// A count, or a fluid.
		if(item == DemoIds::GOLD_COIN || item == DemoIds::ARROWS || item == DemoIds::FLASK || item == DemoIds::SPLASH)
			u8(item == DemoIds::GOLD_COIN || item == DemoIds::ARROWS ? 7 : 2);
	}
	for(std::uint8_t effect = 1; effect <= DemoIds::LAST_EFFECT; ++effect)
	{
		u8(0x83);
		position(2 * effect - 4, 2);
		u8(effect);
	}
	for(std::uint8_t missile = 1; missile <= DemoIds::LAST_MISSILE; ++missile)
		for(std::int32_t dx = -1; dx <= 1; ++dx)
			for(std::int32_t dy = -1; dy <= 1; ++dy)
			{
				if(dx == 0 && dy == 0)
					continue;
				const std::int32_t fromX = missile == 1 ? -4 : 4;
				u8(0x85);
				position(fromX, 0);
				position(fromX + 3 * dx, 3 * dy);
				u8(missile);
			}
	return packet;
}

const FloodRow* findRow(const std::vector<FloodRow>& rows, const std::string& world, const std::string& message)
{
	for(const FloodRow& row : rows)
		if(row.version == VERSION && row.world == world && row.message == message)
			return &row;
	return nullptr;
}

// The sprite slots of the back end under measure, which count what its frames show while their
// sprites wait, and its name as the benchmark's label; null, the benchmark skipped, where it keeps
// no sprites.
const SpriteSlots* measuredSlots(benchmark::State& state, Surface& surface)
{
	const SpriteSlots* const slots = spriteSlotsOf(surface);
	if(!slots)
		state.SkipWithError("the back end keeps no sprites");
	else
		state.SetLabel(surface.getEngineName());
	return slots;
}

struct FrameAfter
{
	double ms;
	std::size_t keptTexts;
	std::int32_t leftOut;
	std::int32_t standIns;
	SpriteSlots::StandIns onTop;
	SpriteSlots::StandIns underneath;
};

void runFramesAfterRecolouring(benchmark::State& state, std::uint8_t rendererId)
{
	const char* folder = std::getenv("QUELLMARK_MESSAGE_FLOODS");
	const std::vector<FloodRow> rows = readFloodRows(folder ? folder : "", "");
	const FloodRow* outfits = findRow(rows, "crowd", "creature outfit");
	const FloodRow* talk = findRow(rows, "crowd", "talk");
	if(!outfits || !talk)
	{
		state.SkipWithError("no crowd at 772: QUELLMARK_MESSAGE_FLOODS names no folder of message_floods.py");
		return;
	}
	prepareGameInputs();
	BenchScreen screen(state, rendererId, WIDTH, HEIGHT, BenchAssets::demo(772), 1);
	if(!screen.isReady())
		return;
	Surface& surface = *g_engine.getSurface();
	const SpriteSlots* const slots = measuredSlots(state, surface);
	if(!slots)
		return;
	const std::vector<std::uint8_t> things = thingsPacket();
	std::vector<FrameAfter> frames;
	double packets = 0;
	for(auto _ : state)
	{
		buildFloodWorld(std::string(folder) + "/" + outfits->worldFile, SETTLING_FRAMES);
		const double start = processorMilliseconds();
		for(const FloodRow* row : {talk, outfits})
		{
			const std::vector<std::uint8_t> packet = readFloodFile(std::string(folder) + "/" + row->file);
			parseGameInput(packet.data(), packet.size());
		}
		parseGameInput(things.data(), things.size());
		packets = processorMilliseconds() - start;
		double spent = 0;
		while(std::int32_t(frames.size()) < MOST_FRAMES && spent < MOST_MILLISECONDS)
		{
			const double frameStart = processorMilliseconds();
			mainLoopFrame();
			const double ms = processorMilliseconds() - frameStart;
			frames.push_back({ms, keptTexts(surface).texts, slots->leftOutInFrame(), slots->standInsInFrame(),
				slots->standInsInFrame(false), slots->standInsInFrame(true)});
			spent += frames.back().ms;
		}
		resetAfterGameInput();
	}
	std::printf("\n%-10s %6s %10s %12s %9s %12s %9s %14s %11s\n", "back end", "frame", "ms", "kept_texts", "left_out",
		"top_previous", "top_base", "under_previous", "under_base");
	for(std::size_t n = 0; n < frames.size(); ++n)
		std::printf("%-10s %6zu %10.1f %12zu %9d %12d %9d %14d %11d\n", surface.getEngineName(), n, frames[n].ms,
			frames[n].keptTexts, frames[n].leftOut, frames[n].onTop.previousLooks, frames[n].onTop.bases,
			frames[n].underneath.previousLooks, frames[n].underneath.bases);
	// The frame from which a count stays what the last frame has; the last frames must agree, or the
	// count never settled.
	auto settledFrom = [&frames](auto count) {
		std::size_t from = frames.size();
		while(from > 0 && count(frames[from - 1]) == count(frames.back()))
			--from;
		return from + 10 <= frames.size() ? double(from) : -1.0;
	};
	double worst = 0;
	for(std::size_t n = 1; n <= std::size_t(FRAMES_AFTER) && n < frames.size(); ++n)
		worst = std::max(worst, frames[n].ms);
	const double wholeFrom = settledFrom([](const FrameAfter& frame) { return frame.leftOut; });
	const double colouredFrom = settledFrom([](const FrameAfter& frame) { return frame.leftOut + frame.standIns; });
	auto topWaiting = [](const FrameAfter& frame) { return frame.onTop.previousLooks + frame.onTop.bases; };
	std::int32_t leftOutMost = 0;
	for(const FrameAfter& frame : frames)
		leftOutMost = std::max(leftOutMost, frame.leftOut);
	state.counters["packets_ms"] = packets;
	state.counters["next_ms"] = frames.empty() ? 0 : frames[0].ms;
	state.counters["worst_after_ms"] = worst;
	state.counters["texts_kept_from"] = settledFrom([](const FrameAfter& frame) { return frame.keptTexts; });
	state.counters["kept_texts"] = frames.empty() ? 0 : double(frames.back().keptTexts);
	state.counters["left_out_next"] = frames.empty() ? 0 : frames[0].leftOut;
	state.counters["left_out_most"] = leftOutMost;
	state.counters["stand_ins_next"] = frames.empty() ? 0 : frames[0].standIns;
	state.counters["top_waiting_next"] = frames.empty() ? 0 : topWaiting(frames[0]);
	state.counters["top_previous_next"] = frames.empty() ? 0 : frames[0].onTop.previousLooks;
	state.counters["top_coloured_from"] = frames.empty() || topWaiting(frames.back()) != 0 ? -1 : settledFrom(topWaiting);
	state.counters["whole_from"] = frames.empty() || frames.back().leftOut != 0 ? -1 : wholeFrom;
	state.counters["coloured_from"] =
		frames.empty() || frames.back().leftOut + frames.back().standIns != 0 ? -1 : colouredFrom;
}

void BM_FramesAfterRecolouring(benchmark::State& state)
{
	runFramesAfterRecolouring(state, std::uint8_t(state.range(0)));
}
BENCHMARK(BM_FramesAfterRecolouring)
	->ArgName("renderer")
	->Arg(RENDERER_SOFTWARE)
	->Arg(RENDERER_OPENGL_LEGACY)
	->Arg(RENDERER_OPENGL_CORE)
	->Arg(RENDERER_DIRECT3D9)
	->Arg(RENDERER_DIRECT3D11)
	->Arg(RENDERER_VULKAN)
	->Iterations(1)
	->Unit(benchmark::kMillisecond);

// Arguments: the renderer id, the number of outfits in view.
void BM_DistinctOutfitsFrame(benchmark::State& state)
{
	const std::uint8_t rendererId = std::uint8_t(state.range(0));
	const std::int32_t outfits = std::int32_t(state.range(1));
	// Two views of outfits of their own: the one cached first, then the one that takes its place.
	BenchScreen screen(state, rendererId, WIDTH, HEIGHT, BenchAssets::pictures(outfitSprites(2 * outfits)), 1, 0);
	if(!screen.isReady())
		return;
	Surface& surface = *g_engine.getSurface();
	const SpriteSlots* const slots = measuredSlots(state, surface);
	if(!slots)
		return;
	// A frame of the view from outfit first on, and what it showed while its sprites wait.
	struct Frame
	{
		double ms;
		std::int32_t leftOut;
		std::int32_t standIns;
		// Whether it made any sprite: the cache, which holds both views, grew.
		bool made;
	};
	auto frame = [&](std::int32_t first) {
		const std::int32_t cached = slots->size();
		const double start = processorMilliseconds();
		surface.beginFrame();
		surface.fillRect(0, 0, WIDTH, HEIGHT, 0, 0, 0, 255);
		surface.beginGameView();
		for(std::int32_t n = 0; n < outfits; ++n)
		{
			const std::uint32_t outfit = std::uint32_t(first + n);
			surface.drawColoredSprite(2 * outfit + 1, 2 * outfit + 2, n * 37 % 512 - 32, n * 53 % 384 - 32,
				outfit % 133 | (outfit / 133 % 133) << 8 | 7u << 16);
		}
		const std::int32_t leftOut = slots->leftOutInFrame();
		const std::int32_t standIns = slots->standInsInFrame();
		surface.beginScreen();
		surface.drawGameView(0, 0, 480, 352, 160, 8, 960, 704);
		surface.endFrame();
		return Frame{processorMilliseconds() - start, leftOut, standIns, slots->size() != cached};
	};
	Frame quiet = {}, next = {};
	double worst = 0;
	std::int32_t warmFrames = 0, wholeAfter = 0, colouredAfter = 0;
	for(auto _ : state)
	{
		// Until a frame makes nothing: the quiet frame is all drawing.
		for(warmFrames = 0; warmFrames < MOST_WARM_FRAMES && frame(0).made; ++warmFrames)
			;
		quiet = frame(0);
		next = frame(outfits);
		wholeAfter = next.leftOut == 0 ? 1 : 0;
		colouredAfter = next.leftOut == 0 && next.standIns == 0 ? 1 : 0;
		for(std::int32_t after = 0; after < 30; ++after)
		{
			const Frame later = frame(outfits);
			worst = std::max(worst, later.ms);
			if(wholeAfter == 0 && later.leftOut == 0)
				wholeAfter = after + 2;
			if(colouredAfter == 0 && later.leftOut == 0 && later.standIns == 0)
				colouredAfter = after + 2;
		}
	}
	state.counters["warm_frames"] = warmFrames;
	state.counters["quiet_ms"] = quiet.ms;
	state.counters["next_ms"] = next.ms;
	state.counters["per_quiet"] = next.ms / quiet.ms;
	state.counters["worst_ms"] = worst;
	state.counters["worst_per_quiet"] = worst / quiet.ms;
	if(rendererId == RENDERER_SOFTWARE)
		state.counters["next_per_50ms"] = next.ms / BOUND_MS;
	state.counters["left_out_next"] = next.leftOut;
	state.counters["stand_ins_next"] = next.standIns;
	state.counters["whole_after"] = wholeAfter;
	state.counters["coloured_after"] = colouredAfter;
}
BENCHMARK(BM_DistinctOutfitsFrame)
	->ArgNames({"renderer", "outfits"})
	->ArgsProduct({{RENDERER_SOFTWARE, RENDERER_OPENGL_LEGACY, RENDERER_OPENGL_CORE, RENDERER_VULKAN}, {1000, 3000, 6000}})
	->Iterations(1)
	->Unit(benchmark::kMillisecond);
}
