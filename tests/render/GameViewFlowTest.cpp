#include "engine/Engine.h"
#include "engine/Globals.h"
#include "render/GameViewSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
// One thing the flow asked of the device, with its numbers: a target's kind and size, a draw's
// texture and its first quad's corners and texture coordinates, a sharpening step.
struct DeviceCall
{
	std::string operation;
	std::vector<float> values;
};

// A GPU back end without a GPU: it records, in order, every target the game-view flow makes and
// binds, every draw and the blend and sharpening around them. A hook reached while quads are still
// queued records so, since those quads would land in the wrong target or blend.
class RecordingGameView final : public GameViewSurface
{
public:
	RecordingGameView() : GameViewSurface("Recording", 1, true, LightMapRightEdge::LastColumn)
	{
		m_maxTextureSize = 16384;
	}

	std::vector<DeviceCall> calls;
	bool sharpeningAvailable = true;
	// The prescale target cannot be made, as when video memory has run out.
	bool prescaleRefused = false;

	void setMaxTextureSize(std::int32_t size) { m_maxTextureSize = size; }
	std::vector<std::string> operations() const
	{
		std::vector<std::string> names;
		for(const DeviceCall& call : calls)
			names.push_back(call.operation);
		return names;
	}
	std::vector<DeviceCall> callsTo(const std::string& operation) const
	{
		std::vector<DeviceCall> found;
		for(const DeviceCall& call : calls)
			if(call.operation == operation)
				found.push_back(call);
		return found;
	}

	bool createDevice() override { return true; }
	const char* getEngineName() override { return "Recording"; }
	const char* getApiText() override { return ""; }
	const char* getAdapterName() override { return ""; }
	std::uint32_t getMemoryMB() override { return 0; }
	void Init() override { createGameViewTarget(); }
	void onResize(std::int32_t, std::int32_t) override {}
	std::uint8_t* readScreenPixels(std::int32_t&, std::int32_t&, bool&) override { return nullptr; }
	void beginFrame() override {}
	void endFrame() override { m_batch.flush(); }
	// Flushes nothing itself: the flow must have drawn what it queued for the target it leaves.
	void beginScreen() override { record("beginScreen"); }
	void setClipRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
	void resetClipRect() override {}

private:
	void record(const char* operation, std::vector<float> values = {})
	{
		std::string name = operation;
		if(!m_batch.empty())
			name += " with quads queued";
		calls.push_back({name, std::move(values)});
	}

	bool findPicture(std::uint16_t, bool, BatchTexture&) override { return false; }
	TextureHandle createCacheTexture(std::int32_t, std::int32_t) override { return 0; }
	void deleteCacheTexture(TextureHandle) override {}
	bool uploadTexels(TextureHandle, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
		const std::uint8_t*) override
	{
		return false;
	}
	void drawQuads(const TextureHandle* textures, std::int32_t textureCount, const BatchVertex* vertices,
		std::int32_t, std::int32_t) override
	{
		// Corners run down, then across: the first is the top-left, the fourth the bottom-right.
		calls.push_back({"drawQuads", {float(textureCount > 0 ? textures[0] : 0), vertices[0].x, vertices[0].y,
										  vertices[3].x, vertices[3].y, vertices[0].u, vertices[0].v, vertices[3].u,
										  vertices[3].v}});
	}

	BatchTexture createTarget(ViewTarget target, std::int32_t width, std::int32_t height, bool linear) override
	{
		record(target == ViewTarget::GameView ? "createGameViewTarget" : "createPrescaleTarget",
			{float(width), float(height), linear ? 1.0f : 0.0f});
		if(target == ViewTarget::Prescale && prescaleRefused)
			return {};
		// Handles 1 and 2 name the game view and the prescale target; 0 is no texture.
		return {target == ViewTarget::GameView ? 1u : 2u, 1.0f / float(width), 1.0f / float(height)};
	}
	bool bindGameViewTarget() override
	{
		record("bindGameViewTarget");
		return true;
	}
	void bindPrescaleTarget() override { record("bindPrescaleTarget"); }
	void replacePixels(bool replace) override { record("replacePixels", {replace ? 1.0f : 0.0f}); }
	bool beginSharpening(float stepX, float stepY) override
	{
		record("beginSharpening", {stepX, stepY});
		return sharpeningAvailable;
	}
	void endSharpening() override { record("endSharpening"); }
	bool beginLightMap() override
	{
		record("beginLightMap");
		return true;
	}
	void endLightMap() override { record("endLightMap"); }
	void drawLightMapStrips(const std::vector<BatchVertex>&, std::int32_t) override { record("drawLightMapStrips"); }
};

