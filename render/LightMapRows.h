#pragma once

#include "render/RasterImage.h"
#include "render/ShadedTriangle.h"

#include <cstdint>

// Draw the light map's quad rows firstRow up to, not including, endRow (quad row -1 is the band
// above the first row of sample points). The top of quad row r lies at y - cellSize / 2 + r * cellSize
// whichever rows a call draws, so bands drawn by different threads fit together.
void drawLightMapRows(TriangleFillRoutine fill, const RasterImage& image, const std::uint8_t* light,
                      std::int32_t x, std::int32_t y, std::int32_t cellSize, std::int32_t columns,
                      std::int32_t firstRow, std::int32_t endRow);
void drawLightMapSmoothRows(TriangleFillRoutine fill, const RasterImage& image, const std::uint8_t* light,
                            std::int32_t x, std::int32_t y, std::int32_t cellSize, std::int32_t columns,
                            std::int32_t firstRow, std::int32_t endRow);
