#pragma once

#include "foundation/Rect.h"

#include <cstdint>
#include <vector>

// Rectangles of a texture page handed out and taken back in any order, as texts come into view and
// leave it. The page is cut into shelves, full-width bands one rectangle height each (heights
// rounded up to a step, so that lines of a font share shelves); a shelf gives out spans from its
// free stretches. What is taken back joins the free stretches beside it, and a shelf left empty
// joins the empty bands above and below it, so the page does not fragment however long it serves.
class ShelfPacker
{
public:
	// Shelf heights are multiples of this.
	static constexpr std::int32_t heightStep = 8;

	ShelfPacker(std::int32_t width, std::int32_t height);

	// A free width x height rectangle of the page; false when there is no room for it.
	bool take(std::int32_t width, std::int32_t height, Rect& taken);
	// Gives back a rectangle that take handed out.
	void give(const Rect& taken);
	bool empty() const { return m_shelves.size() == 1 && !m_shelves.front().inUse; }

private:
	// A stretch of free columns of a shelf.
	struct Span
	{
		std::int32_t x;
		std::int32_t width;
	};
	// A band of the page; the bands cover it from top to bottom. A band in use is a shelf of
	// rectangles of its height, one not in use is empty room.
	struct Shelf
	{
		std::int32_t y;
		std::int32_t height;
		bool inUse;
		std::int32_t rectangles;
		// In order of x, none touching another.
		std::vector<Span> free;
	};

	bool takeFromShelf(Shelf& shelf, std::int32_t width, Rect& taken);
	// Makes an empty band into a shelf of the given height, the rest of the band staying empty.
	void openShelf(std::size_t band, std::int32_t height);
	// Joins the empty band with the empty bands beside it.
	void joinEmpty(std::size_t band);

	std::int32_t m_width;
	std::vector<Shelf> m_shelves;
};