const float GAME_VIEW = 1;
const float PRESCALE = 2;

void expectValues(const std::vector<float>& actual, const std::vector<float>& expected, const std::string& name)
{
	ASSERT_EQ(actual.size(), expected.size()) << name;
	for(std::size_t value = 0; value < expected.size(); ++value)
		EXPECT_FLOAT_EQ(actual[value], expected[value]) << name << ", value " << value;
}

class GameViewFlow : public testing::Test
{
protected:
	void SetUp() override
	{
		m_savedMode = g_engine.getAntialiasing();
		m_savedSharpening = g_engine.getSharpening();
		setFilter(0, false);
	}
	void TearDown() override
	{
		g_engine.setAntialiasing(m_savedMode);
		g_engine.setSharpening(m_savedSharpening);
	}

	// The device made with the engine's filter mode as it stands, its own calls so far forgotten.
	void start(std::int32_t maxTextureSize)
	{
		m_view.setMaxTextureSize(maxTextureSize);
		m_view.Init();
		m_view.calls.clear();
	}
	static void setFilter(std::uint8_t mode, bool sharpening)
	{
		g_engine.setAntialiasing(mode);
		g_engine.setSharpening(sharpening);
	}
	// The whole game view onto a destination at (10, 20).
	void drawWholeView(std::int32_t dstW, std::int32_t dstH)
	{
		m_view.drawGameView(0, 0, GameViewSurface::gameViewWidth, GameViewSurface::gameViewHeight, 10, 20, dstW, dstH);
	}

	RecordingGameView m_view;

private:
	std::uint8_t m_savedMode = 0;
	bool m_savedSharpening = false;
};

TEST_F(GameViewFlow, AnEmptyDestinationDrawsNothingAndMakesNoTarget)
{
	const std::int32_t sizes[][2] = {{0, 352}, {480, 0}, {-480, 352}, {480, -1}, {0, 0}};
	for(std::uint8_t mode = 0; mode <= 2; ++mode)
		for(const auto& size : sizes)
		{
			setFilter(mode, true);
			start(16384);
			drawWholeView(size[0], size[1]);
			EXPECT_TRUE(m_view.calls.empty()) << "mode " << int(mode) << ", " << size[0] << " x " << size[1];
			EXPECT_EQ(m_view.getPrescaleWidth(), 0);
			EXPECT_EQ(g_engine.getAntialiasing(), mode);
		}
}

TEST_F(GameViewFlow, WhatIsQueuedIsDrawnBeforeTheTargetOrTheBlendChanges)
{
	const std::uint8_t light[3 * 2 * 2] = {};
	struct Case
	{
		const char* name;
		std::uint8_t mode;
		std::function<void(RecordingGameView&)> step;
		std::vector<std::string> expected;
	};
	const std::vector<Case> cases = {
		{"game view", 0, [](RecordingGameView& view) { view.beginGameView(); }, {"drawQuads", "bindGameViewTarget"}},
		{"direct scaling", 1, [](RecordingGameView& view) { view.drawGameView(0, 0, 480, 352, 0, 0, 800, 600); },
			{"drawQuads", "replacePixels", "drawQuads", "replacePixels"}},
		// The prescale target is made by the first frame; the second finds it large enough.
		{"enlargement, target made", 2,
			[](RecordingGameView& view) { view.drawGameView(0, 0, 480, 352, 0, 0, 800, 600); },
			{"drawQuads", "createPrescaleTarget", "bindPrescaleTarget", "replacePixels", "drawQuads", "beginScreen",
				"drawQuads", "replacePixels"}},
		{"enlargement, target kept", 2,
			[](RecordingGameView& view)
			{
				view.drawGameView(0, 0, 480, 352, 0, 0, 800, 600);
				view.calls.clear();
				view.fillRect(0, 0, 5, 5, 1, 2, 3, 255);
				view.drawGameView(0, 0, 480, 352, 0, 0, 800, 600);
			},
			{"drawQuads", "bindPrescaleTarget", "replacePixels", "drawQuads", "beginScreen", "drawQuads",
				"replacePixels"}},
		{"light map", 0, [&](RecordingGameView& view) { view.drawLightMap(light, 0, 0, 32, 2, 2); },
			{"drawQuads", "beginLightMap", "drawLightMapStrips", "endLightMap"}},
		{"smooth light map", 0, [&](RecordingGameView& view) { view.drawLightMapSmooth(light, 0, 0, 32, 2, 2); },
			{"drawQuads", "beginLightMap", "drawQuads", "endLightMap"}},
	};
	for(const Case& test : cases)
	{
		RecordingGameView view;
		setFilter(test.mode, false);
		view.Init();
		view.calls.clear();
		view.fillRect(0, 0, 5, 5, 1, 2, 3, 255);
		test.step(view);
		EXPECT_EQ(view.operations(), test.expected) << test.name;
	}
}

