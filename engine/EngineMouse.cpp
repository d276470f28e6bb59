#include "engine/Engine.h"

#include "engine/Cursors.h"
#include "engine/Globals.h"
#include "engine/MatchedModifiers.h"
#include "engine/MouseMode.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "gui/DiagnosticsConsole.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_Panel.h"
#include "gui/GUI_Window.h"
#include "net/Connection.h"
#include "net/ProtocolGame.h"
#include "ui/dialogs/MoveItemsDialog.h"
#include "world/Creature.h"
#include "world/Item.h"
#include "world/Map.h"
#include "world/Tile.h"

#include <algorithm>
#include <climits>
#include <iterator>

// The mouse side of the engine: the routing of presses, releases, moves and wheel steps, the
// mouse modes with their cursors, dragging and the sidebar buttons. An open context menu takes
// the pointer alone; otherwise the console, when shown, then the dialog on top take it, and a
// press or wheel step outside that dialog does nothing. In the game the panels, the game view,
// the chat area and the sidebar buttons follow; out of it the main menu. The click on the game
// view itself is in EngineClicks.cpp.
//
// Whatever takes a press hears it end, as under a toolkit's pointer grab: by its release when the
// release reaches it, else by a cancel, for the release may go to a dialog or menu that opened
// meanwhile, be dropped, or come after the game was left.

namespace
{
// A press and its release this close together count as a fast release.
const std::uint32_t FAST_RELEASE_MS = 25;
const std::uint16_t FAST_RELEASE_COUNT_LIMIT = 30;
// Beyond this many fast releases in a row, fast releases are dropped.
const std::uint16_t FAST_RELEASES_TOLERATED = 10;

// Button codes of the click recorder.
const std::int32_t LEFT_PRESS = 1;
const std::int32_t LEFT_RELEASE = 2;
const std::int32_t RIGHT_PRESS = 3;
const std::int32_t RIGHT_RELEASE = 4;

const std::uint8_t LEFT_BUTTON = 1;
const std::uint8_t RIGHT_BUTTON = 2;

// The kinds of receiver of presses and releases.
const std::uint8_t RECEIVER_NONE = 0;
const std::uint8_t RECEIVER_CONSOLE = 1;
const std::uint8_t RECEIVER_WINDOW = 2;
const std::uint8_t RECEIVER_GAME = 3;

// A drag begins this many pixels from where the thing was pressed.
const std::int64_t DRAG_DISTANCE = 5;
// The id a thing location gives a creature on the map.
const std::uint16_t CREATURE_THING_ID = 98;

// The sidebar buttons, in the order of their rectangles, and their press states.
enum SidebarButton : std::uint8_t
{
	SIDEBAR_OPEN_LEFT = 0,
	SIDEBAR_CLOSE_LEFT = 1,
	SIDEBAR_OPEN_RIGHT = 2,
	SIDEBAR_CLOSE_RIGHT = 3
};
const std::uint8_t BUTTON_IDLE = 0;
const std::uint8_t BUTTON_PRESSED_INSIDE = 1;
const std::uint8_t BUTTON_PRESSED_OUTSIDE = 2;
const std::uint32_t SIDEBAR_HINT_DELAY = 500;

std::uint8_t cursorOfMode(std::uint8_t mode)
{
	switch(mode)
	{
		case MOUSE_MODE_DRAG:
		case MOUSE_MODE_USE_WITH:
		case MOUSE_MODE_TRADE_WITH:
			return CURSOR_MOVE;
		case MOUSE_MODE_HELP:
			return CURSOR_HELP;
		default:
			return CURSOR_DEFAULT;
	}
}

bool isFarFromPlayer(const Tile& tile)
{
	Creature* player = g_map.getLocalPlayer();
	return player && (tile.getPosition().distanceX(player->getPosition()) > 1 ||
		tile.getPosition().distanceY(player->getPosition()) > 1);
}
}

// [SECTION] Shared operations

void Engine::setMouseMode(std::uint8_t mode)
{
	m_mouseMode = mode;
	setCursor(cursorOfMode(mode));
}

void Engine::setThingLocation(std::uint8_t index, std::uint32_t creatureId, std::uint16_t thingId, std::uint16_t x,
	std::uint16_t y, std::uint8_t z, std::uint8_t stackPos)
{
	ThingLocation& location = getThingLocation(index);
	location.m_creatureId = creatureId;
	location.m_thingId = thingId;
	location.m_position = Position(x, y, z);
	location.m_stackPos = stackPos;
}

