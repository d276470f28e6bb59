#include "engine/Engine.h"

#include "engine/Globals.h"
#include "engine/Program.h"
#include "game/Chat.h"
#include "gui/DiagnosticsConsole.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_Panel.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_ToolTip.h"
#include "gui/GUI_Window.h"
#include "gui/Skin.h"
#include "world/Map.h"

#include <cstdio>

namespace
{
// The main-menu background: the 640 x 480 region of sheet 0, stretched over the whole window.
const std::uint16_t BACKGROUND_SHEET = 0;
const std::int32_t BACKGROUND_WIDTH = 640;
const std::int32_t BACKGROUND_HEIGHT = 480;

// The game view target the map draws into, before it is scaled onto the screen.
const std::int32_t GAME_VIEW_WIDTH = 480;
const std::int32_t GAME_VIEW_HEIGHT = 352;

// A region of the skin sheet.
struct SkinPicture
{
	std::int32_t x, y, w, h;
};
const SkinPicture SLATE = {0, 0, 96, 96};
const SkinPicture SHADOW_ACROSS = {0, 96, 96, 2};
const SkinPicture SHADOW_DOWN = {0, 98, 2, 96};
const SkinPicture LIGHT_ACROSS = {210, 198, 96, 2};
const SkinPicture LIGHT_DOWN = {276, 0, 2, 96};

// The four sidebar buttons in the order of m_sidebarButtonRects: open a left sidebar, close the
// last left one, open a right sidebar, close the last right one. Each is a 9 x 27 picture in one of
// two rows of the skin; the right row has normal and pressed in swapped columns.
const std::int32_t SIDEBAR_BUTTON_WIDTH = 9;
const std::int32_t SIDEBAR_BUTTON_HEIGHT = 27;
struct SidebarButtonLook
{
	std::int32_t pictureY, disabledX, normalX, pressedX;
};
const SidebarButtonLook SIDEBAR_BUTTON_LOOKS[4] = {
	{485, 352, 361, 370},
	{485, 379, 397, 388},
	{458, 352, 370, 361},
	{458, 379, 397, 388},
};
const std::uint8_t SIDEBAR_BUTTON_PRESSED = 1;

const std::uint8_t STATISTICS_FONT = 1;
const std::int32_t STATISTICS_TOP = 5;
const std::int32_t STATISTICS_LINE = 14;
const std::int32_t OUT_OF_GAME_STATISTICS_X = 5;
const std::int32_t IN_GAME_STATISTICS_INDENT = 12;
const std::int32_t RENDERER_INFO_INDENT = 5;
// The ping value follows its label "Ping:".
const std::int32_t PING_VALUE_OFFSET = 31;
const std::uint8_t ALIGN_LEFT = 0;
const std::uint8_t ALIGN_RIGHT = 1;

struct TextColor
{
	std::uint8_t red, green, blue;
};
const TextColor WHITE = {255, 255, 255};

TextColor pingColor(std::uint32_t pingMs)
{
	if(pingMs < 100)
		return {0, 192, 0};
	if(pingMs < 150)
		return {240, 240, 0};
	return {255, 0, 0};
}

void drawStrip(Surface& surface, const SkinPicture& strip, std::int32_t x, std::int32_t y, std::int32_t w,
	std::int32_t h)
{
	surface.drawPictureTiled(SKIN_SHEET, strip.x, strip.y, strip.w, strip.h, x, y, w, h);
}
}

