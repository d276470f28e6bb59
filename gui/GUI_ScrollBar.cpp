/*
 * Keeps a scroll bar's value, thumb and press state in step for either axis. A new rect or maximum
 * recomputes the travel and the ratios and ends in setValue, the one place where the value is
 * clamped, stored and reported; arrows, paging and wheel reach it through stepBy, a drag directly.
 * A press only records its state and takes its first step. From then on onMouseMove serves drags,
 * while render carries out the timed repeats.
 */
#include "gui/GUI_ScrollBar.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "gui/Skin.h"

#include <algorithm>
#include <cmath>

namespace
{
const std::int32_t BREADTH = 12;
const std::int32_t ARROW = 12;
const std::int32_t THUMB = 12;
const std::int32_t CAP = 6;
const std::int32_t PAGE = 10;
const std::uint32_t ARROW_REPEAT_MS = 100;
const std::uint32_t PAGE_REPEAT_MS = 200;

struct SkinSpot
{
	std::int32_t x, y;
};

// The skin pictures of one axis; sizes along the axis come first.
struct BarPictures
{
	SkinSpot track;
	std::int32_t trackTile;
	SkinSpot firstArrow, firstArrowPressed, secondArrow, secondArrowPressed;
	SkinSpot thumb, secondCap, middle;
	std::int32_t middleTile;
};
const BarPictures HORIZONTAL = {{2, 199}, 96, {232, 76}, {234, 134}, {244, 76}, {246, 134}, {220, 64}, {226, 64},
	{290, 0}, 32};
const BarPictures VERTICAL = {{264, 0}, 96, {232, 64}, {234, 122}, {244, 64}, {246, 122}, {220, 64}, {220, 70},
	{278, 0}, 32};

// A float product as an integer within [low, high]; out-of-range and NaN products never reach the
// conversion, which would be undefined for them.
std::int32_t truncateInto(float value, std::int32_t low, std::int32_t high)
{
	// Written as a negated comparison because any comparison with NaN is false: NaN ends up here
	// and yields low, where a plain "value <= low" would let it through.
	if(!(value > float(low)))
		return low;
	if(value >= float(high))
		return high;
	return std::int32_t(value);
}
}

GUI_ScrollBar::GUI_ScrollBar(bool vertical, const Rect& rect, std::int32_t maximum, std::int32_t value,
	std::int32_t elementId)
	: m_repeatStamp(g_tickStamp), m_vertical(vertical)
{
	setRect(rect);
	m_id = elementId;
	// The maximum must come before the value, which would otherwise be clamped to 0. No handler is
	// set yet, so nothing is reported.
	if(maximum != 0)
		setMaximum(maximum);
	if(value != 0)
		setValue(value);
}

void GUI_ScrollBar::setRect(const Rect& rect)
{
	if(rect == m_rect)
		return;
	m_rect = rect;
	// The travel depends on the length, so the geometry is derived again from the unchanged
	// maximum.
	setMaximum(m_maximum);
}

void GUI_ScrollBar::setMaximum(std::int32_t maximum)
{
	if(maximum <= 0)
	{
		m_maximum = 0;
		m_travel = 0;
		m_pixelsPerUnit = 0.0f;
		m_unitsPerPixel = 0.0f;
		// Without a range the value can only be 0: a list rebuilt shorter than its view shows its
		// first row, and a slider whose range went away reports no amount it no longer offers.
		setValue(0);
		return;
	}
	m_maximum = maximum;
	// A bar of length 200 has a travel of 164. A maximum of 100 fits and stretches the thumb; a
	// maximum of 328 does not, and gives half a pixel per unit and two units per pixel.
	m_travel = length() - 2 * ARROW - THUMB;
	if(m_travel < maximum)
	{
		m_stretched = false;
		// A bar without travel keeps zero ratios: nothing divides by its travel.
		m_pixelsPerUnit = m_travel > 0 ? float(m_travel) / float(maximum) : 0.0f;
		m_unitsPerPixel = m_travel > 0 ? float(maximum) / float(m_travel) : 0.0f;
	}
	else
		m_stretched = true;
	// Called even when the value stays the same, because the thumb geometry must follow the new
	// travel and ratio. A value above a lowered maximum is cut down and reported.
	setValue(std::min(m_value, maximum));
}

