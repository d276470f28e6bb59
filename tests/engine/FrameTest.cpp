/*
 * Renders whole frames into a recording surface and checks which drawing calls come, in what order
 * and with what numbers. The first test builds an Engine of its own for the screen outside the
 * game; the others use the shared g_engine through the in-game fixture. The expected positions
 * follow from the window size, the sidebar column 176 pixels wide and the sizes of the skin
 * pieces. Frame rate, ping and several options are globals or live in g_engine, so tests that
 * change them set them back at the end.
 */
#include "support/InGameFixture.h"
#include "TestPictureFile.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/Program.h"
#include "gui/GUI_Panel.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_Window.h"
#include "support/RecordingSurface.h"
#include "tools/make_assets/Skin.h"
#include "world/Creature.h"
#include "world/Map.h"

#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// Position and colour of one statistics text. The sheet and the range are the same for each and
// are added where the calls are compared.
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
	// The statistics are drawn with font 1, the only one this Engine gets; its sheet is the
	// picture 4 expected below.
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
	// The ping cases sit on the edges of the colours: 99 is still green, 100 and 149 are yellow,
	// 150 is red. With both statistics on, the ping moves one line of 14 pixels down, from 5 to
	// 19.
	const Case cases[] = {
		{false, false, 0, {}},
		{true, false, 0, {{"57 FPS", 5, 5, 255, 255, 255}}},
		{false, true, 99, {{"Ping:", 5, 5, 255, 255, 255}, {"99 ms", 36, 5, 0, 192, 0}}},
		{true, true, 100, {{"57 FPS", 5, 5, 255, 255, 255}, {"Ping:", 5, 19, 255, 255, 255},
			{"100 ms", 36, 19, 240, 240, 0}}},
		{true, true, 149, {{"57 FPS", 5, 5, 255, 255, 255}, {"Ping:", 5, 19, 255, 255, 255},
			{"149 ms", 36, 19, 240, 240, 0}}},
		{false, true, 150, {{"Ping:", 5, 5, 255, 255, 255}, {"150 ms", 36, 5, 255, 0, 0}}},
		// An answer later than 16 bits of milliseconds hold shows all of its time.
		{false, true, 70400, {{"Ping:", 5, 5, 255, 255, 255}, {"70400 ms", 36, 5, 255, 0, 0}}},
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
		// Besides the texts there are three calls: beginFrame, the background and endFrame. The
		// assertion stops the test before m_calls[1] is read from a list that is too short.
		ASSERT_EQ(operations.size(), 3 + c.texts.size());
		EXPECT_EQ(operations.front(), "beginFrame");
		EXPECT_EQ(operations.back(), "endFrame");
		EXPECT_EQ(surface->m_calls[1].operation, "drawPictureScaled");
		// Picture number, source rectangle, destination rectangle: 640 x 480 pixels of picture 0
		// are stretched over the 1024 x 768 window.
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
	// These are globals, so their values would show up in the frames of later tests.
	g_pingMs = 0;
	g_framesPerSecond = 0;
}

namespace
{
class InGameFrame : public InGameTest
{
protected:
	// The destination x of a drawing call.
	static std::int64_t destinationX(const SurfaceCall& call)
	{
		// The place of x depends on the operation. drawPicture has the picture, the source corner
		// and then the destination; drawPictureTiled also gives the source size, which moves the
		// destination two places on.
		if(call.operation == "drawPicture")
			return call.arguments[3];
		if(call.operation == "drawPictureTiled")
			return call.arguments[5];
		if(call.operation == "drawAutomapArea")
			return call.arguments[2];
		// Other operations are taken to begin with their x. One recorded without arguments must
		// not be passed in, as there is no element 0 to read.
		return call.operation == "drawText" ? call.arguments[1] : call.arguments[0];
	}

	// The texts drawn outside the side panels and the chat area, which have texts of their own.
	static std::vector<SurfaceCall> statisticsTexts()
	{
		std::vector<SurfaceCall> texts;
		for(const SurfaceCall& call : static_cast<RecordingSurface&>(*g_engine.getSurface()).callsTo("drawText"))
		{
			// A text belongs to the area in which its starting point lies, however far it reaches
			// out of it.
			bool elsewhere = g_engine.getConsoleRect().contains(std::int32_t(call.arguments[1]), std::int32_t(call.arguments[2]));
			for(GUI_Panel* panel : g_engine.getSidePanels())
				elsewhere = elsewhere || panel->getRect().contains(std::int32_t(call.arguments[1]), std::int32_t(call.arguments[2]));
			if(!elsewhere)
				texts.push_back(call);
		}
		return texts;
	}
	// For drawPicture and drawPictureTiled only. Calls with fewer than seven arguments would be
	// read past their end.
	static std::int64_t destinationY(const SurfaceCall& call)
	{
		return call.operation == "drawPicture" ? call.arguments[4] : call.arguments[6];
	}
};

using Arguments = std::vector<std::int64_t>;
}