TEST_F(GameViewFlow, ThePrescaleTargetTakesTheFittedSizeAndIsKeptWhileLargeEnough)
{
	struct Frame
	{
		std::int32_t dstW;
		std::int32_t dstH;
		// The target made for this frame, 0 x 0 when the one made before is kept.
		std::int32_t madeW;
		std::int32_t madeH;
		// The part of the target enlarged into, which the screen quad's texture coordinates end at.
		std::int32_t usedW;
		std::int32_t usedH;
	};
	struct Case
	{
		std::int32_t maxTextureSize;
		std::vector<Frame> frames;
	};
	const Case cases[] = {
		// 4 x 480 = 1920 reaches the width, 4 x 352 = 1408 the height.
		{16384, {{1920, 1080, 1920, 1408, 1920, 1408}, {1920, 1080, 0, 0, 1920, 1408}}},
		// Smaller destinations, even one below the game view's own size, enlarge twice; the larger
		// target made before serves them from its corner.
		{16384, {{800, 600, 960, 704, 960, 704}, {400, 300, 0, 0, 960, 704}, {1920, 1080, 1920, 1408, 1920, 1408},
					{800, 600, 0, 0, 960, 704}}},
		// 1440 x 1056 would pass the limit: the factor before holds.
		{1024, {{1920, 1080, 960, 704, 960, 704}}},
		// A target wide enough but too low is made anew.
		{16384, {{960, 600, 960, 704, 960, 704}, {900, 1000, 960, 1056, 960, 1056}}},
	};
	for(const Case& test : cases)
	{
		RecordingGameView view;
		setFilter(2, false);
		view.setMaxTextureSize(test.maxTextureSize);
		view.Init();
		for(const Frame& frame : test.frames)
		{
			const std::string name = std::to_string(frame.dstW) + " x " + std::to_string(frame.dstH);
			view.calls.clear();
			view.drawGameView(0, 0, 480, 352, 10, 20, frame.dstW, frame.dstH);
			const std::vector<DeviceCall> made = view.callsTo("createPrescaleTarget");
			if(frame.madeW)
			{
				ASSERT_EQ(made.size(), 1u) << name;
				expectValues(made[0].values, {float(frame.madeW), float(frame.madeH), 1}, name);
			}
			else
				EXPECT_TRUE(made.empty()) << name;

			const std::vector<DeviceCall> draws = view.callsTo("drawQuads");
			ASSERT_EQ(draws.size(), 2u) << name;
			// The whole game view enlarged into the target's corner...
			expectValues(draws[0].values, {GAME_VIEW, 0, 0, float(frame.usedW), float(frame.usedH), 0, 0, 1, 1}, name);
			// ...and that corner scaled onto the destination.
			const float targetW = float(view.getPrescaleWidth());
			const float targetH = float(view.getPrescaleHeight());
			expectValues(draws[1].values,
				{PRESCALE, 10, 20, float(10 + frame.dstW), float(20 + frame.dstH), 0, 0, float(frame.usedW) / targetW,
					float(frame.usedH) / targetH},
				name);
			EXPECT_EQ(g_engine.getAntialiasing(), 2) << name;
		}
	}
}