void GUI_ScrollBar::setValue(std::int32_t value)
{
	value = std::max(0, std::min(m_maximum, value));
	// With travel 164 and maximum 100 the extra length is 64, whatever the value. In the ratio
	// case with maximum 328, value 100 puts the thumb at offset 50.
	if(m_stretched)
		m_thumbGeometry = m_travel - m_maximum;
	else
		m_thumbGeometry = std::max(0, truncateInto(float(value) * m_pixelsPerUnit, 0, std::max(0, m_travel)));
	std::int32_t previous = m_value;
	m_value = value;
	// Compared after clamping, so a step against either end of the range queues no event.
	if(value != previous && m_handler)
		pushGuiEvent(m_handler, m_eventId, value);
}

// In 64 bits, so that a step from a value near the integer limits cannot overflow.
void GUI_ScrollBar::stepBy(std::int32_t delta)
{
	setValue(std::int32_t(std::max<std::int64_t>(0, std::min<std::int64_t>(m_maximum, std::int64_t(m_value) + delta))));
}

std::int32_t GUI_ScrollBar::thumbPosition() const
{
	return start() + ARROW + (m_stretched ? m_value : m_thumbGeometry);
}

std::int32_t GUI_ScrollBar::thumbLength() const
{
	// The stretched thumb ends exactly at the second arrow at the maximum: with length 200 and
	// maximum 100 it is 76 long, starts at 12 + 100 and ends at 188.
	return m_stretched ? THUMB + m_travel - m_maximum : THUMB;
}

Rect GUI_ScrollBar::section(std::int32_t offset, std::int32_t size) const
{
	if(m_vertical)
		return Rect(m_rect.x, m_rect.y + offset, BREADTH, size);
	return Rect(m_rect.x + offset, m_rect.y, size, BREADTH);
}

void GUI_ScrollBar::onLButtonDown(std::int32_t x, std::int32_t y)
{
	std::int32_t p = along(x, y);
	// The arrows are tested before the thumb, so on a bar too short for both the first arrow takes
	// the press.
	if(section(0, ARROW).contains(x, y))
	{
		m_pressState = PRESS_FIRST_ARROW;
		// Restarting the stamp makes the first repeat wait a full interval after the immediate
		// step.
		m_repeatStamp = g_tickStamp;
		stepBy(-1);
		return;
	}
	if(section(length() - ARROW, ARROW).contains(x, y))
	{
		m_pressState = PRESS_SECOND_ARROW;
		m_repeatStamp = g_tickStamp;
		stepBy(1);
		return;
	}
	std::int32_t thumb = thumbPosition();
	if(canDragThumb() && section(thumb - start(), thumbLength()).contains(x, y))
	{
		m_pressState = PRESS_DRAGGING;
		// Remembering where the thumb was gripped keeps it from jumping to the pointer on the
		// first move.
		m_grab = p - thumb;
		return;
	}
	// Compares with the thumb's place before the step. PRESS_PAGING_UP raises the value and
	// PRESS_PAGING_DOWN lowers it. m_grab takes the pressed position here, not an offset into the
	// thumb.
	if(thumb < p)
	{
		stepBy(PAGE);
		m_pressState = PRESS_PAGING_UP;
	}
	else
	{
		stepBy(-PAGE);
		m_pressState = PRESS_PAGING_DOWN;
	}
	m_repeatStamp = g_tickStamp;
	m_grab = p;
}

void GUI_ScrollBar::onLButtonUp(std::int32_t, std::int32_t)
{
	m_pressState = PRESS_NONE;
}

void GUI_ScrollBar::onMouseMove(std::int32_t x, std::int32_t y, bool)
{
	if(m_pressState != PRESS_DRAGGING || !canDragThumb())
		return;
	// Undoes thumbPosition. For a bar starting at 50 with length 200 and maximum 328, a pointer at
	// 116 with grab 4 gives offset 50 and so value 100.
	std::int32_t offset = along(x, y) - start() - m_grab - ARROW;
	// One pixel is one unit here, and setValue clamps offsets beyond either end.
	if(m_stretched)
		setValue(offset);
	else
		setValue(truncateInto(float(offset) * m_unitsPerPixel, 0, m_maximum));
}

