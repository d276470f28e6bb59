/*
 * Brings the shared engine into a known state before each test and takes it out of the game
 * afterwards. SetUp starts SDL's video, sets the glyphs, installs a recording surface and clears
 * remembered windows before it sizes the window. The engine outlives each test, so state that
 * neither SetUp nor TearDown resets carries over to the next.
 */
#include "support/InGameFixture.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "gui/GUI_Panel.h"
#include "gui/GUI_PanelWindow.h"

#include <SDL.h>
#include <memory>

namespace
{
// Kinds of panel window whose remembered height a test may leave behind.
const std::uint32_t REMEMBERED_KINDS[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 16};
}

void InGameTest::SetUp()
{
	// SDL reads the hint while its video starts, so it has to be set before SDL_Init.
	SDL_SetHint(SDL_HINT_VIDEODRIVER, m_videoDriver);
	ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
	for(std::uint8_t font = 0; font < FONT_COUNT; ++font)
	{
		for(std::int32_t character = 1; character < 256; ++character)
			g_engine.setGlyph(font, std::uint8_t(character), std::int16_t(character * 8), 0, 4, 14);
		g_engine.setGlyph(font, 0, 1, 0, 8, 14);
	}
	g_engine.getSurface() = std::make_unique<RecordingSurface>();
	g_engine.setReopenWindows({});
	g_engine.setLastLeftSidebarId(NO_LEFT_SIDEBAR_ID);
	g_engine.setLastRightSidebarId(FIXED_RIGHT_SIDEBAR_ID);
	for(std::uint32_t kind : REMEMBERED_KINDS)
		g_engine.setSavedWindowHeight(kind, 0);
	resize(800, 600);
	g_engine.setConsoleHeight(140);
}

void InGameTest::TearDown()
{
	g_engine.leaveGame();
	g_engine.setReopenWindows({});
	g_engine.getSurface().reset();
	SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	SDL_Quit();
}

void InGameTest::resize(std::int32_t width, std::int32_t height)
{
	g_engine.onWindowResized(width, height);
	// Drops the calls recorded during the resize, so a test sees just what comes after it.
	surface().m_calls.clear();
}

RecordingSurface& InGameTest::surface()
{
	// The cast holds only while the engine has the surface SetUp installed; after TearDown there
	// is none.
	return static_cast<RecordingSurface&>(*g_engine.getSurface());
}

std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> InGameTest::sidebars()
{
	std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> result;
	for(GUI_Panel* panel : g_engine.getSidePanels())
	{
		std::vector<std::int32_t> windows;
		for(GUI_PanelWindow* window : panel->getWindows())
			windows.push_back(window->getId());
		result.emplace_back(panel->getId(), windows);
	}
	return result;
}
