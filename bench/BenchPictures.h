#pragma once

#include <string>

// Pictures 0 to 3 for benchmarks that draw: a background, an unused sheet, a font of 8 x 12 cells
// and the demo skin, written as a picture file.
void writeBenchPictures(const std::string& path);
// The glyphs of the font picture above for every font of the engine, with the wrapping's metrics.
void installBenchFont();