void Engine::setDragStart(std::int32_t x, std::int32_t y)
{
	m_dragStartX = x;
	m_dragStartY = y;
}

void Engine::dropThing(std::uint16_t x, std::uint16_t y, std::uint8_t z)
{
	const ThingLocation& source = m_thingLocations[0];
	std::uint16_t count = m_thingLocations[1].m_thingId;
	Position destination(x, y, z);
	if(count <= 1)
	{
		g_game.sendMove(source.m_position, source.m_thingId, source.m_stackPos, destination, 1);
		return;
	}
	std::uint16_t modifiers = heldKeyModifiers();
	if(modifiers == KMOD_CTRL)
		g_game.sendMove(source.m_position, source.m_thingId, source.m_stackPos, destination, count);
	else if(modifiers == KMOD_SHIFT)
		g_game.sendMove(source.m_position, source.m_thingId, source.m_stackPos, destination, 1);
	else
	{
		setThingLocation(1, 0, count, x, y, z, 0);
		openMoveItemsDialog();
	}
}

void Engine::notifyMouseClick()
{
	if(!m_inGame || !g_connection || !g_connection->getProtocol())
		return;
	ProtocolGame* protocol = g_connection->getProtocol()->getProtocolGame();
	if(protocol && protocol->canSend())
		protocol->sendAutoWalkNotice();
}

GUI_Window* Engine::getInputWindow() const
{
	if(m_currentDialog)
		return m_currentDialog;
	return m_inGame ? nullptr : m_mainMenuWindow;
}

Engine::PressReceiver Engine::currentReceiver() const
{
	if(m_showDebugLog)
		return {RECEIVER_CONSOLE, nullptr};
	if(GUI_Window* window = getInputWindow())
		return {RECEIVER_WINDOW, window};
	return {m_inGame ? RECEIVER_GAME : RECEIVER_NONE, nullptr};
}

void Engine::cancelPress()
{
	PressReceiver owner = m_pressOwner;
	m_pressOwner = PressReceiver();
	switch(owner.kind)
	{
		case RECEIVER_CONSOLE:
			DiagnosticsConsole::cancelPress();
			break;
		case RECEIVER_WINDOW:
			owner.window->cancelPress();
			break;
		case RECEIVER_GAME:
			for(GUI_Panel* panel : m_sidePanels)
				panel->cancelPress();
			g_chat.cancelPress();
			std::fill(std::begin(m_sidebarButtonStates), std::end(m_sidebarButtonStates), BUTTON_IDLE);
			break;
		default:
			break;
	}
}

void Engine::forgetPressWindow(const GUI_Window* window)
{
	// The game and the console hold a press without a window.
	if(window && m_pressOwner.window == window)
		m_pressOwner = PressReceiver();
}

GUI_Panel* Engine::findPanelAt(std::int32_t x, std::int32_t y) const
{
	for(GUI_Panel* panel : m_sidePanels)
		if(panel->containsPoint(x, y))
			return panel;
	return nullptr;
}

// [SECTION] Presses

void Engine::onLButtonDown(std::int32_t x, std::int32_t y)
{
	onButtonDown(x, y, true);
}

void Engine::onRButtonDown(std::int32_t x, std::int32_t y)
{
	onButtonDown(x, y, false);
}

void Engine::onButtonDown(std::int32_t x, std::int32_t y, bool left)
{
	m_mouseDownTime = g_tickStamp;
	m_heldMouseButtons |= left ? LEFT_BUTTON : RIGHT_BUTTON;
	if(recordMouseClick(x, y, left ? LEFT_PRESS : RIGHT_PRESS))
		return;
	if(m_mouseMode != MOUSE_MODE_NONE)
	{
		if(m_classicControl && ((left && m_mouseMode == MOUSE_MODE_RIGHT_HELD) ||
			(!left && m_mouseMode == MOUSE_MODE_LEFT_HELD)))
			setMouseMode(MOUSE_MODE_BOTH_HELD);
		return;
	}
	if(m_contextMenu)
		return;
	// A press held by the other button elsewhere ends first.
	PressReceiver receiver = currentReceiver();
	if(!(receiver == m_pressOwner))
		cancelPress();
	m_pressOwner = receiver;
	discardToolTip();
	if(m_showDebugLog)
	{
		left ? DiagnosticsConsole::onLButtonDown(x, y) : DiagnosticsConsole::onRButtonDown(x, y);
		return;
	}
	GUI_Window* window = getInputWindow();
	if(window || !m_inGame)
	{
		if(window && window->containsPoint(x, y))
			left ? window->onLButtonDown(x, y) : window->onRButtonDown(x, y);
		return;
	}
	// A press that finds no thing forgets the last one, so a later small move cannot drag a thing
	// the player did not press.
	setDragStart(NO_DRAG_START, NO_DRAG_START);
	if(GUI_Panel* panel = findPanelAt(x, y))
		left ? panel->onLButtonDown(x, y) : panel->onRButtonDown(x, y);
	else if(m_gameViewRect.contains(x, y))
		pressGameView(x, y, left);
	else if(left)
	{
		g_chat.onLButtonDown(m_consoleRect, x, y);
		pressSidebarButtons(x, y);
	}
	else
		g_chat.onRButtonDown(m_consoleRect, x, y);
}

