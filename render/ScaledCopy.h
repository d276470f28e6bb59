#pragma once

#include "render/RasterImage.h"
#include "render/SoftwareRasterizer.h"

#include <SDL.h>

// Bilinear copy of the source rectangle onto the destination rectangle, both already checked to lie
// inside their images. The source's corner pixels land on the destination's corners; a destination
// one pixel wide or high takes the source's first column or row. Rectangles of no area draw nothing.
// Only the destination rows from firstRow up to endRow (counted from the rectangle's top) are
// written, each as the whole copy writes it, so that workers can share one copy in bands of rows.
// Every form gives the same pixels.
using ScaledCopyRoutine = void (*)(const RasterImage& source, const SDL_Rect& sourceRect,
                                   const RasterImage& destination, const SDL_Rect& destinationRect,
                                   std::int32_t firstRow, std::int32_t endRow);

ScaledCopyRoutine scaledCopyRoutine(ScaledCopyForm form);
