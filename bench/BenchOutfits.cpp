/*
 * Draws each outfit as a base sprite followed by its colour mask, both covering the same 16 x 28
 * figure.
 */
#include "BenchOutfits.h"

std::vector<Canvas> outfitSprites(std::int32_t outfits)
{
	std::vector<Canvas> sprites;
	for(std::int32_t n = 0; n < outfits; ++n)
	{
		Canvas base(32, 32);
		// Red and green carry the low and high byte of n: outfit 300 gets red 44 and green 1.
		base.fill(8, 2, 16, 28, Rgba{std::uint8_t(n), std::uint8_t(n >> 8), 160, 255});
		base.outline(8, 2, 16, 28, Rgba{20, 20, 20, 255});
		Canvas mask(32, 32);
		// Four bands of 7 rows cover the figure's 28.
		mask.fill(8, 2, 16, 7, Rgba{255, 255, 0, 255});
		mask.fill(8, 9, 16, 7, Rgba{255, 0, 0, 255});
		mask.fill(8, 16, 16, 7, Rgba{0, 255, 0, 255});
		mask.fill(8, 23, 16, 7, Rgba{0, 0, 255, 255});
		sprites.push_back(base);
		sprites.push_back(mask);
	}
	return sprites;
}
