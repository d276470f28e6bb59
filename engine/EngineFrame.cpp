#include "engine/Engine.h"

#include "engine/Globals.h"
#include "engine/Program.h"
#include "foundation/DebugLog.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_Panel.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_ToolTip.h"
#include "gui/GUI_Window.h"

#include <cstdio>

namespace
{
// The main-menu background: the 640 x 480 region of sheet 0, stretched over the whole window.
const std::uint16_t BACKGROUND_SHEET = 0;
const std::int32_t BACKGROUND_WIDTH = 640;
const std::int32_t BACKGROUND_HEIGHT = 480;

const std::uint8_t STATISTICS_FONT = 1;
const std::int32_t STATISTICS_TOP = 5;
const std::int32_t STATISTICS_LINE = 14;
const std::int32_t OUT_OF_GAME_STATISTICS_X = 5;
const std::int32_t IN_GAME_STATISTICS_INDENT = 12;
// The ping value follows its label "Ping:".
const std::int32_t PING_VALUE_OFFSET = 31;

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
}

// One frame through the current surface, back to front: out of the game the background and the
// main menu, the side panels with the dragged panel window over them, the statistics, the current
// dialog, the diagnostics console, the tooltip and last the context menu. The game view and chat
// take their places once they exist.
void Engine::renderFrame()
{
	if(!m_surface)
		return;
	m_surface->beginFrame();
	if(!m_inGame)
	{
		m_surface->drawPictureScaled(BACKGROUND_SHEET, 0, 0, BACKGROUND_WIDTH, BACKGROUND_HEIGHT, 0, 0,
			m_windowWidth, m_windowHeight);
	}
	for(GUI_Panel* panel : m_sidePanels)
		panel->render();
	// Above every panel, so that it can be dragged over any of them.
	if(m_draggedPanelWindow)
		m_draggedPanelWindow->render();
	if(!m_inGame && m_mainMenuWindow)
		m_mainMenuWindow->render();
	drawFrameStatistics(m_inGame ? m_gameAreaRect.x + IN_GAME_STATISTICS_INDENT : OUT_OF_GAME_STATISTICS_X);
	if(m_currentDialog)
		m_currentDialog->render();
	if(m_showDebugLog)
		DebugLog::render(0, 0, m_windowWidth, m_windowHeight);
	if(m_toolTip)
		m_toolTip->render();
	if(m_contextMenu)
		m_contextMenu->render();
	m_surface->endFrame();
}

void Engine::drawFrameStatistics(std::int32_t x)
{
	std::int32_t y = STATISTICS_TOP;
	if(m_showFps)
	{
		std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "%u FPS", unsigned(g_framesPerSecond));
		drawText(STATISTICS_FONT, x, y, g_formatBuffer, WHITE.red, WHITE.green, WHITE.blue, 0);
		y += STATISTICS_LINE;
	}
	if(m_showPing)
	{
		drawText(STATISTICS_FONT, x, y, "Ping:", WHITE.red, WHITE.green, WHITE.blue, 0);
		std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "%u ms", unsigned(g_pingMs));
		TextColor color = pingColor(g_pingMs);
		drawText(STATISTICS_FONT, x + PING_VALUE_OFFSET, y, g_formatBuffer, color.red, color.green, color.blue, 0);
	}
}

// Places the sidebars, the game view and the console for the window size, once they exist.
void Engine::updateLayout()
{
}