void Engine::pressGameView(std::int32_t x, std::int32_t y, bool left)
{
	Creature* creature = nullptr;
	Tile* tile = g_map.getTileAtScreenPoint(x, y, m_gameViewRect, m_tileSize, m_gameViewScale, creature, true);
	if(!left)
	{
		if(tile && isFarFromPlayer(*tile))
			notifyMouseClick();
		setMouseMode(MOUSE_MODE_RIGHT_HELD);
		return;
	}
	if(Thing* thing = tile ? tile->getTopLookItem() : nullptr)
	{
		if(isFarFromPlayer(*tile))
			notifyMouseClick();
		Item* item = thing->getItem();
		const Position& position = tile->getPosition();
		setThingLocation(0, creature ? creature->getId() : 0, item ? item->getId() : CREATURE_THING_ID, position.x,
			position.y, position.z, tile->getStackPos(thing));
		m_thingLocations[1].m_thingId = item ? item->getCount() : 1;
		setDragStart(x, y);
	}
	setMouseMode(MOUSE_MODE_LEFT_HELD);
}

void Engine::pressSidebarButtons(std::int32_t x, std::int32_t y)
{
	for(std::uint8_t first : {SIDEBAR_OPEN_LEFT, SIDEBAR_OPEN_RIGHT})
		for(std::uint8_t button = first; button < first + 2; ++button)
			if(m_sidebarButtonRects[button].contains(x, y))
			{
				m_sidebarButtonStates[button] = BUTTON_PRESSED_INSIDE;
				break;
			}
}

// [SECTION] Releases

void Engine::onLButtonUp(std::int32_t x, std::int32_t y)
{
	onButtonUp(x, y, true);
}

void Engine::onRButtonUp(std::int32_t x, std::int32_t y)
{
	onButtonUp(x, y, false);
}

void Engine::onButtonUp(std::int32_t x, std::int32_t y, bool left)
{
	m_heldMouseButtons &= std::uint8_t(~(left ? LEFT_BUTTON : RIGHT_BUTTON));
	PressReceiver reached;
	if(acceptRelease(x, y, left))
	{
		// A drag starts only from a press the left button still holds.
		if(left)
			setDragStart(NO_DRAG_START, NO_DRAG_START);
		if(!endMouseMode(x, y, left))
			reached = releaseToWidgets(x, y, left);
	}
	// A release that a mouse mode took, that was dropped, or that went elsewhere never reached
	// what took the press, yet the button is up.
	if(!(reached == m_pressOwner))
		cancelPress();
	else if(m_heldMouseButtons == 0)
		m_pressOwner = PressReceiver();
}

bool Engine::acceptRelease(std::int32_t x, std::int32_t y, bool left)
{
	bool fast = g_tickStamp - m_mouseDownTime < FAST_RELEASE_MS;
	if(fast && m_autoClicks < FAST_RELEASE_COUNT_LIMIT)
		++m_autoClicks;
	else if(m_autoClicks > 0)
		--m_autoClicks;
	bool dropped = (fast && m_autoClicks > FAST_RELEASES_TOLERATED) ||
		recordMouseClick(x, y, left ? LEFT_RELEASE : RIGHT_RELEASE);
	if(dropped)
	{
		// The button is up all the same: a mode or a drag start its press left behind would turn a
		// later move without a button into a drag, and the next click into a drop.
		setMouseMode(MOUSE_MODE_NONE);
		setDragStart(NO_DRAG_START, NO_DRAG_START);
	}
	return !dropped;
}

