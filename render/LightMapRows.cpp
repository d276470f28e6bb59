#include "render/LightMapRows.h"

#include "foundation/ColorHelpers.h"
#include "foundation/NumberHelpers.h"

namespace
{
const float BYTE_TO_LIGHT = 0.003921569f;

struct Light
{
	float m_channels[3];
};

// The four corner lights of quad (column, row); a negative index repeats the first row or column.
struct QuadCorners
{
	QuadCorners(const std::uint8_t* light, std::int32_t columns, std::int32_t column, std::int32_t row)
	{
		std::int32_t left = column < 0 ? 0 : column;
		std::int32_t top = row < 0 ? 0 : row;
		m_topLeft = cell(light, columns, left, top);
		m_topRight = cell(light, columns, column + 1, top);
		m_bottomLeft = cell(light, columns, left, row + 1);
		m_bottomRight = cell(light, columns, column + 1, row + 1);
	}

	static Light cell(const std::uint8_t* light, std::int32_t columns, std::int32_t column, std::int32_t row)
	{
		const std::uint8_t* bytes = light + (std::size_t(row) * std::size_t(columns) + std::size_t(column)) * 3;
		return Light{{bytes[0] * BYTE_TO_LIGHT, bytes[1] * BYTE_TO_LIGHT, bytes[2] * BYTE_TO_LIGHT}};
	}

	Light m_topLeft;
	Light m_topRight;
	Light m_bottomLeft;
	Light m_bottomRight;
};

// The triangles of one quad row, handed to the fill together so that it can work the row of quads
// row by row of pixels.
class QuadRowTriangles
{
public:
	QuadRowTriangles(TriangleFillRoutine fill, const RasterImage& image) : m_fill(fill), m_image(image) {}

	void add(const Light& first, std::int32_t firstX, std::int32_t firstY, const Light& second, std::int32_t secondX,
	         std::int32_t secondY, const Light& third, std::int32_t thirdX, std::int32_t thirdY)
	{
		if(m_count == CAPACITY)
			flush();
		m_triangles[m_count++] = {{{first.m_channels[0], first.m_channels[1], first.m_channels[2]},
		                           {second.m_channels[0], second.m_channels[1], second.m_channels[2]},
		                           {third.m_channels[0], third.m_channels[1], third.m_channels[2]}},
		                          {{firstX, firstY}, {secondX, secondY}, {thirdX, thirdY}}};
	}

	void flush()
	{
		m_fill(m_image, m_triangles, m_count);
		m_count = 0;
	}

private:
	static const std::int32_t CAPACITY = 64;

	TriangleFillRoutine m_fill;
	const RasterImage& m_image;
	ShadedTriangle m_triangles[CAPACITY];
	std::int32_t m_count = 0;
};

// The light at q inside the triangle p0, p1, p2, weighted by the areas facing each vertex.
Light barycentricLight(const PointF& p0, const Light& a0, const PointF& p1, const Light& a1, const PointF& p2,
                       const Light& a2, const PointF& q)
{
	Light result;
	barycentricInterpolate(p0, p1, p2, a0.m_channels, a1.m_channels, a2.m_channels, q, result.m_channels);
	return result;
}

// The light at a point of the quad (in quad coordinates, 0 to cellSize) taken both ways the quad can
// be split along a diagonal, the larger per channel. Along the quad's edges both agree; at the
// centre each split is sampled half a pixel towards its own triangle.
Light sampleQuad(const QuadCorners& corners, float size, const PointF& acrossSplit,
                 const PointF& alongSplit)
{
	const PointF topLeft{0.0f, 0.0f};
	const PointF topRight{size, 0.0f};
	const PointF bottomLeft{0.0f, size};
	const PointF bottomRight{size, size};
	// Split from top right to bottom left.
	Light first = acrossSplit.x + acrossSplit.y <= size
	                  ? barycentricLight(topLeft, corners.m_topLeft, topRight, corners.m_topRight, bottomLeft,
	                                     corners.m_bottomLeft, acrossSplit)
	                  : barycentricLight(topRight, corners.m_topRight, bottomRight, corners.m_bottomRight,
	                                     bottomLeft, corners.m_bottomLeft, acrossSplit);
	// Split from top left to bottom right.
	Light second = alongSplit.y <= alongSplit.x
	                   ? barycentricLight(topRight, corners.m_topRight, topLeft, corners.m_topLeft, bottomRight,
	                                      corners.m_bottomRight, alongSplit)
	                   : barycentricLight(bottomLeft, corners.m_bottomLeft, topLeft, corners.m_topLeft,
	                                      bottomRight, corners.m_bottomRight, alongSplit);
	Light result;
	for(int channel = 0; channel < 3; ++channel)
		result.m_channels[channel] = maxFloat(first.m_channels[channel], second.m_channels[channel]);
	return result;
}

Light sampleQuad(const QuadCorners& corners, float size, float x, float y)
{
	return sampleQuad(corners, size, PointF{x, y}, PointF{x, y});
}
}

