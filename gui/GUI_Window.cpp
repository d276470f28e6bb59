/*
 * Runs one dialog: input arrives here and is either used by the window itself or passed to its
 * child list. Keys go to the focused child unless an unmodified Tab, Enter or Escape finds a use
 * first. A press that no child takes can start a drag by the title bar, which then keeps the moves
 * from the children until a release or cancelPress. Children hold screen coordinates, so each
 * change of the window's place runs through setRect.
 */
#include "gui/GUI_Window.h"

#include "engine/Engine.h"
#include "gui/GUI_Element.h"
#include "gui/Skin.h"

#include <algorithm>

namespace
{
const std::int32_t MAIN_MENU_DIALOG = 0;
const std::int32_t FIRST_FIELD_ELEMENT_ID = 3000;
const std::int32_t LAST_FIELD_ELEMENT_ID = 3500;
const std::int32_t TITLE_BAR_HEIGHT = 17;
const std::int32_t MAIN_MENU_MARGIN = 60;
}

GUI_Window::GUI_Window(const Rect& rect, const std::string& title, std::int32_t dialogType, DialogOwner owner)
	: m_title(title), m_dialogType(dialogType), m_owner(owner)
{
	setRect(rect);
}

GUI_Window::~GUI_Window() = default;

void GUI_Window::addChild(GUI_Element* child)
{
	m_children.add(child, m_rect.x, m_rect.y);
	if(child->getId() == FIRST_FIELD_ELEMENT_ID)
		setFocus(child);
}

void GUI_Window::setRect(const Rect& rect)
{
	// The shift is taken from the old rect, so it must come before m_rect is replaced: a window
	// built at (0, 0) and placed at (300, 250) moves its children by 300 and 250.
	m_children.offset(rect.x - m_rect.x, rect.y - m_rect.y);
	m_rect = rect;
}

void GUI_Window::moveTo(std::int32_t x, std::int32_t y)
{
	std::int32_t screenWidth = g_engine.getWindowWidth();
	std::int32_t screenHeight = g_engine.getWindowHeight();
	if(x + m_rect.w > screenWidth)
		x = screenWidth - m_rect.w;
	if(y + m_rect.h > screenHeight)
		y = screenHeight - m_rect.h;
	// The lower bound is applied last and wins: a window 1000 wide on an 800 wide screen gets x =
	// -200 and then 0.
	setRect(Rect(std::max(x, 0), std::max(y, 0), m_rect.w, m_rect.h));
}

void GUI_Window::placeOnScreen(std::int32_t screenWidth, std::int32_t screenHeight)
{
	// On an 800 by 600 screen a 200 by 100 dialog lands at (300, 250), and a main menu of that
	// size at (60, 440). Nothing is clamped here, so a dialog larger than the screen starts at a
	// negative position.
	if(m_dialogType == MAIN_MENU_DIALOG)
		setRect(Rect(MAIN_MENU_MARGIN, screenHeight - m_rect.h - MAIN_MENU_MARGIN, m_rect.w, m_rect.h));
	else
		setRect(Rect(screenWidth / 2 - m_rect.w / 2, screenHeight / 2 - m_rect.h / 2, m_rect.w, m_rect.h));
}

void GUI_Window::focusNextField()
{
	// Field 3000 is the fallback when the focus is elsewhere, on the last field or before a gap:
	// with 3000, 3001 and 3003, Tab on 3001 goes back to 3000. If 3000 is missing too, the focus
	// stays.
	GUI_Element* target = findChild(FIRST_FIELD_ELEMENT_ID);
	if(GUI_Element* focus = getFocus())
	{
		std::int32_t id = focus->getId();
		if(id >= FIRST_FIELD_ELEMENT_ID && id <= LAST_FIELD_ELEMENT_ID)
		{
			if(GUI_Element* next = findChild(id + 1))
				target = next;
		}
	}
	if(target)
		setFocus(target);
}

void GUI_Window::pressChild(GUI_Element* child)
{
	const Rect& rect = child->getRect();
	child->onLButtonDown(rect.x, rect.y);
	child->onLButtonUp(rect.x, rect.y);
}

// With a modifier held, Tab, Enter and Escape are plain keys for the focused child, so a text
// field can take Shift+Tab or Ctrl+Enter for itself.
void GUI_Window::onKeyDown(const SDL_KeyboardEvent& event)
{
	if(event.keysym.mod == 0)
	{
		SDL_Keycode key = event.keysym.sym;
		if(key == SDLK_TAB)
		{
			focusNextField();
			return;
		}
		GUI_Element* pressed = nullptr;
		if(key == SDLK_ESCAPE)
			pressed = findChild(DISMISS_ELEMENT_ID);
		else if(key == SDLK_RETURN || key == SDLK_KP_ENTER)
			pressed = findChild(CONFIRM_ELEMENT_ID);
		// Without such a child the key goes on to the focused one.
		if(pressed)
		{
			pressChild(pressed);
			return;
		}
	}
	if(GUI_Element* focus = getFocus())
		focus->onKeyDown(event);
}

