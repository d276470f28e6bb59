/*
 * Draws the visible part of the automap with the player's cross and the map marks, and turns a
 * point on it back into a map position. Drawing and point lookup both go through visitView, which
 * works out the visible squares from the centre and zoom, fetches each area they touch and hands
 * it to a callback with its clipped spans. The areas it returns are then searched for marks, using
 * the same icon boxes for drawing and for hits.
 */
#include "engine/Engine.h"
#include "foundation/Rect.h"
#include "world/Automap.h"
#include "world/AutomapArea.h"
#include "world/MapMark.h"

#include <vector>

namespace
{
const std::int32_t AREA_SIZE = 256;
// Areas starting beyond this square would reach past the end of the map.
const std::int32_t LAST_AREA_START = 0xFD00;
const std::int32_t ICON_SIZE = 11;
const std::int32_t ICON_HALF = 5;
const std::int32_t CROSS_HALF = 3;
const std::uint16_t SKIN_SHEET = 3;

struct IconCell
{
	std::int32_t x, y;
};
// Indexed by mark type, so the order matters: type 0 is cut from (98, 218), type 14 from (175,
// 218) and type 19 from (197, 229).
const IconCell MARK_ICONS[] = {
	{98, 218}, {109, 218}, {120, 218}, {131, 218}, {142, 218}, {153, 218}, {164, 218},
	{98, 229}, {109, 229}, {120, 229}, {131, 229}, {142, 229}, {153, 229}, {164, 229},
	{175, 218}, {175, 229}, {186, 218}, {186, 229}, {197, 218}, {197, 229},
};

// The part of an area's image that one column (or row) of the minimap shows: the image's first
// square and count, the minimap's first pixel and count.
struct Span
{
	std::int32_t dst, dstSize, src, srcSize;
};

// The left cut comes first because the right cut works on the adjusted start. With zoom 2 and a
// size of 106, pixel -464 gives source square 232, 24 squares and 48 pixels; the next area starts
// at pixel 48 and is cut to 58 pixels, 29 squares.
Span clipSpan(std::int32_t pixel, std::int32_t zoom, std::int32_t size)
{
	Span span{pixel, AREA_SIZE * zoom, 0, AREA_SIZE};
	if(span.dst < 0)
	{
		span.src = -span.dst / zoom;
		span.srcSize = AREA_SIZE - span.src;
		span.dst = 0;
		span.dstSize = span.srcSize * zoom;
	}
	if(span.dst + span.dstSize > size)
	{
		span.dstSize = size - span.dst;
		span.srcSize = span.dstSize / zoom;
	}
	return span;
}

// The pixel of the first area column: areas lie on multiples of 256 squares.
std::int32_t firstAreaPixel(std::int32_t first, std::int32_t zoom)
{
	// A view reaching past the map's low edge starts with area 0 further in: first -10 at zoom 2
	// gives pixel 20. Otherwise the area starts at or before the edge: first 1000 lies 232 squares
	// into its area, giving -464.
	return first < 0 ? -first * zoom : -(first & (AREA_SIZE - 1)) * zoom;
}

bool inRange(const MapMark& mark, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
	return left <= mark.x && mark.x <= right && top <= mark.y && mark.y <= bottom;
}

// The box is relative to the minimap's corner, so drawing adds the screen origin while hit testing
// uses it as is. At zoom 4 with half zoom 2, a mark 10 squares right of the view's edge starts at
// 2 + 40 - 5 = 37.
Rect iconBox(const MapMark& mark, std::int32_t zoom, std::int32_t halfZoom, std::int32_t left, std::int32_t top)
{
	return Rect(halfZoom + (mark.x - left) * zoom - ICON_HALF, halfZoom + (mark.y - top) * zoom - ICON_HALF,
		ICON_SIZE, ICON_SIZE);
}
}

struct Automap::View
{
	// Inclusive bounds in map squares, signed and wider than a coordinate because a view near the
	// map's edge can start below 0.
	std::int32_t left, top, right, bottom;
	std::vector<AutomapArea*> areas;
};