void GUI_ScrollBar::onMouseWheel(std::int32_t, std::int32_t, bool up)
{
	stepBy(up ? -1 : 1);
}

// Paging stops at the pressed point: once the thumb reaches it the bar acts as if the thumb had
// been grabbed there.
void GUI_ScrollBar::stepPaging()
{
	if(g_tickStamp - m_repeatStamp < PAGE_REPEAT_MS)
		return;
	m_repeatStamp = g_tickStamp;
	bool towardsZero = m_pressState == PRESS_PAGING_DOWN;
	stepBy(towardsZero ? -PAGE : PAGE);
	std::int32_t thumb = thumbPosition();
	// m_grab is still the pressed position at this point. Subtracting the thumb turns it into the
	// offset that onMouseMove expects; it is negative when the thumb has stepped past the point,
	// as with a press at 100 and the thumb at 102.
	if(towardsZero ? thumb <= m_grab : thumb >= m_grab)
	{
		m_pressState = PRESS_DRAGGING;
		m_grab -= thumb;
	}
}

void GUI_ScrollBar::drawAlong(Surface& surface, std::int32_t sourceX, std::int32_t sourceY, std::int32_t offset,
	std::int32_t size) const
{
	Rect place = section(offset, size);
	surface.drawPicture(SKIN_SHEET, sourceX, sourceY, place.x, place.y, place.w, place.h);
}

void GUI_ScrollBar::tileAlong(Surface& surface, std::int32_t sourceX, std::int32_t sourceY, std::int32_t tileSize,
	std::int32_t offset, std::int32_t size) const
{
	Rect place = section(offset, size);
	// The tile size runs along the axis, so width and height swap roles between the two kinds of
	// bar.
	std::int32_t tileW = m_vertical ? BREADTH : tileSize;
	std::int32_t tileH = m_vertical ? tileSize : BREADTH;
	surface.drawPictureTiled(SKIN_SHEET, sourceX, sourceY, tileW, tileH, place.x, place.y, place.w, place.h);
}

void GUI_ScrollBar::render()
{
	Surface* surface = g_engine.getSurface().get();
	if(!surface)
		return;
	const BarPictures& pictures = m_vertical ? VERTICAL : HORIZONTAL;
	std::int32_t L = length();
	tileAlong(*surface, pictures.track.x, pictures.track.y, pictures.trackTile, ARROW, L - 2 * ARROW);
	bool firstPressed = m_pressState == PRESS_FIRST_ARROW;
	bool secondPressed = m_pressState == PRESS_SECOND_ARROW;
	SkinSpot first = firstPressed ? pictures.firstArrowPressed : pictures.firstArrow;
	SkinSpot second = secondPressed ? pictures.secondArrowPressed : pictures.secondArrow;
	drawAlong(*surface, first.x, first.y, 0, ARROW);
	drawAlong(*surface, second.x, second.y, L - ARROW, ARROW);
	// Repeats run before the thumb is drawn, so it shows the new value in the same frame.
	if(firstPressed || secondPressed)
	{
		if(g_tickStamp - m_repeatStamp >= ARROW_REPEAT_MS)
		{
			m_repeatStamp = g_tickStamp;
			stepBy(firstPressed ? -1 : 1);
		}
	}
	else if(m_pressState == PRESS_PAGING_DOWN || m_pressState == PRESS_PAGING_UP)
		stepPaging();
	if(m_maximum == 0)
		return;
	if(!m_stretched)
	{
		drawAlong(*surface, pictures.thumb.x, pictures.thumb.y, ARROW + m_thumbGeometry, THUMB);
		return;
	}
	// The stretched thumb is two caps of 6 pixels with the tiled middle between them, which adds
	// up to thumbLength.
	std::int32_t extra = m_travel - m_maximum;
	drawAlong(*surface, pictures.thumb.x, pictures.thumb.y, ARROW + m_value, CAP);
	tileAlong(*surface, pictures.middle.x, pictures.middle.y, pictures.middleTile, ARROW + m_value + CAP, extra);
	drawAlong(*surface, pictures.secondCap.x, pictures.secondCap.y, ARROW + m_value + extra + CAP, CAP);
}