// One frame through the current surface, back to front: the game screen or, out of the game, the
// background and the main menu; then the statistics, the renderer information, the current dialog,
// the diagnostics console, the tooltip and last the context menu.
void Engine::renderFrame()
{
	if(!m_surface)
		return;
	m_surface->beginFrame();
	if(m_inGame)
		drawGameScreen();
	else
	{
		m_surface->drawPictureScaled(BACKGROUND_SHEET, 0, 0, BACKGROUND_WIDTH, BACKGROUND_HEIGHT, 0, 0,
			m_windowWidth, m_windowHeight);
		if(m_mainMenuWindow)
			m_mainMenuWindow->render();
	}
	drawFrameStatistics(m_inGame ? m_gameAreaRect.x + IN_GAME_STATISTICS_INDENT : OUT_OF_GAME_STATISTICS_X);
	if(m_showRendererInfo)
		drawRendererInfo(m_inGame ? m_gameAreaRect.x + m_gameAreaRect.w - RENDERER_INFO_INDENT
								  : m_windowWidth - RENDERER_INFO_INDENT);
	if(m_currentDialog)
		m_currentDialog->render();
	if(m_showDebugLog)
		DiagnosticsConsole::render(0, 0, m_windowWidth, m_windowHeight);
	if(m_toolTip)
		m_toolTip->render();
	if(m_contextMenu)
		m_contextMenu->render();
	presentFrame();
}

void Engine::drawGameScreen()
{
	Surface& surface = *m_surface;
	g_map.drawGameView();
	const Rect& area = m_gameAreaRect;
	drawStrip(surface, SLATE, area.x, area.y, area.w, area.h);
	// A one-pixel frame, shadowed above and left, lit below and right.
	const Rect& view = m_gameViewRect;
	drawStrip(surface, SHADOW_ACROSS, view.x - 1, view.y - 1, view.w + 2, 1);
	drawStrip(surface, SHADOW_DOWN, view.x - 1, view.y, 1, view.h + 1);
	drawStrip(surface, LIGHT_ACROSS, view.x, view.y + view.h, view.w + 1, 1);
	drawStrip(surface, LIGHT_DOWN, view.x + view.w, view.y, 1, view.h);
	surface.drawGameView(0, 0, GAME_VIEW_WIDTH, GAME_VIEW_HEIGHT, view.x, view.y, view.w, view.h);
	surface.setClipRect(view.x, view.y, view.w, view.h);
	g_map.drawOverlays(view.x, view.y, view.w, view.h, m_gameViewScale, m_tileSize);
	surface.resetClipRect();
	g_chat.render(m_consoleRect);
	for(GUI_Panel* panel : m_sidePanels)
		panel->render();
	drawSidebarButtons();
	// Its sidebar leaves it out; drawn last, it floats over every sidebar it is dragged across.
	if(m_draggedPanelWindow)
		m_draggedPanelWindow->render();
}

// The button rectangles are made here, each frame, and the mouse handling hit-tests the ones of
// the last frame drawn.
void Engine::drawSidebarButtons()
{
	const Rect& area = m_gameAreaRect;
	std::int32_t leftX = m_lastLeftSidebarId != NO_LEFT_SIDEBAR_ID ? area.x - 2 : area.x;
	std::int32_t rightX = area.x + area.w - 7;
	m_sidebarButtonRects[0] = Rect(leftX, area.y, SIDEBAR_BUTTON_WIDTH, SIDEBAR_BUTTON_HEIGHT);
	m_sidebarButtonRects[1] = Rect(leftX, area.y + SIDEBAR_BUTTON_HEIGHT, SIDEBAR_BUTTON_WIDTH, SIDEBAR_BUTTON_HEIGHT);
	m_sidebarButtonRects[2] = Rect(rightX, area.y, SIDEBAR_BUTTON_WIDTH, SIDEBAR_BUTTON_HEIGHT);
	m_sidebarButtonRects[3] = Rect(rightX, area.y + SIDEBAR_BUTTON_HEIGHT, SIDEBAR_BUTTON_WIDTH, SIDEBAR_BUTTON_HEIGHT);
	const bool enabled[4] = {m_roomForLeftSidebar, m_hasLeftSidebars, m_roomForRightSidebar, m_hasRightSidebars};
	for(size_t button = 0; button < 4; ++button)
	{
		const SidebarButtonLook& look = SIDEBAR_BUTTON_LOOKS[button];
		std::int32_t pictureX = look.normalX;
		if(!enabled[button])
			pictureX = look.disabledX;
		else if(m_sidebarButtonStates[button] == SIDEBAR_BUTTON_PRESSED)
			pictureX = look.pressedX;
		const Rect& rect = m_sidebarButtonRects[button];
		m_surface->drawPicture(SKIN_SHEET, pictureX, look.pictureY, rect.x, rect.y, rect.w, rect.h);
	}
}

