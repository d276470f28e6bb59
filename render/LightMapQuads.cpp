/*
 * Turns a grid of light bytes into coloured vertices, either as strips that copy the samples or as
 * finer quads with computed midpoints. Both routes read the grid through lightSample and append to
 * the caller's vector, leaving what it already holds. The smooth route loads a cell's four corners
 * as floats, interpolates them over overlapping triangles and returns to bytes in brighterLight.
 * An empty grid appends nothing.
 */
#include "render/LightMapQuads.h"

#include "foundation/ColorHelpers.h"
#include "foundation/NumberHelpers.h"

#include <algorithm>
#include <cstddef>

namespace
{
VertexColor makeColor(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
	return {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a)};
}

// Sample (row, column) of a light grid: three bytes red, green, blue, rows after each other.
const std::uint8_t* lightSample(const std::uint8_t* light, std::int32_t row, std::int32_t column, std::int32_t columns)
{
	// Row and column must already be clamped into the grid: a negative one would become a huge
	// unsigned offset. With 5 columns, row 2, column 1 starts at byte 3 * (2 * 5 + 1) = 33.
	return light + 3 * (std::size_t(row) * std::size_t(columns) + std::size_t(column));
}

struct LightCorner
{
	PointF point;
	float color[3];
};

// The light at q of the triangle a, b, c.
void lightAt(const LightCorner& a, const LightCorner& b, const LightCorner& c, PointF q, float result[3])
{
	barycentricInterpolate(a.point, b.point, c.point, a.color, b.color, c.color, q, result);
}

// The brighter of two lights, channel by channel, as an opaque vertex colour.
VertexColor brighterLight(const float first[3], const float second[3])
{
	std::uint8_t channels[3];
	// The product is truncated, not rounded, and the mask wraps instead of clamping: a channel
	// that reached 256 would come out as 0, so lights have to stay within 0 to 1.
	for(std::int32_t channel = 0; channel < 3; ++channel)
		channels[channel] = std::uint8_t(std::int32_t(maxFloat(first[channel], second[channel]) * 255.0f) & 0xFF);
	return {channels[0], channels[1], channels[2], 255};
}

void setLightCorner(LightCorner& corner, const std::uint8_t* light, std::int32_t row, std::int32_t column,
	std::int32_t columns, float x, float y)
{
	const std::uint8_t* sample = lightSample(light, row, column, columns);
	corner.point = {x, y};
	// The factor is about 1/255, so a byte of 255 becomes about 1.0; brighterLight multiplies by
	// 255 to get back.
	for(std::int32_t channel = 0; channel < 3; ++channel)
		corner.color[channel] = float(sample[channel]) * 0.003921569f;
}
}

void appendLightMapStrips(const std::uint8_t* light, std::int32_t x, std::int32_t y, std::int32_t cellSize,
	std::int32_t columns, std::int32_t rows, std::vector<BatchVertex>& vertices)
{
	if(columns <= 0 || rows <= 0)
		return;
	const std::int32_t half = cellSize / 2;
	// One triangle strip per row of cells; the extra strip and column above and left of the grid
	// repeat the colours of its first row and column.
	for(std::int32_t row = -1; row <= rows - 2; ++row)
	{
		// With y = 100 and cellSize = 32, row -1 spans 52 to 84 and row 0 spans 84 to 116, which
		// puts sample row 0 at 84.
		float top = float(y - cellSize - half + (row + 1) * cellSize);
		// Only the upper row needs clamping: row + 1 runs from 0 to rows - 1. In the strip of row
		// -1 both edges therefore read sample row 0.
		std::int32_t upperRow = std::max(row, 0);
		std::int32_t lowerRow = row + 1;
		for(std::int32_t column = -1; column <= columns - 1; ++column)
		{
			float vertexX = float(x - cellSize - half + (column + 1) * cellSize);
			std::int32_t sampleColumn = std::max(column, 0);
			const std::uint8_t* lower = lightSample(light, lowerRow, sampleColumn, columns);
			const std::uint8_t* upper = lightSample(light, upperRow, sampleColumn, columns);
			// The lower vertex goes before the upper one in every column; the strip's zigzag
			// depends on this order.
			vertices.push_back({vertexX, top + float(cellSize), 0.0f, 1.0f,
				makeColor(lower[0], lower[1], lower[2], 255), 0.0f});
			vertices.push_back({vertexX, top, 0.0f, 0.0f, makeColor(upper[0], upper[1], upper[2], 255), 0.0f});
		}
	}
}