TEST_F(InGameFrame, TheGameViewItsFrameTheOverlaysTheSidebarsAndTheButtonsComeInThisOrder)
{
	g_engine.setShowFps(false);
	g_engine.setShowPing(false);
	g_engine.enterGame();
	// The game view is drawn only around a local player.
	auto* player = new Creature();
	player->setId(1);
	g_map.addCreature(1, player);
	g_map.setLocalPlayer(player);
	g_engine.renderFrame();
	// Only the recorded calls are examined from here on, so the player is no longer needed. The
	// second frame below is rendered without one.
	g_map.reset();

	// A reference, not a copy: after the list is cleared and a second frame rendered, calls shows
	// the second frame.
	const std::vector<SurfaceCall>& calls = surface().m_calls;
	const std::pair<std::string, Arguments> opening[] = {
		{"beginFrame", {}},
		{"beginGameView", {}},
		{"beginScreen", {}},
		{"drawPictureTiled", {3, 0, 0, 96, 96, 0, 0, 624, 455}},
		{"drawPictureTiled", {3, 0, 96, 96, 2, 4, 1, 617, 1}},
		{"drawPictureTiled", {3, 0, 98, 2, 96, 4, 2, 1, 452}},
		{"drawPictureTiled", {3, 210, 198, 96, 2, 5, 453, 616, 1}},
		{"drawPictureTiled", {3, 276, 0, 2, 96, 620, 2, 1, 451}},
		{"drawGameView", {0, 0, 480, 352, 5, 2, 615, 451}},
		{"setClipRect", {5, 2, 615, 451}},
		// The light map over the view, one 41-pixel cell per square of the map window.
		{"drawLightMap", {5, 2, 41, 18, 14}},
		{"resetClipRect", {}},
	};
	// No room for another sidebar and none to close: all four buttons are disabled.
	const Arguments buttons[] = {
		{3, 352, 485, 0, 0, 9, 27},
		{3, 379, 485, 0, 27, 9, 27},
		{3, 352, 458, 617, 0, 9, 27},
		{3, 379, 458, 617, 27, 9, 27},
	};
	const size_t openingCount = std::size(opening);
	// Guarantees that the opening, four buttons and endFrame fit, with something in between,
	// before the indices below are used.
	ASSERT_GT(calls.size(), openingCount + 4 + 1);
	for(size_t i = 0; i < openingCount; ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(calls[i].operation, opening[i].first);
		EXPECT_EQ(calls[i].arguments, opening[i].second);
	}
	// The last five calls are the four buttons and endFrame.
	size_t firstButton = calls.size() - 5;
	for(size_t i = 0; i < 4; ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(calls[firstButton + i].operation, "drawPicture");
		EXPECT_EQ(calls[firstButton + i].arguments, buttons[i]);
	}
	EXPECT_EQ(calls.back().operation, "endFrame");
	// Between the overlays and the buttons the chat area draws inside its rectangle, then the two
	// sidebars draw themselves, in their column.
	const Rect& chat = g_engine.getConsoleRect();
	// Finds where the chat ends and the sidebars begin. The window is 800 wide and the sidebar
	// column 176, so the first picture at x 624 or beyond belongs to a sidebar, and each picture
	// before it must start inside the chat rectangle. Clip and text calls are passed over.
	size_t firstSidebar = openingCount;
	for(; firstSidebar < firstButton; ++firstSidebar)
	{
		const SurfaceCall& call = calls[firstSidebar];
		const bool picture = call.operation == "drawPicture" || call.operation == "drawPictureTiled";
		if(picture && destinationX(call) >= 624)
			break;
		if(!picture)
			continue;
		SCOPED_TRACE(firstSidebar);
		EXPECT_TRUE(chat.contains(std::int32_t(destinationX(call)), std::int32_t(destinationY(call))));
	}
	// Both parts must have drawn something; otherwise the checks of the loops could pass without
	// looking at a single call.
	ASSERT_LT(openingCount, firstSidebar);
	ASSERT_LT(firstSidebar, firstButton);
	for(size_t i = firstSidebar; i < firstButton; ++i)
	{
		SCOPED_TRACE(i);
		// resetClipRect carries no arguments, so destinationX would read from an empty list.
		if(calls[i].operation != "resetClipRect")
			EXPECT_GE(destinationX(calls[i]), 624) << calls[i].operation;
	}

	// A dragged panel window is drawn last, over the buttons.
	GUI_PanelWindow* dragged = g_engine.findPanelWindow(3);
	ASSERT_NE(dragged, nullptr);
	g_engine.setDraggedPanelWindow(dragged);
	surface().m_calls.clear();
	g_engine.renderFrame();
	size_t lastButton = 0;
	for(size_t i = 0; i < calls.size(); ++i)
		if(calls[i].operation == "drawPicture" && calls[i].arguments == buttons[3])
			lastButton = i;
	// With nothing drawn over the buttons, endFrame would directly follow the last one and the two
	// sides would be equal. At least one more call must lie between them.
	EXPECT_LT(lastButton + 2, calls.size());
	// g_engine is shared with the other tests, so the dragged window and the two options are put
	// back.
	g_engine.setDraggedPanelWindow(nullptr);
	g_engine.setShowFps(true);
	g_engine.setShowPing(true);
}