void Engine::drawFrameStatistics(std::int32_t x)
{
	std::int32_t y = STATISTICS_TOP;
	if(m_showFps)
	{
		std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "%u FPS", unsigned(g_framesPerSecond));
		drawText(STATISTICS_FONT, x, y, g_formatBuffer, WHITE.red, WHITE.green, WHITE.blue, ALIGN_LEFT);
		y += STATISTICS_LINE;
	}
	if(m_showPing)
	{
		drawText(STATISTICS_FONT, x, y, "Ping:", WHITE.red, WHITE.green, WHITE.blue, ALIGN_LEFT);
		std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "%u ms", unsigned(g_pingMs));
		TextColor color = pingColor(g_pingMs);
		drawText(STATISTICS_FONT, x + PING_VALUE_OFFSET, y, g_formatBuffer, color.red, color.green, color.blue,
			ALIGN_LEFT);
	}
}

void Engine::drawRendererInfo(std::int32_t x)
{
	std::int32_t y = STATISTICS_TOP;
	auto line = [&](const char* format, auto value) {
		std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, format, value);
		drawText(STATISTICS_FONT, x, y, g_formatBuffer, WHITE.red, WHITE.green, WHITE.blue, ALIGN_RIGHT);
		y += STATISTICS_LINE;
	};
	line("%u FPS", unsigned(g_framesPerSecond));
	line("%u ms", unsigned(g_frameDelta));
	line("Ping: %u ms", unsigned(g_pingMs));
	line("Software: %s", m_surface->getApiText());
	line("Hardware: %s", m_surface->getAdapterName());
	line("VRAM: %u MB", unsigned(m_surface->getMemoryMB()));
}

// A sidebar that no longer fits is deleted at once with its windows; it leaves the list before its
// windows' close handlers run, so they never meet a half-deleted sidebar. Out of the game there are
// no sidebars to place, and laying them out would forget how many to build on entering the game
// (a console height changed from the main menu's options would do that).
void Engine::updateLayout()
{
	if(!m_inGame)
		return;
	std::vector<std::int32_t> ids;
	for(GUI_Panel* panel : m_sidePanels)
		ids.push_back(panel->getId());
	ScreenLayout layout =
		computeScreenLayout(m_windowWidth, m_windowHeight, m_consoleHeight, getMainPanelHeight(), ids);
	size_t index = 0;
	for(const SidebarPlace& place : layout.sidebars)
	{
		GUI_Panel* panel = m_sidePanels[index];
		if(!place.fits)
		{
			m_sidePanels.erase(m_sidePanels.begin() + std::ptrdiff_t(index));
			delete panel;
			continue;
		}
		panel->setRect(place.rect);
		// Sidebar 1 is as high as its windows; the others may have to shrink or close some.
		if(panel->getId() != FIXED_RIGHT_SIDEBAR_ID)
			panel->makeRoom(0);
		++index;
	}
	m_gameAreaRect = layout.gameAreaRect;
	m_gameViewRect = layout.gameViewRect;
	m_consoleRect = layout.consoleRect;
	m_tileSize = layout.tileSize;
	m_gameViewScale = layout.gameViewScale;
	m_lastLeftSidebarId = layout.lastLeftSidebarId;
	m_lastRightSidebarId = layout.lastRightSidebarId;
	m_hasLeftSidebars = layout.hasLeftSidebars;
	m_hasRightSidebars = layout.hasRightSidebars;
	m_roomForLeftSidebar = layout.roomForSidebar;
	m_roomForRightSidebar = layout.roomForSidebar;
}
