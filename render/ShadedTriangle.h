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

// Multiplies the pixels inside the triangle (within the image's clip rectangle) by the light
// interpolated between the vertices. Rows cover an edge's top row and not its bottom one, spans their
// left pixel and not their right one, so triangles that share an edge never both touch a pixel on it.
// Every form gives the same pixels.
using TriangleFillRoutine = void (*)(const RasterImage& image, const ShadedTriangle& triangle);

TriangleFillRoutine triangleFillRoutine(TriangleFillForm form);
