/*
 * Places rectangles first-fit: take tries the open shelves of exactly the rounded height, and only
 * then cuts a new shelf from the topmost empty band tall enough. give finds the shelf again by the
 * rectangle's y and its place among the free spans by x. Both lookups are binary searches, so
 * bands must stay sorted by y and spans by x, which the insertions and joins preserve.
 */
#include "render/ShelfPacker.h"

#include <algorithm>

ShelfPacker::ShelfPacker(std::int32_t width, std::int32_t height) : m_width(width)
{
	m_shelves.push_back({0, height, false, 0, {}});
}

bool ShelfPacker::take(std::int32_t width, std::int32_t height, Rect& taken)
{
	if(width <= 0 || height <= 0 || width > m_width)
		return false;
	// With a step of 8, 17 becomes 24 / 8 * 8 = 24, while 16 stays 16.
	const std::int32_t shelfHeight = (height + heightStep - 1) / heightStep * heightStep;
	bool found = false;
	for(auto shelf = m_shelves.begin(); !found && shelf != m_shelves.end(); ++shelf)
		found = shelf->inUse && shelf->height == shelfHeight && takeFromShelf(*shelf, width, taken);
	if(!found)
	{
		auto band = std::find_if(m_shelves.begin(), m_shelves.end(),
			[&](const Shelf& shelf) { return !shelf.inUse && shelf.height >= shelfHeight; });
		if(band == m_shelves.end())
			return false;
		const std::size_t index = std::size_t(band - m_shelves.begin());
		openShelf(index, shelfHeight);
		// Cannot fail: the new shelf is free across m_width, which width does not exceed. Indexed
		// afresh because openShelf's insertion may move the shelves.
		takeFromShelf(m_shelves[index], width, taken);
	}
	taken.h = height;
	return true;
}

bool ShelfPacker::takeFromShelf(Shelf& shelf, std::int32_t width, Rect& taken)
{
	auto span = std::find_if(shelf.free.begin(), shelf.free.end(), [&](const Span& free) { return free.width >= width; });
	if(span == shelf.free.end())
		return false;
	taken = Rect(span->x, shelf.y, width, shelf.height);
	span->x += width;
	span->width -= width;
	if(span->width == 0)
		shelf.free.erase(span);
	++shelf.rectangles;
	return true;
}

void ShelfPacker::openShelf(std::size_t band, std::int32_t height)
{
	Shelf& shelf = m_shelves[band];
	// Computed before shelf.height is overwritten; the insertion comes last because it can
	// invalidate the reference.
	const Shelf rest = {shelf.y + height, shelf.height - height, false, 0, {}};
	shelf.height = height;
	shelf.inUse = true;
	shelf.rectangles = 0;
	shelf.free.assign(1, {0, m_width});
	if(rest.height > 0)
		m_shelves.insert(m_shelves.begin() + std::ptrdiff_t(band) + 1, rest);
}

void ShelfPacker::give(const Rect& taken)
{
	auto shelf = std::lower_bound(m_shelves.begin(), m_shelves.end(), taken.y,
		[](const Shelf& band, std::int32_t y) { return band.y < y; });
	if(shelf == m_shelves.end() || shelf->y != taken.y || !shelf->inUse)
		return;
	if(--shelf->rectangles == 0)
	{
		shelf->inUse = false;
		shelf->free.clear();
		joinEmpty(std::size_t(shelf - m_shelves.begin()));
		return;
	}
	std::vector<Span>& free = shelf->free;
	auto next = std::lower_bound(free.begin(), free.end(), taken.x,
		[](const Span& span, std::int32_t x) { return span.x < x; });
	// Free spans {0, 10} and {30, 20} with x 10, w 20 given back touch on both sides and become
	// {0, 50}.
	const bool joinsBefore = next != free.begin() && std::prev(next)->x + std::prev(next)->width == taken.x;
	const bool joinsAfter = next != free.end() && taken.x + taken.w == next->x;
	if(joinsBefore && joinsAfter)
	{
		std::prev(next)->width += taken.w + next->width;
		free.erase(next);
	}
	else if(joinsBefore)
		std::prev(next)->width += taken.w;
	else if(joinsAfter)
	{
		next->x = taken.x;
		next->width += taken.w;
	}
	else
		free.insert(next, {taken.x, taken.w});
}

void ShelfPacker::joinEmpty(std::size_t band)
{
	// The band below is joined first, so erasing it leaves this index valid for the join above.
	// Empty bands are never neighbours otherwise, so one look each way suffices.
	if(band + 1 < m_shelves.size() && !m_shelves[band + 1].inUse)
	{
		m_shelves[band].height += m_shelves[band + 1].height;
		m_shelves.erase(m_shelves.begin() + std::ptrdiff_t(band) + 1);
	}
	if(band > 0 && !m_shelves[band - 1].inUse)
	{
		m_shelves[band - 1].height += m_shelves[band].height;
		m_shelves.erase(m_shelves.begin() + std::ptrdiff_t(band));
	}
}
