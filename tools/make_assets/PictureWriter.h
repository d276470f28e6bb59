#pragma once

#include "Canvas.h"

#include <cstdint>
#include <string>
#include <vector>

// Writes pictures in the format of the client's picture file "Data2.bin": the signature, the
// picture count, one record per picture (cells across, cells down, three zero bytes, the cell
// offsets row by row) and then the run-length coded cells. A picture is stored in whole 32 x 32
// cells; pixels past its right or bottom edge are transparent. Pixels whose four bytes are all 0
// are left to the reader's zeroed buffer; identical cells are stored once and shared.
// Each picture must be at most 8160 x 8160 pixels, and at most 65535 pictures are written.
std::string writePictureFile(std::uint32_t signature, const std::vector<Canvas>& pictures);
