#pragma once

#include "Canvas.h"

#include <cstdint>
#include <string>
#include <vector>

// Writes sprites in the format of the client's classic sprite file "Data.bin": the signature, the
// sprite count (u32 when `u32Count`, else u16), the address table and one record per sprite.
// Sprite n of the file is canvas n - 1, each 32 x 32 pixels; pixels of alpha below 128 are
// transparent, the others opaque. A sprite without opaque pixels gets a record of size 0.
std::string writeSpriteFile(std::uint32_t signature, const std::vector<Canvas>& sprites, bool u32Count);