void drawLightMapRows(TriangleFillRoutine fill, const RasterImage& image, const std::uint8_t* light, std::int32_t x,
                      std::int32_t y, std::int32_t cellSize, std::int32_t columns, std::int32_t firstRow,
                      std::int32_t endRow)
{
	std::int32_t half = cellSize / 2;
	QuadRowTriangles triangles(fill, image);
	for(std::int32_t row = firstRow; row < endRow; ++row)
	{
		std::int32_t top = y + row * cellSize - half;
		std::int32_t bottom = top + cellSize;
		for(std::int32_t column = -1; column < columns - 1; ++column)
		{
			QuadCorners corners(light, columns, column, row);
			std::int32_t left = x + column * cellSize - half;
			std::int32_t right = left + cellSize;
			// Split along the diagonal from the top left to the bottom right corner.
			triangles.add(corners.m_bottomLeft, left, bottom, corners.m_topLeft, left, top, corners.m_bottomRight,
			              right, bottom);
			triangles.add(corners.m_topRight, right, top, corners.m_topLeft, left, top, corners.m_bottomRight, right,
			              bottom);
		}
		triangles.flush();
	}
}

void drawLightMapSmoothRows(TriangleFillRoutine fill, const RasterImage& image, const std::uint8_t* light,
                            std::int32_t x, std::int32_t y, std::int32_t cellSize, std::int32_t columns,
                            std::int32_t firstRow, std::int32_t endRow)
{
	std::int32_t half = cellSize / 2;
	float size = float(cellSize);
	float middle = float(half);
	QuadRowTriangles triangles(fill, image);
	for(std::int32_t row = firstRow; row < endRow; ++row)
	{
		std::int32_t top = y + row * cellSize - half;
		std::int32_t bottom = top + cellSize;
		std::int32_t centreY = top + half;
		for(std::int32_t column = -1; column < columns - 1; ++column)
		{
			QuadCorners corners(light, columns, column, row);
			std::int32_t left = x + column * cellSize - half;
			std::int32_t right = left + cellSize;
			std::int32_t centreX = left + half;
			Light topLeft = sampleQuad(corners, size, 0.0f, 0.0f);
			Light topRight = sampleQuad(corners, size, size, 0.0f);
			Light bottomLeft = sampleQuad(corners, size, 0.0f, size);
			Light bottomRight = sampleQuad(corners, size, size, size);
			Light topMiddle = sampleQuad(corners, size, middle, 0.0f);
			Light leftMiddle = sampleQuad(corners, size, 0.0f, middle);
			Light rightMiddle = sampleQuad(corners, size, size, middle);
			Light bottomMiddle = sampleQuad(corners, size, middle, size);
			Light centre = sampleQuad(corners, size, PointF{middle - 0.5f, middle - 0.5f},
			                          PointF{middle + 0.5f, middle + 0.5f});
			// Each quarter is split along the line from its outer corner to the centre.
			triangles.add(leftMiddle, left, centreY, topLeft, left, top, centre, centreX, centreY);
			triangles.add(topMiddle, centreX, top, topLeft, left, top, centre, centreX, centreY);
			triangles.add(leftMiddle, left, centreY, bottomLeft, left, bottom, centre, centreX, centreY);
			triangles.add(bottomMiddle, centreX, bottom, bottomLeft, left, bottom, centre, centreX, centreY);
			triangles.add(topMiddle, centreX, top, centre, centreX, centreY, topRight, right, top);
			triangles.add(rightMiddle, right, centreY, centre, centreX, centreY, topRight, right, top);
			triangles.add(bottomMiddle, centreX, bottom, centre, centreX, centreY, bottomRight, right, bottom);
			triangles.add(rightMiddle, right, centreY, centre, centreX, centreY, bottomRight, right, bottom);
		}
		triangles.flush();
	}
}