TEST_F(GameViewFlow, WithoutAPrescaleTargetTheViewIsScaledDirectlyFromThenOn)
{
	setFilter(2, false);
	start(16384);
	m_view.prescaleRefused = true;
	drawWholeView(2000, 1200);
	EXPECT_EQ(g_engine.getAntialiasing(), 1);
	EXPECT_EQ(m_view.operations(),
		(std::vector<std::string>{"createPrescaleTarget", "replacePixels", "drawQuads", "replacePixels"}));
	const std::vector<DeviceCall> made = m_view.callsTo("createPrescaleTarget");
	const std::vector<DeviceCall> draws = m_view.callsTo("drawQuads");
	ASSERT_EQ(made.size(), 1u);
	ASSERT_EQ(draws.size(), 1u);
	expectValues(made[0].values, {2400, 1408, 1}, "prescale target");
	expectValues(draws[0].values, {GAME_VIEW, 10, 20, 2010, 1220, 0, 0, 1, 1}, "game view");
	EXPECT_EQ(m_view.getPrescaleWidth(), 0);

	m_view.calls.clear();
	drawWholeView(2000, 1200);
	EXPECT_TRUE(m_view.callsTo("createPrescaleTarget").empty());
	EXPECT_EQ(m_view.callsTo("drawQuads").size(), 1u);
}

TEST_F(GameViewFlow, SharpeningStepsOneDestinationPixelInTheGameViewsTextureCoordinates)
{
	struct Case
	{
		std::uint8_t mode;
		std::int32_t src[4];
		std::int32_t dst[4];
		bool available;
	};
	const Case cases[] = {
		{0, {0, 0, 480, 352}, {10, 20, 960, 704}, true},
		{1, {0, 0, 480, 352}, {0, 0, 1000, 700}, true},
		// A preview of part of the view.
		{0, {16, 0, 128, 72}, {5, 5, 256, 144}, true},
		// Enlarged first: the step still belongs to the game view, not to the prescale target.
		{2, {0, 0, 480, 352}, {10, 20, 1000, 700}, true},
		{0, {0, 0, 480, 352}, {10, 20, 960, 704}, false},
		{2, {0, 0, 480, 352}, {10, 20, 1000, 700}, false},
	};
	for(const Case& test : cases)
	{
		RecordingGameView view;
		view.sharpeningAvailable = test.available;
		setFilter(test.mode, true);
		view.Init();
		view.calls.clear();
		view.drawGameView(test.src[0], test.src[1], test.src[2], test.src[3], test.dst[0], test.dst[1], test.dst[2],
			test.dst[3]);
		const std::string name = "mode " + std::to_string(test.mode) + " to " + std::to_string(test.dst[2]) + ", " +
			(test.available ? "available" : "missing");

		const std::vector<DeviceCall> steps = view.callsTo("beginSharpening");
		ASSERT_EQ(steps.size(), 1u) << name;
		ASSERT_EQ(steps[0].values.size(), 2u) << name;
		EXPECT_FLOAT_EQ(steps[0].values[0], float(test.src[2]) / 480.0f / float(test.dst[2])) << name;
		EXPECT_FLOAT_EQ(steps[0].values[1], float(test.src[3]) / 352.0f / float(test.dst[3])) << name;

		// Sharpening covers exactly the draw onto the destination, and ends only where it began.
		const std::vector<std::string> operations = view.operations();
		const auto begin = std::find(operations.begin(), operations.end(), "beginSharpening");
		ASSERT_NE(begin, operations.end()) << name;
		std::vector<std::string> after(begin + 1, operations.end());
		std::vector<std::string> expected = {"drawQuads", "replacePixels"};
		if(test.mode != 2)
			expected.insert(expected.begin(), "replacePixels");
		if(test.available)
			expected.push_back("endSharpening");
		EXPECT_EQ(after, expected) << name;
		const std::vector<DeviceCall> draws = view.callsTo("drawQuads");
		ASSERT_FALSE(draws.empty()) << name;
		EXPECT_EQ(draws.back().values[1], float(test.dst[0])) << name;
		EXPECT_EQ(draws.back().values[3], float(test.dst[0] + test.dst[2])) << name;
	}

	// Off, the device is never asked.
	setFilter(0, false);
	start(16384);
	drawWholeView(960, 704);
	EXPECT_TRUE(m_view.callsTo("beginSharpening").empty());
}
}
