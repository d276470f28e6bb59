#include "BenchScreen.h"
#include "BenchWorldTexts.h"
#include "InChild.h"
#include "ResidentBytes.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/SurfaceFactories.h"
#include "render/BatchedSurface.h"
#include "render/Surface.h"
#include "support/HeapBytes.h"
#include "support/SteppedMaking.h"
#include "tools/make_assets/DemoIds.h"
#include "ui/dialogs/MainMenu.h"
#include "world/ThingTypeDatabase.h"

#include <benchmark/benchmark.h>
#include <functional>

// What each back end holds in memory at the start screen, as the client shows it before any text is
// kept, and once the texts over the map of a flooding server (BenchWorldTexts: a thousand speech
// bubbles and a thousand floating texts) are kept. Each back end starts in a process of its own, a
// copy of the benchmark program, so that every one starts from the same memory and holds all that
// it loads; run alone (--benchmark_filter=BackEndMemory), the copies hold nothing of SDL or the
// graphics drivers that an earlier benchmark loaded. The GPU back ends draw into an X window (Xvfb,
// on Mesa's CPU rasterizers, the Direct3D ones on the project's Direct3D layer, which the build puts
// beside the benchmark program). Counters, in megabytes: start_mb, the process's resident memory at the start screen;
// start_added_mb and start_heap_mb, what starting the back end (with the demo asset set) and
// drawing the start screen added to the resident memory and to the heap; start_text_pages_mb, what
// the back end keeps for texts then (the GPU back ends' text pages, the software back end's text
// images); texts_mb, texts_added_mb, texts_heap_mb and texts_text_pages_mb the same once the texts
// are kept; peak_mb, the most the process held. The case opengl_then_software starts OpenGL legacy,
// keeps the texts, then switches to the software back end as the options do and draws the start
// screen: switched_mb and switched_own_mb are the resident memory then and what of it is the
// process's own (not the pages of the program, its libraries and drivers), against a process started
// on the software back end in the same run (switched_per_software, switched_own_per_software).
// BM_MemoryAfterStorm starts each back end in the same way and, from the start screen, draws a
// recolouring storm (frames of outfits in colourings never drawn, more than the sprite atlas holds,
// all made in their frame, then frames with nothing new): storm_mb, the resident memory after it,
// storm_added_mb and storm_heap_mb, what the storm left in the resident memory and the heap since the
// start screen, and storm_held_mb, what the back end keeps then for writes into its textures that
// wait for a later draw.
namespace
{
// The frames of the start screen drawn before it is measured.
const int START_FRAMES = 5;
// The frames of the texts: every text is made in the first, on a making clock that stands still,
// since this measures what keeping them all takes, not how many frames a back end needs to make
// them (the Direct3D layer, drawing on the processor, would need hundreds).
const int TEXT_FRAMES = 5;
// The storm's frames, each of outfits in as many colourings never drawn (as after a packet of outfit
// messages in a crowd), all made in their frame; then frames with nothing new, after which what the
// storm made room for should be given back: enough for each of Vulkan's frames in flight to give
// back its texel staging and, once it has run again, release it.
const int STORM_FRAMES = 10;
const std::uint32_t STORM_COLOURINGS = 4700;
const int AFTER_STORM_FRAMES = 8;

struct Memory
{
	double resident = 0;
	double heap = 0;
	double textPages = 0;
};

struct Figures
{
	bool started = false;
	Memory before;
	Memory start;
	// Once the texts are kept, or after the storm.
	Memory after;
	double held = 0;
	// After the switch to another back end, where the case makes one, and at the start screen.
	double switched = 0;
	double switchedOwn = 0;
	double startOwn = 0;
	double peak = 0;
};

Memory memoryNow()
{
	Memory memory;
	memory.resident = residentBytes();
	memory.heap = heapBytes();
	if(const auto& surface = g_engine.getSurface())
		memory.textPages = keptTexts(*surface).bytes;
	return memory;
}

// The storm's frames and those after it, drawn with the demo set's citizen.
void drawColouringStorm(Surface& surface)
{
	const ThingType* citizen = g_thingTypes.getThingType(THING_CATEGORY_OUTFIT, DemoIds::OUTFIT_CITIZEN);
	if(!citizen)
		return;
	std::uint32_t first = 0;
	for(int frame = 0; frame < STORM_FRAMES + AFTER_STORM_FRAMES; ++frame)
	{
		if(frame < STORM_FRAMES)
			first = std::uint32_t(frame) * STORM_COLOURINGS;
		surface.beginFrame();
		for(std::uint32_t n = first; n < first + STORM_COLOURINGS; ++n)
			g_engine.drawOutfitScaled(citizen, std::int32_t(n * 37 % (WORLD_TEXTS_WIDTH - 32)),
				std::int32_t(n * 53 % (WORLD_TEXTS_HEIGHT - 32)), 32, 2, 0, 0, 0,
				n % 133 | (n / 133 % 133) << 8 | (n / 17689 + 1) << 16);
		surface.endFrame();
	}
}

// What a case draws once the start screen is measured.
enum class Load
{
	TEXTS,
	STORM,
};

// In the child: the back end started, the start screen, then the texts or the storm, each measured,
// and then the back end the case switches to, if any.
void measure(benchmark::State& state, std::uint8_t rendererId, Load load, std::uint8_t switchTo,
	const std::function<void(const Figures&)>& report)
{
	Figures figures;
	figures.before = memoryNow();
	g_tickStamp = 1000000;
	BenchScreen screen(state, rendererId, WORLD_TEXTS_WIDTH, WORLD_TEXTS_HEIGHT, BenchAssets::demo());
	if(screen.isReady())
	{
		openMainMenu();
		for(int frame = 0; frame < START_FRAMES; ++frame)
			g_engine.renderFrame();
		figures.start = memoryNow();
		figures.startOwn = ownResidentBytes();
		makeAllEachFrame(*g_engine.getSurface());
		if(load == Load::STORM)
			drawColouringStorm(*g_engine.getSurface());
		else
		{
			const BenchWorldTexts texts(BenchWorldTexts::BUBBLES | BenchWorldTexts::NUMBERS, 1);
			for(int frame = 0; frame < TEXT_FRAMES; ++frame)
				drawWorldTextsFrame(*g_engine.getSurface(), texts);
		}
		figures.after = memoryNow();
		if(const auto* batched = dynamic_cast<const BatchedSurface*>(g_engine.getSurface().get()))
			figures.held = double(batched->heldTexelBytes());
		if(switchTo != RENDERER_ID_COUNT)
		{
			g_engine.setRendererId(switchTo);
			figures.started = g_engine.createSurface();
			for(int frame = 0; frame < START_FRAMES && figures.started; ++frame)
				g_engine.renderFrame();
			figures.switched = residentBytes();
			figures.switchedOwn = ownResidentBytes();
		}
		else
			figures.started = true;
		figures.peak = peakResidentBytes();
	}
	report(figures);
}

Figures backEndFigures(benchmark::State& state, std::uint8_t rendererId, Load load = Load::TEXTS,
	std::uint8_t switchTo = RENDERER_ID_COUNT)
{
	return measuredInChild<Figures>(
		[&](const auto& report) { measure(state, rendererId, load, switchTo, report); });
}

// False, with the reason, when the back end did not start in its process.
bool started(benchmark::State& state, const Figures& figures)
{
	if(!figures.started)
		state.SkipWithError("the back end did not start in its process (its reasons are on standard error)");
	return figures.started;
}

double megabytes(double bytes)
{
	return bytes / 1e6;
}

void BM_BackEndMemory(benchmark::State& state, std::uint8_t rendererId, std::uint8_t switchTo)
{
	Figures figures;
	Figures software;
	for(auto _ : state)
	{
		figures = backEndFigures(state, rendererId, Load::TEXTS, switchTo);
		if(switchTo == RENDERER_SOFTWARE)
			software = backEndFigures(state, RENDERER_SOFTWARE);
	}
	if(!started(state, figures))
		return;
	state.counters["start_mb"] = megabytes(figures.start.resident);
	state.counters["start_added_mb"] = megabytes(figures.start.resident - figures.before.resident);
	state.counters["start_heap_mb"] = megabytes(figures.start.heap - figures.before.heap);
	state.counters["start_text_pages_mb"] = megabytes(figures.start.textPages);
	state.counters["texts_mb"] = megabytes(figures.after.resident);
	state.counters["texts_added_mb"] = megabytes(figures.after.resident - figures.before.resident);
	state.counters["texts_heap_mb"] = megabytes(figures.after.heap - figures.before.heap);
	state.counters["texts_text_pages_mb"] = megabytes(figures.after.textPages);
	state.counters["peak_mb"] = megabytes(figures.peak);
	if(switchTo == RENDERER_ID_COUNT)
		return;
	state.counters["switched_mb"] = megabytes(figures.switched);
	state.counters["switched_own_mb"] = megabytes(figures.switchedOwn);
	if(software.started)
	{
		state.counters["switched_per_software"] = figures.switched / software.start.resident;
		state.counters["switched_own_per_software"] = figures.switchedOwn / software.startOwn;
	}
}

void BM_MemoryAfterStorm(benchmark::State& state, std::uint8_t rendererId)
{
	Figures figures;
	for(auto _ : state)
		figures = backEndFigures(state, rendererId, Load::STORM);
	if(!started(state, figures))
		return;
	state.counters["start_mb"] = megabytes(figures.start.resident);
	state.counters["storm_mb"] = megabytes(figures.after.resident);
	state.counters["storm_added_mb"] = megabytes(figures.after.resident - figures.start.resident);
	state.counters["storm_heap_mb"] = megabytes(figures.after.heap - figures.start.heap);
	state.counters["storm_held_mb"] = megabytes(figures.held);
	state.counters["peak_mb"] = megabytes(figures.peak);
}

// The software back end, which makes no textures, beside the GPU back ends.
BENCHMARK_CAPTURE(BM_BackEndMemory, software, RENDERER_SOFTWARE, RENDERER_ID_COUNT)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BackEndMemory, opengl, RENDERER_OPENGL_LEGACY, RENDERER_ID_COUNT)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BackEndMemory, opengl_core, RENDERER_OPENGL_CORE, RENDERER_ID_COUNT)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BackEndMemory, vulkan, RENDERER_VULKAN, RENDERER_ID_COUNT)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BackEndMemory, direct3d9, RENDERER_DIRECT3D9, RENDERER_ID_COUNT)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BackEndMemory, direct3d11, RENDERER_DIRECT3D11, RENDERER_ID_COUNT)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BackEndMemory, opengl_then_software, RENDERER_OPENGL_LEGACY, RENDERER_SOFTWARE)
	->Iterations(1)
	->Unit(benchmark::kMillisecond);

// The software back end keeps its sprites in images of their own, the GPU back ends in the atlas.
BENCHMARK_CAPTURE(BM_MemoryAfterStorm, software, RENDERER_SOFTWARE)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemoryAfterStorm, opengl, RENDERER_OPENGL_LEGACY)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemoryAfterStorm, opengl_core, RENDERER_OPENGL_CORE)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemoryAfterStorm, vulkan, RENDERER_VULKAN)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemoryAfterStorm, direct3d9, RENDERER_DIRECT3D9)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemoryAfterStorm, direct3d11, RENDERER_DIRECT3D11)->Iterations(1)->Unit(benchmark::kMillisecond);
}