void appendSmoothLightMapQuads(const std::uint8_t* light, std::int32_t x, std::int32_t y, std::int32_t cellSize,
	std::int32_t columns, std::int32_t rows, LightMapRightEdge rightEdge, std::vector<BatchVertex>& vertices)
{
	// A cell of no area has no barycentric weights.
	if(columns <= 0 || rows <= 0 || cellSize <= 0)
		return;
	const std::int32_t half = cellSize / 2;
	const float c = float(cellSize);
	// For an odd cellSize the halving truncates, so the quarters differ in size: a cell of 5 is
	// split into 2 and 3.
	const float h = float(half);
	// With 5 columns, LastColumn gives cells -1 to 3 and BeyondLastColumn cells -1 to 4.
	const std::int32_t lastCellColumn = rightEdge == LightMapRightEdge::LastColumn ? columns - 2 : columns - 1;
	for(std::int32_t row = -1; row <= rows - 2; ++row)
	{
		for(std::int32_t column = -1; column <= lastCellColumn; ++column)
		{
			const float left = float(x - cellSize - half + (column + 1) * cellSize);
			const float top = float(y - cellSize - half + (row + 1) * cellSize);
			const std::int32_t upperRow = std::max(row, 0);
			const std::int32_t leftColumn = std::max(column, 0);
			// The clamp matters for the extra cell of BeyondLastColumn, where column + 1 would
			// read past the end of the row.
			const std::int32_t rightColumn = std::min(column + 1, columns - 1);
			LightCorner topLeft, topRight, bottomLeft, bottomRight;
			setLightCorner(topLeft, light, upperRow, leftColumn, columns, left, top);
			setLightCorner(topRight, light, upperRow, rightColumn, columns, left + c, top);
			setLightCorner(bottomLeft, light, row + 1, leftColumn, columns, left, top + c);
			setLightCorner(bottomRight, light, row + 1, rightColumn, columns, left + c, top + c);

			// Four triangles over the cell, two per diagonal; every point takes the brighter of the
			// two triangles that meet there, so a light does not fade along one diagonal only.
			const LightCorner* triangles[4][3] = {{&topLeft, &topRight, &bottomLeft},
				{&bottomRight, &topRight, &bottomLeft}, {&bottomLeft, &topLeft, &bottomRight},
				{&topRight, &topLeft, &bottomRight}};
			auto lightOf = [&](std::int32_t triangle, PointF q, float result[3]) {
				lightAt(*triangles[triangle][0], *triangles[triangle][1], *triangles[triangle][2], q, result);
			};
			auto brighterOf = [&](std::int32_t first, PointF p, std::int32_t second, PointF q) {
				float firstLight[3];
				float secondLight[3];
				lightOf(first, p, firstLight);
				lightOf(second, q, secondLight);
				return brighterLight(firstLight, secondLight);
			};
			// The triangle passed in has this corner as one of its own, so its light there equals
			// the sample apart from rounding.
			auto cornerColor = [&](const LightCorner& corner, std::int32_t triangle) {
				float triangleLight[3];
				lightOf(triangle, corner.point, triangleLight);
				return brighterLight(corner.color, triangleLight);
			};
			// A and B are the upper left and lower right halves of one split, C and D the lower
			// left and upper right halves of the other.
			const std::int32_t triangleA = 0;
			const std::int32_t triangleB = 1;
			const std::int32_t triangleC = 2;
			const std::int32_t triangleD = 3;
			const VertexColor topLeftColor = cornerColor(topLeft, triangleC);
			const VertexColor topRightColor = cornerColor(topRight, triangleA);
			const VertexColor bottomLeftColor = cornerColor(bottomLeft, triangleB);
			const VertexColor bottomRightColor = cornerColor(bottomRight, triangleD);
			const PointF topMiddle = {left + h, top};
			const PointF leftMiddle = {left, top + h};
			const PointF rightMiddle = {left + c, top + h};
			const PointF bottomMiddle = {left + h, top + c};
			const PointF middle = {left + h, top + h};
			// Each edge midpoint is sampled in the two triangles that own the whole edge, one from
			// each split, so both interpolate between the same two corners.
			const VertexColor topCenter = brighterOf(triangleA, topMiddle, triangleD, topMiddle);
			const VertexColor leftCenter = brighterOf(triangleA, leftMiddle, triangleC, leftMiddle);
			const VertexColor rightCenter = brighterOf(triangleB, rightMiddle, triangleD, rightMiddle);
			const VertexColor bottomCenter = brighterOf(triangleB, bottomMiddle, triangleC, bottomMiddle);
			// Here the splits really differ. For an even cellSize the half pixel moves the first
			// point off the diagonal into A, while the second slides along D's own edge. With
			// cellSize 32, top left and bottom right at 200 and the other two at 100, A gives
			// about 103 and D about 200, so the centre takes about 200.
			const VertexColor center = brighterOf(triangleA, PointF{middle.x - 0.5f, middle.y - 0.5f}, triangleD,
				PointF{middle.x + 0.5f, middle.y + 0.5f});

			// Each quarter is split along the line from the cell's corner to its centre.
			auto vertex = [](PointF point, VertexColor color, float u, float v) {
				return BatchVertex{point.x, point.y, u, v, color, 0.0f};
			};
			const PointF topLeftPoint = topLeft.point;
			const PointF topRightPoint = topRight.point;
			const PointF bottomLeftPoint = bottomLeft.point;
			const PointF bottomRightPoint = bottomRight.point;
			// In each quarter the second and third vertices are the cell's corner and the centre,
			// in either order, which makes their line the shared edge of its two triangles. The
			// winding is not the same in all quarters, so reordering vertices to unify it must
			// keep that pair in the middle.
			const BatchVertex quarters[4][4] = {
				{vertex(leftMiddle, leftCenter, 0, 1), vertex(topLeftPoint, topLeftColor, 0, 0),
					vertex(middle, center, 1, 1), vertex(topMiddle, topCenter, 1, 0)},
				{vertex(leftMiddle, leftCenter, 0, 0), vertex(bottomLeftPoint, bottomLeftColor, 0, 1),
					vertex(middle, center, 1, 0), vertex(bottomMiddle, bottomCenter, 1, 1)},
				{vertex(topMiddle, topCenter, 0, 0), vertex(middle, center, 0, 1),
					vertex(topRightPoint, topRightColor, 1, 0), vertex(rightMiddle, rightCenter, 1, 1)},
				{vertex(bottomMiddle, bottomCenter, 0, 1), vertex(middle, center, 0, 0),
					vertex(bottomRightPoint, bottomRightColor, 1, 1), vertex(rightMiddle, rightCenter, 1, 0)},
			};
			for(const auto& quarter : quarters)
				vertices.insert(vertices.end(), quarter, quarter + 4);
		}
	}
}