bool Engine::endMouseMode(std::int32_t x, std::int32_t y, bool left)
{
	std::uint8_t mode = m_mouseMode;
	if(mode == MOUSE_MODE_NONE)
		return false;
	bool waitingForTarget = mode == MOUSE_MODE_USE_WITH || mode == MOUSE_MODE_TRADE_WITH;
	// Anything in front of the game view, the help mode, and a right release while a target is
	// awaited cancel the mode.
	if(!m_inGame || m_contextMenu || m_toolTip || m_showDebugLog || m_currentDialog || mode == MOUSE_MODE_HELP ||
		(!left && waitingForTarget))
	{
		setMouseMode(MOUSE_MODE_NONE);
		return true;
	}
	std::uint8_t ownMode = left ? MOUSE_MODE_LEFT_HELD : MOUSE_MODE_RIGHT_HELD;
	bool otherHeld = (m_heldMouseButtons & (left ? RIGHT_BUTTON : LEFT_BUTTON)) != 0;
	if(mode == ownMode || (mode == MOUSE_MODE_BOTH_HELD && !otherHeld))
	{
		setMouseMode(MOUSE_MODE_NONE);
		click(x, y, left, mode == MOUSE_MODE_BOTH_HELD);
		return true;
	}
	if(!left)
		return true;
	if(mode == MOUSE_MODE_DRAG)
	{
		// The panel under the point takes the drop itself while the mode is still set.
		Creature* creature = nullptr;
		if(GUI_Panel* panel = findPanelAt(x, y))
			panel->onLButtonUp(x, y);
		else if(m_gameViewRect.contains(x, y))
		{
			if(Tile* tile = g_map.getTileAtScreenPoint(x, y, m_gameViewRect, m_tileSize, m_gameViewScale, creature, true))
				dropThing(tile->getPosition().x, tile->getPosition().y, tile->getPosition().z);
		}
		setMouseMode(MOUSE_MODE_NONE);
	}
	else if(mode == MOUSE_MODE_USE_WITH)
	{
		useWith(x, y);
		setMouseMode(MOUSE_MODE_NONE);
	}
	else if(mode == MOUSE_MODE_TRADE_WITH)
	{
		tradeWith(x, y);
		setMouseMode(MOUSE_MODE_NONE);
	}
	return true;
}

Engine::PressReceiver Engine::releaseToWidgets(std::int32_t x, std::int32_t y, bool left)
{
	if(m_contextMenu)
	{
		// A left release chooses the entry under it; either release closes the menu.
		if(left)
			m_contextMenu->onClick(x, y);
		closeContextMenu();
		return PressReceiver();
	}
	discardToolTip();
	PressReceiver receiver = currentReceiver();
	// What took the press hears it end before the receiver acts on the release, which may open
	// or close windows.
	if(!(receiver == m_pressOwner))
		cancelPress();
	if(m_showDebugLog)
	{
		left ? DiagnosticsConsole::onLButtonUp(x, y) : DiagnosticsConsole::onRButtonUp(x, y);
		return receiver;
	}
	GUI_Window* window = getInputWindow();
	if(window || !m_inGame)
	{
		if(window)
			left ? window->onLButtonUp(x, y) : window->onRButtonUp(x, y);
		return receiver;
	}
	for(size_t i = 0; i < m_sidePanels.size(); ++i)
		left ? m_sidePanels[i]->onLButtonUp(x, y) : m_sidePanels[i]->onRButtonUp(x, y);
	if(!left)
	{
		g_chat.onRButtonUp(m_consoleRect, x, y);
		return receiver;
	}
	g_chat.onLButtonUp(m_consoleRect, x, y);
	releaseSidebarButtons();
	return receiver;
}

void Engine::releaseSidebarButtons()
{
	struct SidebarSide
	{
		std::uint8_t openButton;
		std::int32_t* lastId;
		// The last id while the side has no sidebar of its own.
		std::int32_t noneId;
		std::int32_t firstId;
	};
	const SidebarSide sides[] = {
		{SIDEBAR_OPEN_LEFT, &m_lastLeftSidebarId, NO_LEFT_SIDEBAR_ID, FIRST_LEFT_SIDEBAR_ID},
		{SIDEBAR_OPEN_RIGHT, &m_lastRightSidebarId, FIXED_RIGHT_SIDEBAR_ID, FIRST_EXTRA_RIGHT_SIDEBAR_ID},
	};
	for(const SidebarSide& side : sides)
	{
		std::uint8_t& openState = m_sidebarButtonStates[side.openButton];
		std::uint8_t& closeState = m_sidebarButtonStates[side.openButton + 1];
		std::int32_t& lastId = *side.lastId;
		if(openState == BUTTON_PRESSED_INSIDE)
		{
			// The layout deletes the new sidebar again when it does not fit.
			lastId = lastId == side.noneId ? side.firstId : lastId + 1;
			m_sidePanels.push_back(new GUI_Panel(Rect(), lastId));
			updateLayout();
		}
		else if(closeState == BUTTON_PRESSED_INSIDE && lastId != side.noneId)
		{
			auto last = std::find_if(m_sidePanels.begin(), m_sidePanels.end(),
				[&](GUI_Panel* panel) { return panel->getId() == lastId; });
			if(last != m_sidePanels.end())
			{
				// Off the list first: its windows' close handlers run inside the delete.
				GUI_Panel* panel = *last;
				m_sidePanels.erase(last);
				delete panel;
			}
			updateLayout();
		}
		openState = BUTTON_IDLE;
		closeState = BUTTON_IDLE;
	}
}

