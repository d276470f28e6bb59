#pragma once

#include "foundation/Rect.h"

#include <SDL.h>
#include <cstdint>

struct ItemUI;

// The base of every widget. A holder (dialog window, panel window, container) owns its widgets,
// hands them input through these operations and asks them to draw once per frame. Widgets never
// call their window back: they report through the event queue (pushGuiEvent), so a handler runs
// only after the input or drawing call that caused it has returned.
//
// Coordinates are window client pixels. A builder gives the rect relative to the window; adding
// the widget to its holder turns it into screen coordinates through setRect. Key events arrive
// with the modifier mask already reduced to the Shift, Ctrl, Alt and GUI groups.
class GUI_Element
{
public:
	GUI_Element() = default;
	virtual ~GUI_Element() = default;
	GUI_Element(const GUI_Element&) = delete;
	GUI_Element& operator=(const GUI_Element&) = delete;

	virtual void setRect(const Rect& rect) { m_rect = rect; }
	// Called when the widget becomes, or stops being, its holder's focused child.
	virtual void activate() { m_active = true; }
	virtual void deactivate() { m_active = false; }
	// The item shown under the point, for dragging; most widgets show none.
	virtual ItemUI* hitTest(std::int32_t, std::int32_t) { return nullptr; }
	// Typed text as SDL hands it on: zero-terminated UTF-8. Each widget takes of it what it keeps.
	virtual void onTextInput(const char*) {}
	virtual void onKeyDown(const SDL_KeyboardEvent&) {}
	virtual void onKeyUp(const SDL_KeyboardEvent&) {}
	// inside: the pointer lies inside the holder.
	virtual void onMouseMove(std::int32_t, std::int32_t, bool) {}
	virtual void onLButtonDown(std::int32_t, std::int32_t) {}
	virtual void onLButtonUp(std::int32_t, std::int32_t) {}
	virtual void onRButtonDown(std::int32_t, std::int32_t) {}
	virtual void onRButtonUp(std::int32_t, std::int32_t) {}
	// The press the widget took ended without its release reaching the widget: the release went to
	// a dialog or menu that opened meanwhile, was dropped, or the game was left. The widget forgets
	// the press without acting on it. Holders pass it to every interactive child, as a release.
	virtual void cancelPress() {}
	// One wheel step; up is a step away from the user.
	virtual void onMouseWheel(std::int32_t, std::int32_t, bool) {}
	virtual void render() {}

	std::int32_t getId() const { return m_id; }
	const Rect& getRect() const { return m_rect; }
	bool isActive() const { return m_active; }
	bool isInteractive() const { return m_interactive; }
	// Only interactive widgets take presses and wheel steps and answer hit tests; there is no way
	// back, so builders set it once before adding the widget.
	void setInteractive() { m_interactive = true; }
	bool containsPoint(std::int32_t x, std::int32_t y) const { return m_rect.contains(x, y); }

protected:
	// The pointer counts as over the widget only while it is inside the holder too.
	bool isPointerOver(std::int32_t x, std::int32_t y, bool inside) const { return inside && containsPoint(x, y); }

	std::int32_t m_id = 0;
	Rect m_rect;
	bool m_active = false;
	bool m_interactive = false;
};
