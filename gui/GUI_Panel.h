#pragma once

#include "foundation/Rect.h"

#include <cstdint>

struct ItemUI;

// A sidebar column with its docked panel windows, as far as the engine uses one yet: a rectangle
// with an id that is handed the pointer events over it.
class GUI_Panel
{
public:
	GUI_Panel(const Rect& rect, std::int32_t id) : m_rect(rect), m_id(id) {}
	virtual ~GUI_Panel() = default;

	bool containsPoint(std::int32_t x, std::int32_t y) const { return m_rect.contains(x, y); }
	std::int32_t getId() const { return m_id; }
	const Rect& getRect() const { return m_rect; }

	virtual void onLButtonDown(std::int32_t, std::int32_t) {}
	virtual void onLButtonUp(std::int32_t, std::int32_t) {}
	virtual void onRButtonDown(std::int32_t, std::int32_t) {}
	virtual void onRButtonUp(std::int32_t, std::int32_t) {}
	virtual void onMouseMove(std::int32_t, std::int32_t, bool) {}
	virtual void onMouseWheel(std::int32_t, std::int32_t, bool) {}
	// The item shown under the point in a panel window, or null.
	virtual ItemUI* hitTest(std::int32_t, std::int32_t) { return nullptr; }

protected:
	Rect m_rect;
	std::int32_t m_id;
};