// [SECTION] Moves and wheel steps

void Engine::onMouseMove(std::int32_t x, std::int32_t y)
{
	m_mouseX = x;
	m_mouseY = y;
	if(m_contextMenu)
	{
		m_contextMenu->onMouseMove(x, y, m_contextMenu->containsPoint(x, y));
		return;
	}
	discardToolTip();
	if(m_showDebugLog)
	{
		DiagnosticsConsole::onMouseMove(x, y, true);
		return;
	}
	GUI_Window* window = getInputWindow();
	if(window || !m_inGame)
	{
		if(window)
			window->onMouseMove(x, y, window->containsPoint(x, y));
		return;
	}
	// The drag begins before the panels see the move, so a slot the first move lands on already
	// knows a thing is dragged over it.
	if(m_mouseMode == MOUSE_MODE_LEFT_HELD && m_dragStartX != NO_DRAG_START &&
		(std::abs(std::int64_t(x) - m_dragStartX) >= DRAG_DISTANCE ||
			std::abs(std::int64_t(y) - m_dragStartY) >= DRAG_DISTANCE))
	{
		m_mouseMode = MOUSE_MODE_DRAG;
		setDragStart(NO_DRAG_START, NO_DRAG_START);
	}
	for(GUI_Panel* panel : m_sidePanels)
		panel->onMouseMove(x, y, panel->containsPoint(x, y));
	hoverSidebarButtons(x, y);
	g_chat.onMouseMove(m_consoleRect, x, y);
	if(m_mouseMode >= MOUSE_MODE_DRAG)
		g_requestedCursor = cursorOfMode(m_mouseMode);
}

void Engine::hoverSidebarButtons(std::int32_t x, std::int32_t y)
{
	struct SidebarHint
	{
		// Room for another sidebar, or a sidebar that may be closed.
		bool Engine::*condition;
		const char* whenTrue;
		const char* whenFalse;
	};
	static const SidebarHint hints[] = {
		{&Engine::m_roomForLeftSidebar, "Open new sidebar",
			"Enlarge client or reduce game window to make room for further sidebar"},
		{&Engine::m_hasLeftSidebars, "Close this sidebar", "Last sidebar cannot be closed"},
		{&Engine::m_roomForRightSidebar, "Open new sidebar",
			"Enlarge client or reduce game window to make room for further sidebar"},
		{&Engine::m_hasRightSidebars, "Close this sidebar", "Last sidebar cannot be closed"},
	};
	for(std::uint8_t button = 0; button < 4; ++button)
	{
		bool inside = m_sidebarButtonRects[button].contains(x, y);
		std::uint8_t& state = m_sidebarButtonStates[button];
		if(state == BUTTON_PRESSED_INSIDE && !inside)
			state = BUTTON_PRESSED_OUTSIDE;
		else if(state == BUTTON_PRESSED_OUTSIDE && inside)
			state = BUTTON_PRESSED_INSIDE;
		if(inside)
		{
			const SidebarHint& hint = hints[button];
			showToolTip(x, y, this->*hint.condition ? hint.whenTrue : hint.whenFalse, SIDEBAR_HINT_DELAY);
		}
	}
}

void Engine::onMouseWheel(std::int32_t x, std::int32_t y, bool up)
{
	if(m_contextMenu)
		return;
	discardToolTip();
	if(m_showDebugLog)
	{
		DiagnosticsConsole::onMouseWheel(x, y, up);
		return;
	}
	GUI_Window* window = getInputWindow();
	if(window || !m_inGame)
	{
		if(window && window->containsPoint(x, y))
			window->onMouseWheel(x, y, up);
		return;
	}
	if(GUI_Panel* panel = findPanelAt(x, y))
		panel->onMouseWheel(x, y, up);
	else
		g_chat.onMouseWheel(m_consoleRect, x, y, up);
}