TEST_F(InGameFrame, TheSidebarButtonsShowWhetherTheyCanActAndTheirPressState)
{
	resize(1920, 1080);
	g_engine.setLastLeftSidebarId(2000);
	g_engine.enterGame();
	ASSERT_EQ(g_engine.getGameAreaRect().x, 176);
	// States are what the test sets; pictureX is where each button's picture starts in the skin.
	// State 1 swaps the pictures of the three buttons that can act, for example 361 to 370, while
	// the disabled fourth stays at 379. State 2 looks like state 0.
	struct Case
	{
		std::uint8_t states[4];
		std::int64_t pictureX[4];
	};
	// Room for one more sidebar on either side, a left one to close, no right one.
	const Case cases[] = {
		{{0, 0, 0, 0}, {361, 397, 370, 379}},
		{{1, 1, 1, 1}, {370, 388, 361, 379}},
		{{2, 2, 2, 2}, {361, 397, 370, 379}},
	};
	// The left pair starts 2 pixels before the game area's left edge at 176, and the right pair 7
	// pixels before its right edge at 1920 - 176 = 1744. The second button of a pair lies 27
	// pixels lower, its own height.
	const std::int64_t rectangles[4][2] = {{174, 0}, {174, 27}, {1737, 0}, {1737, 27}};
	const std::int64_t pictureY[4] = {485, 485, 458, 458};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(int(c.states[0]));
		for(std::uint8_t button = 0; button < 4; ++button)
			g_engine.setSidebarButtonState(button, c.states[button]);
		surface().m_calls.clear();
		g_engine.renderFrame();
		std::vector<SurfaceCall> pictures;
		// The buttons are told from other pictures by their size of 9 x 27.
		for(const SurfaceCall& call : surface().callsTo("drawPicture"))
			if(call.arguments[5] == 9 && call.arguments[6] == 27)
				pictures.push_back(call);
		ASSERT_EQ(pictures.size(), 4u);
		for(size_t button = 0; button < 4; ++button)
		{
			SCOPED_TRACE(button);
			EXPECT_EQ(pictures[button].arguments, (Arguments{3, c.pictureX[button], pictureY[button],
				rectangles[button][0], rectangles[button][1], 9, 27}));
		}
	}
	for(std::uint8_t button = 0; button < 4; ++button)
		g_engine.setSidebarButtonState(button, 0);
}

