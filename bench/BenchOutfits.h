#pragma once

#include "tools/make_assets/Canvas.h"

#include <cstdint>
#include <vector>

// A sprite file of outfits of their own, for BenchAssets::pictures: outfit n (from 0) has base
// sprite 2n + 1, a figure in a shade of its own on transparency, and mask 2n + 2, with the head,
// body, legs and feet in bands of the figure.
std::vector<Canvas> outfitSprites(std::int32_t outfits);
