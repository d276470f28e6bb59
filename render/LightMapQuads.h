#pragma once

#include "render/BatchVertex.h"

#include <cstdint>
#include <vector>

// The light map as the GPU back ends draw it, multiplied into the target. Sample (row, column)
// of the grid sits at (x + column * cellSize - cellSize / 2, y + row * cellSize - cellSize / 2);
// the first row and column are repeated once above and left of the grid.

// The plain light map: rows triangle strips of 2 * (columns + 1) vertices each, appended in
// order, Gouraud-shaded between the sample points.
void appendLightMapStrips(const std::uint8_t* light, std::int32_t x, std::int32_t y, std::int32_t cellSize,
	std::int32_t columns, std::int32_t rows, std::vector<BatchVertex>& vertices);

// Where the smooth light map ends on the right: on the sample points of the last column, as the
// plain one does, or one cell further, that cell taking the last column's light on both sides as
// the cells of column -1 take the first column's.
enum class LightMapRightEdge
{
	LastColumn,
	BeyondLastColumn,
};

// The smooth light map: each cell as four untextured quads whose centre and edge midpoints take
// the brighter of the two triangles of the cell that meet there, appended to vertices with four
// corners each in the batch's corner order.
void appendSmoothLightMapQuads(const std::uint8_t* light, std::int32_t x, std::int32_t y, std::int32_t cellSize,
	std::int32_t columns, std::int32_t rows, LightMapRightEdge rightEdge, std::vector<BatchVertex>& vertices);