TEST_F(InGameFrame, TheStatisticsStartBesideTheGameAreaAndTheRendererInformationEndsAtItsRightEdge)
{
	resize(1920, 1080);
	g_engine.setLastLeftSidebarId(2000);
	g_engine.enterGame();
	g_framesPerSecond = 60;
	g_frameDelta = 17;
	g_pingMs = 150;
	g_engine.setShowRendererInfo(true);
	g_engine.renderFrame();

	// The left buttons end at 174 + 9 = 183, and the texts start 5 pixels after that. The ping
	// value follows its label at a distance of 31, as it does outside the game (36 - 5). The last
	// number is the red part of the colour, 255 for white and for red alike, so the ping's full
	// colour is checked separately.
	std::vector<std::tuple<std::string, std::int64_t, std::int64_t, std::int64_t>> expected = {
		{"60 FPS", 188, 5, 255}, {"Ping:", 188, 19, 255}, {"150 ms", 219, 19, 255}};
	const char* lines[] = {"60 FPS", "17 ms", "Ping: 150 ms", "Software: Recording", "Hardware: None", "VRAM: 0 MB"};
	// Each line is shifted left by its own width so that all end at 1739, 5 pixels before the game
	// area's right edge; lines are 14 pixels apart.
	for(size_t i = 0; i < std::size(lines); ++i)
		expected.emplace_back(lines[i], 1739 - std::int64_t(g_engine.getTextWidth(1, lines[i])), 5 + 14 * i, 255);
	std::vector<SurfaceCall> texts = statisticsTexts();
	ASSERT_EQ(texts.size(), expected.size());
	for(size_t i = 0; i < texts.size(); ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(texts[i].text, std::get<0>(expected[i]));
		EXPECT_EQ(texts[i].arguments[1], std::get<1>(expected[i]));
		EXPECT_EQ(texts[i].arguments[2], std::get<2>(expected[i]));
		EXPECT_EQ(texts[i].arguments[5], std::get<3>(expected[i]));
	}
	// The ping value alone is coloured, red from 150 on.
	EXPECT_EQ((Arguments{texts[2].arguments[5], texts[2].arguments[6], texts[2].arguments[7]}), (Arguments{255, 0, 0}));

	// Out of the game the information ends at the window's right edge.
	g_engine.leaveGame();
	surface().m_calls.clear();
	g_engine.renderFrame();
	// All text calls count here, because there is no chat or sidebar left to filter out: three for
	// the statistics and six for the renderer information. The latter begin at index 3 and end at
	// 1920 - 5 = 1915.
	texts = surface().callsTo("drawText");
	ASSERT_EQ(texts.size(), 9u);
	EXPECT_EQ(texts[3].arguments[1], 1915 - std::int64_t(g_engine.getTextWidth(1, "60 FPS")));
	g_engine.setShowRendererInfo(false);
	g_framesPerSecond = 0;
	g_frameDelta = 0;
	g_pingMs = 0;
}

TEST_F(InGameFrame, OutOfTheGameNoGameViewChatSidebarOrButtonIsDrawnButTheDialogIs)
{
	// Entering and leaving first means a panel or chat left over from the session would show in
	// this frame.
	g_engine.enterGame();
	g_engine.leaveGame();
	auto* dialog = new GUI_Window(Rect(0, 0, 200, 100), "Message", 12, DialogOwner::Program);
	g_engine.showDialog(dialog, true);
	surface().m_calls.clear();
	g_engine.renderFrame();
	for(const SurfaceCall& call : surface().m_calls)
	{
		EXPECT_NE(call.operation, "beginGameView");
		EXPECT_NE(call.operation, "drawGameView");
		// The operation is tested first, so arguments 5 and 6 are read only from calls that have
		// them.
		bool sidebarButton = call.operation == "drawPicture" && call.arguments[5] == 9 && call.arguments[6] == 27;
		EXPECT_FALSE(sidebarButton);
	}
	// The dialog's frame is drawn from the skin around its centred place.
	bool dialogDrawn = false;
	// A dialog 200 wide, centred in a window 800 wide, covers x from 300 to 500. One piece of the
	// skin, picture 3, starting there is enough.
	for(const SurfaceCall& call : surface().callsTo("drawPictureTiled"))
		dialogDrawn = dialogDrawn || (call.arguments[0] == 3 && call.arguments[5] >= 300 && call.arguments[5] < 500);
	EXPECT_TRUE(dialogDrawn);
	g_engine.closeDialog(dialog);
	g_engine.deleteClosedWindows();
}

// A hole in the demo skin would show as a transparent gap in the game screen.
TEST_F(InGameFrame, EverySkinRegionTheGameScreenDrawsIsPaintedByTheDemoAssets)
{
	resize(1920, 1080);
	g_engine.setLastLeftSidebarId(2000);
	// Reopens the battle list too, so that the pieces of a docked window with a list are among
	// those checked.
	g_engine.setReopenWindows({8});
	g_engine.enterGame();
	g_engine.renderFrame();
	size_t checked = 0;
	for(const SurfaceCall& call : surface().m_calls)
	{
		const Arguments& a = call.arguments;
		bool picture = call.operation == "drawPicture";
		if((!picture && call.operation != "drawPictureTiled") || a[0] != 3)
			continue;
		// drawPicture has one size for source and destination, at 5 and 6; drawPictureTiled has a
		// source size of its own, at 3 and 4.
		std::int64_t w = picture ? a[5] : a[3];
		std::int64_t h = picture ? a[6] : a[4];
		bool painted = false;
		// The whole source rectangle must lie in one region. One that spans two adjoining regions
		// counts as not painted.
		for(const SkinRegion& region : skinRegions())
			painted = painted || (a[1] >= region.x && a[2] >= region.y && a[1] + w <= region.x + region.w &&
									 a[2] + h <= region.y + region.h);
		EXPECT_TRUE(painted) << a[1] << "," << a[2] << " " << w << "x" << h;
		++checked;
	}
	// Keeps the test from passing because hardly any skin pictures were drawn.
	EXPECT_GT(checked, 20u);
}
