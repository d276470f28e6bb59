#pragma once

#include "render/RasterImage.h"
#include "render/SoftwareRasterizer.h"

#include <cstdint>

// A triangle of light: each vertex's red, green and blue from 0 to 1, and its pixel position.
struct ShadedTriangle
{
	float m_colours[3][3];
	std::int32_t m_positions[3][2];
};

// Multiplies the pixels inside each triangle (within the image's clip rectangle) by the light
// interpolated between its vertices. Rows cover an edge's top row and not its bottom one, spans their
// left pixel and not their right one, so triangles that share an edge never both touch a pixel on it.
// The triangles are worked together row by row, so they must not overlap. Every form gives the same
// pixels.
using TriangleFillRoutine = void (*)(const RasterImage& image, const ShadedTriangle* triangles, std::int32_t count);

TriangleFillRoutine triangleFillRoutine(TriangleFillForm form);
