#pragma once

#include "Canvas.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Receives the bytes of a file being written, piece by piece in file order.
using ByteSink = std::function<void(const std::string& bytes)>;

// Writes sprites in the format of the client's classic sprite file "Data.bin": the signature, the
// sprite count (u32 when `u32Count`, else u16), the address table and one record per sprite.
// Sprite n of the file shows pictures[sprites[n - 1]], each 32 x 32 pixels; pixels of alpha below
// 128 are transparent, the others opaque. A sprite without opaque pixels gets a record of size 0.
// Each picture is encoded once however many sprites show it.
void writeSpriteFile(std::uint32_t signature, const std::vector<Canvas>& pictures,
	const std::vector<std::uint32_t>& sprites, bool u32Count, const ByteSink& write);
// The same file for sprites of pictures of their own, sprite n being canvas n - 1, as bytes.
std::string writeSpriteFile(std::uint32_t signature, const std::vector<Canvas>& sprites, bool u32Count);