// The returned pointers belong to the automap's cache, so callers hold an AutomapPin from before
// this call until they finish with the view.
template<typename Visit>
Automap::View Automap::visitView(std::int32_t w, std::int32_t h, Visit visit)
{
	const std::int32_t z = m_zoom;
	const std::int32_t halfWidth = std::int32_t(float(w) / 2.0f / float(z));
	const std::int32_t halfHeight = std::int32_t(float(h) / 2.0f / float(z));
	View view;
	view.left = m_centerPosition.x - halfWidth;
	view.top = m_centerPosition.y - halfHeight;
	view.right = m_centerPosition.x + halfWidth;
	view.bottom = m_centerPosition.y + halfHeight;
	view.areas.reserve(4);
	const std::int32_t step = AREA_SIZE * z;
	for(std::int32_t px = firstAreaPixel(view.left, z); px < w; px += step)
	{
		const std::int32_t tx = px / z + view.left;
		const Span columns = clipSpan(px, z, w);
		for(std::int32_t py = firstAreaPixel(view.top, z); py < h; py += step)
		{
			const std::int32_t ty = py / z + view.top;
			// Tested before the casts below, which would wrap a start of 65536 round to 0 and
			// fetch an area from the opposite edge.
			if(tx > LAST_AREA_START || ty > LAST_AREA_START)
				continue;
			AutomapArea* area = getArea(std::uint16_t(tx), std::uint16_t(ty), m_centerPosition.z);
			visit(*area, columns, clipSpan(py, z, h));
			view.areas.push_back(area);
		}
	}
	return view;
}

void Automap::draw(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
	Surface* surface = g_engine.getSurface().get();
	AutomapPin pin(*this);
	surface->setClipRect(x, y, w, h);
	View view = visitView(w, h, [&](AutomapArea& area, const Span& columns, const Span& rows) {
		area.draw(x + columns.dst, y + rows.dst, columns.dstSize, rows.dstSize, columns.src, rows.src, columns.srcSize,
			rows.srcSize);
	});
	const Position& player = m_playerPosition;
	if(player.z == m_centerPosition.z && view.left <= player.x && player.x <= view.right && view.top <= player.y &&
		player.y <= view.bottom)
	{
		std::int32_t px = x + m_halfZoom + (player.x - view.left) * m_zoom - CROSS_HALF;
		std::int32_t py = y + m_halfZoom + (player.y - view.top) * m_zoom - CROSS_HALF;
		surface->fillRect(px + 2, py, 2, 6, 255, 255, 255, 255);
		surface->fillRect(px, py + 2, 6, 2, 255, 255, 255, 255);
	}
	// Marks wait until every area image is painted, since an icon near a border can reach into the
	// neighbouring area and would be painted over.
	for(const AutomapArea* area : view.areas)
		area->drawMarks(m_zoom, m_halfZoom, x, y, view.left, view.top, view.right, view.bottom);
	surface->resetClipRect();
}

Position Automap::getPositionAtPoint(std::int32_t px, std::int32_t py, std::int32_t w, std::int32_t h,
	const MapMark*& mark)
{
	mark = nullptr;
	AutomapPin pin(*this);
	View view = visitView(w, h, [](AutomapArea&, const Span&, const Span&) {});
	for(const AutomapArea* area : view.areas)
		if((mark = area->getMarkAtPoint(m_zoom, m_halfZoom, px, py, view.left, view.top, view.right, view.bottom)))
			break;
	return Position(std::uint16_t(px / m_zoom + view.left), std::uint16_t(py / m_zoom + view.top), m_centerPosition.z);
}

void AutomapArea::draw(std::int32_t dstX, std::int32_t dstY, std::int32_t dstW, std::int32_t dstH, std::int32_t srcX,
	std::int32_t srcY, std::int32_t srcW, std::int32_t srcH)
{
	// The surfaces take the colours as one array; the area keeps them in blocks.
	static std::uint8_t colors[AutomapLayer::SIZE];
	// The buffer is shared by all areas and holds these colours only until the next area is drawn.
	m_colors.copyTo(colors);
	g_engine.getSurface()->drawAutomapArea(m_serial, m_dirty, colors, dstX, dstY, dstW, dstH, srcX, srcY, srcW, srcH);
}

void AutomapArea::drawMarks(std::int32_t zoom, std::int32_t halfZoom, std::int32_t x, std::int32_t y,
	std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) const
{
	for(const MapMark& mark : m_marks)
		if(inRange(mark, left, top, right, bottom))
		{
			Rect box = iconBox(mark, zoom, halfZoom, left, top);
			drawMapMarkIcon(mark.type, x + box.x, y + box.y);
		}
}

const MapMark* AutomapArea::getMarkAtPoint(std::int32_t zoom, std::int32_t halfZoom, std::int32_t px,
	std::int32_t py, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) const
{
	// The mark drawn last lies on top.
	for(auto mark = m_marks.rbegin(); mark != m_marks.rend(); ++mark)
		if(inRange(*mark, left, top, right, bottom) && iconBox(*mark, zoom, halfZoom, left, top).contains(px, py))
			return &*mark;
	return nullptr;
}

void drawMapMarkIcon(std::uint8_t type, std::int32_t x, std::int32_t y)
{
	if(type >= sizeof(MARK_ICONS) / sizeof(MARK_ICONS[0]))
		return;
	g_engine.getSurface()->drawPicture(SKIN_SHEET, MARK_ICONS[type].x, MARK_ICONS[type].y, x, y, ICON_SIZE, ICON_SIZE);
}
