#pragma once

#include "engine/Engine.h"
#include "gui/GUI_Window.h"

#include <cstdint>
#include <vector>

// The engine state that the layout, entering the game and earlier input set, reached directly so
// a test can start from a known screen and a fresh pointer.
struct EngineTestAccess
{
	// Forgets the mouse mode, the drag, the held buttons and what the anti-automation rules
	// remember of earlier clicks.
	static void resetPointer(Engine& engine);
	static void setInGame(Engine& engine, bool inGame) { engine.m_inGame = inGame; }
	// A window of the test's own stands for the engine's, or none again (null).
	static void setWindow(Engine& engine, SDL_Window* window)
	{
		engine.m_window = window;
		engine.m_windowId = window ? SDL_GetWindowID(window) : 0;
	}
	static void setWindowSize(Engine& engine, std::int32_t width, std::int32_t height)
	{
		engine.m_windowWidth = width;
		engine.m_windowHeight = height;
	}
	static void setShowDebugLog(Engine& engine, bool shown) { engine.m_showDebugLog = shown; }
	static bool isDebugLogShown(const Engine& engine) { return engine.m_showDebugLog; }
	static bool isRendererInfoShown(const Engine& engine) { return engine.m_showRendererInfo; }
	// The game view of 15 x 11 squares of the size at the corner, the chat area below it.
	static void setGameView(Engine& engine, std::int32_t x, std::int32_t y, std::uint32_t tileSize);
	static void setSidebarButton(Engine& engine, std::uint8_t button, const Rect& rect)
	{
		engine.m_sidebarButtonRects[button] = rect;
	}
	static std::uint8_t getSidebarButtonState(const Engine& engine, std::uint8_t button)
	{
		return engine.m_sidebarButtonStates[button];
	}
	static void setSidebarRoom(Engine& engine, bool roomForLeft, bool hasLeft)
	{
		engine.m_roomForLeftSidebar = roomForLeft;
		engine.m_hasLeftSidebars = hasLeft;
	}
	static const std::vector<HotkeyUsage>& hotkeyUsages(const Engine& engine) { return engine.m_hotkeyUsages; }
	static std::vector<GUI_Panel*>& sidePanels(Engine& engine) { return engine.m_sidePanels; }
	// The current dialog and the ones waiting behind it, but for those of one kind.
	static std::size_t queuedDialogCount(const Engine& engine, std::int32_t exceptType)
	{
		std::size_t count = engine.m_currentDialog && engine.m_currentDialog->getDialogType() != exceptType ? 1 : 0;
		for(const GUI_Window* dialog : engine.m_waitingDialogs)
			count += dialog->getDialogType() != exceptType ? 1 : 0;
		return count;
	}
	// The current dialog, then the ones waiting behind it in their order.
	static std::vector<GUI_Window*> dialogs(const Engine& engine)
	{
		std::vector<GUI_Window*> open(engine.m_waitingDialogs.begin(), engine.m_waitingDialogs.end());
		if(engine.m_currentDialog)
			open.insert(open.begin(), engine.m_currentDialog);
		return open;
	}
	// Dialogs closed and waiting for the end of the frame to be deleted.
	static std::size_t closedDialogCount(const Engine& engine) { return engine.m_closedDialogs.size(); }
	static std::int32_t getLastLeftSidebarId(const Engine& engine) { return engine.m_lastLeftSidebarId; }
	static const std::vector<std::uint16_t>& getClickHistory(const Engine& engine) { return engine.m_mouseClicks; }
	static std::int32_t getDragStartX(const Engine& engine) { return engine.m_dragStartX; }
};