void GUI_Window::onKeyUp(const SDL_KeyboardEvent& event)
{
	if(GUI_Element* focus = getFocus())
		focus->onKeyUp(event);
}

void GUI_Window::onTextInput(const char* text)
{
	if(GUI_Element* focus = getFocus())
		focus->onTextInput(text);
}

void GUI_Window::onLButtonDown(std::int32_t x, std::int32_t y)
{
	// The children come first, so a widget that takes a press on the title bar does not start a
	// drag.
	if(m_children.press(x, y, true))
		return;
	if(m_dialogType != MAIN_MENU_DIALOG && Rect(m_rect.x, m_rect.y, m_rect.w, TITLE_BAR_HEIGHT).contains(x, y))
	{
		m_dragging = true;
		// Keeps the grabbed point under the pointer: a window at x = 100 pressed at 130 has offset
		// 30, and a pointer at 150 then puts it at 120.
		m_dragOffsetX = x - m_rect.x;
		m_dragOffsetY = y - m_rect.y;
	}
}

void GUI_Window::onRButtonDown(std::int32_t x, std::int32_t y)
{
	m_children.press(x, y, false);
}

void GUI_Window::onMouseWheel(std::int32_t x, std::int32_t y, bool up)
{
	m_children.wheel(x, y, up);
}

void GUI_Window::onLButtonUp(std::int32_t x, std::int32_t y)
{
	m_dragging = false;
	m_children.release(x, y, true);
}

void GUI_Window::onRButtonUp(std::int32_t x, std::int32_t y)
{
	m_children.release(x, y, false);
}

void GUI_Window::cancelPress()
{
	m_dragging = false;
	m_children.cancelPress();
}

void GUI_Window::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	if(m_dragging)
	{
		moveTo(x - m_dragOffsetX, y - m_dragOffsetY);
		return;
	}
	m_children.move(x, y, inside);
}

void GUI_Window::renderFrame()
{
	Surface* surface = g_engine.getSurface().get();
	if(!surface)
		return;
	std::int32_t x = m_rect.x;
	std::int32_t y = m_rect.y;
	std::int32_t w = m_rect.w;
	std::int32_t h = m_rect.h;
	if(m_dialogType == MAIN_MENU_DIALOG)
	{
		surface->drawPictureTiled(SKIN_SHEET, 11, 214, 32, 32, x + 6, y + 6, w - 12, h - 12);
		surface->drawPicture(SKIN_SHEET, 43, 225, x, y, 5, 5);
		surface->drawPicture(SKIN_SHEET, 49, 225, x + w - 5, y, 5, 5);
		surface->drawPicture(SKIN_SHEET, 43, 231, x, y + h - 5, 5, 5);
		surface->drawPicture(SKIN_SHEET, 49, 231, x + w - 5, y + h - 5, 5, 5);
		surface->drawPictureTiled(SKIN_SHEET, 43, 214, 32, 6, x + 5, y, w - 10, 6);
		surface->drawPictureTiled(SKIN_SHEET, 0, 214, 6, 32, x, y + 5, 6, h - 10);
		surface->drawPictureTiled(SKIN_SHEET, 5, 214, 6, 32, x + w - 6, y + 5, 6, h - 10);
		surface->drawPictureTiled(SKIN_SHEET, 43, 219, 32, 6, x + 5, y + h - 6, w - 10, 6);
		return;
	}
	// The body leaves 17 pixels for the title bar and 4 for each other edge, so a 300 by 200
	// window gets 292 by 179.
	surface->drawPictureTiled(SKIN_SHEET, 0, 0, 96, 96, x + 4, y + 17, w - 8, h - 21);
	surface->drawPictureTiled(SKIN_SHEET, 114, 183, 96, 17, x + 4, y, w - 8, 17);
	surface->drawPicture(SKIN_SHEET, 106, 183, x, y, 4, 17);
	surface->drawPicture(SKIN_SHEET, 110, 183, x + w - 4, y, 4, 17);
	surface->drawPictureTiled(SKIN_SHEET, 256, 0, 4, 96, x, y + 17, 4, h - 17);
	surface->drawPictureTiled(SKIN_SHEET, 2, 193, 96, 4, x + 4, y + h - 4, w - 4, 4);
	surface->drawPictureTiled(SKIN_SHEET, 260, 0, 4, 96, x + w - 4, y + 17, 4, h - 20);
	g_engine.drawText(0, x + w / 2, y + 4, m_title, 143, 143, 143, 2);
}

// Children are not clipped to the window and draw whatever their flags.
void GUI_Window::render()
{
	// The frame is drawn first, since its background would otherwise cover the children.
	renderFrame();
	m_children.render();
}
