#include "TestPictureFile.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/Program.h"
#include "support/RecordingSurface.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct ExpectedText
{
	std::string text;
	std::int64_t x, y, r, g, b;
};
}

TEST(Frame, OutOfTheGameTheBackgroundFillsTheWindowAndTheStatisticsFollowTheOptions)
{
	TestPictureFile pictures;
	auto engine = std::make_unique<Engine>();
	engine->buildFont(1, 512, 128, 32, 7, 16, 16, 16);
	engine->onWindowResized(1024, 768);
	RecordingSurface* surface = new RecordingSurface();
	engine->getSurface() = std::unique_ptr<Surface>(surface);
	g_framesPerSecond = 57;

	struct Case
	{
		bool showFps, showPing;
		std::uint32_t ping;
		std::vector<ExpectedText> texts;
	};
	const Case cases[] = {
		{false, false, 0, {}},
		{true, false, 0, {{"57 FPS", 5, 5, 255, 255, 255}}},
		{false, true, 99, {{"Ping:", 5, 5, 255, 255, 255}, {"99 ms", 36, 5, 0, 192, 0}}},
		{true, true, 100, {{"57 FPS", 5, 5, 255, 255, 255}, {"Ping:", 5, 19, 255, 255, 255},
			{"100 ms", 36, 19, 240, 240, 0}}},
		{true, true, 149, {{"57 FPS", 5, 5, 255, 255, 255}, {"Ping:", 5, 19, 255, 255, 255},
			{"149 ms", 36, 19, 240, 240, 0}}},
		{false, true, 150, {{"Ping:", 5, 5, 255, 255, 255}, {"150 ms", 36, 5, 255, 0, 0}}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.showFps) + std::to_string(c.showPing) + " " + std::to_string(c.ping));
		surface->m_calls.clear();
		engine->setShowFps(c.showFps);
		engine->setShowPing(c.showPing);
		g_pingMs = c.ping;
		engine->renderFrame();

		std::vector<std::string> operations = surface->operations();
		ASSERT_EQ(operations.size(), 3 + c.texts.size());
		EXPECT_EQ(operations.front(), "beginFrame");
		EXPECT_EQ(operations.back(), "endFrame");
		EXPECT_EQ(surface->m_calls[1].operation, "drawPictureScaled");
		EXPECT_EQ(surface->m_calls[1].arguments, (std::vector<std::int64_t>{0, 0, 0, 640, 480, 0, 0, 1024, 768}));
		std::vector<SurfaceCall> texts = surface->callsTo("drawText");
		ASSERT_EQ(texts.size(), c.texts.size());
		for(size_t i = 0; i < texts.size(); ++i)
		{
			const ExpectedText& expected = c.texts[i];
			EXPECT_EQ(texts[i].text, expected.text);
			EXPECT_EQ(texts[i].arguments, (std::vector<std::int64_t>{4, expected.x, expected.y, 0,
				std::int64_t(expected.text.size()), expected.r, expected.g, expected.b}));
		}
	}
	g_pingMs = 0;
	g_framesPerSecond = 0;
}
