#pragma once

#include "foundation/Rect.h"
#include "gui/ChildList.h"
#include "gui/DialogOwner.h"

#include <SDL.h>
#include <cstdint>
#include <string>

// The framed window of every dialog. It owns its widgets, keeps one of them focused, turns Tab,
// Enter and Escape into focus moves and presses, passes mouse input to the child under the
// pointer, can be dragged by its 17-pixel title bar and draws its frame from the skin.
//
// Element ids with a role: CONFIRM_ELEMENT_ID is pressed by Enter, DISMISS_ELEMENT_ID by Escape, and
// Tab walks the text fields from 3000 upwards (at most 3500). Dialog type 0, the main menu, has a
// title-less frame, a fixed place and never drags.
const std::int32_t CONFIRM_ELEMENT_ID = 2000;
const std::int32_t DISMISS_ELEMENT_ID = 2001;

class GUI_Window
{
public:
	// Builders pass the rect at (0, 0) and leave the placing to placeOnScreen.
	GUI_Window(const Rect& rect, const std::string& title, std::int32_t dialogType, DialogOwner owner);
	~GUI_Window();
	GUI_Window(const GUI_Window&) = delete;
	GUI_Window& operator=(const GUI_Window&) = delete;

	// Takes ownership; the child's rect, relative to the window, becomes a screen rect. The child
	// with id 3000 takes the focus.
	void addChild(GUI_Element* child);
	// The first direct child with the id, or null.
	GUI_Element* findChild(std::int32_t elementId) const { return m_children.find(elementId); }
	// The same child when it is a Widget, else null.
	template<typename Widget>
	Widget* findChildAs(std::int32_t elementId) const
	{
		return m_children.findAs<Widget>(elementId);
	}
	// Deletes a child of this window.
	void removeChild(GUI_Element* child) { m_children.remove(child); }
	void clearChildren() { m_children.clear(); }
	void setFocus(GUI_Element* child) { m_children.setFocus(child); }
	GUI_Element* getFocus() const { return m_children.getFocus(); }

	// Moves the children along with the top-left corner; they keep their size.
	void setRect(const Rect& rect);
	const Rect& getRect() const { return m_rect; }
	// The drag move: the window stays inside the engine window, or at its top-left corner when it
	// is larger.
	void moveTo(std::int32_t x, std::int32_t y);
	// Centred, or for the main menu 60 pixels from the left and bottom edges.
	void placeOnScreen(std::int32_t screenWidth, std::int32_t screenHeight);
	bool containsPoint(std::int32_t x, std::int32_t y) const { return m_rect.contains(x, y); }
	std::int32_t getDialogType() const { return m_dialogType; }
	DialogOwner getOwner() const { return m_owner; }
	const std::string& getTitle() const { return m_title; }
	const std::vector<GUI_Element*>& getChildren() const { return m_children.items(); }
	// The engine marks a dialog it has closed: it stays alive until the engine deletes it.
	void markClosed() { m_closed = true; }
	bool isClosed() const { return m_closed; }

	void onKeyDown(const SDL_KeyboardEvent& event);
	void onKeyUp(const SDL_KeyboardEvent& event);
	void onTextInput(const char* text);
	// The engine passes presses and wheel steps only inside the window, releases wherever they are.
	void onLButtonDown(std::int32_t x, std::int32_t y);
	void onLButtonUp(std::int32_t x, std::int32_t y);
	void onRButtonDown(std::int32_t x, std::int32_t y);
	void onRButtonUp(std::int32_t x, std::int32_t y);
	// Ends a press without a release, as GUI_Element::cancelPress.
	void cancelPress();
	void onMouseMove(std::int32_t x, std::int32_t y, bool inside);
	void onMouseWheel(std::int32_t x, std::int32_t y, bool up);
	void render();

private:
	// A press and release at the child's top-left corner, as a click would make them.
	void pressChild(GUI_Element* child);
	void focusNextField();
	void renderFrame();

	ChildList m_children;
	std::string m_title;
	std::int32_t m_dialogType;
	DialogOwner m_owner;
	std::int32_t m_dragOffsetX = 0;
	std::int32_t m_dragOffsetY = 0;
	Rect m_rect;
	bool m_dragging = false;
	bool m_closed = false;
};
