/*
 * Recolours the base sprite in place, pixel by pixel, with the mask choosing which part's factors
 * apply.
 */
#include "engine/OutfitColoring.h"

namespace
{
// The template colour of each part, red, green, blue.
const std::uint8_t PART_COLORS[OUTFIT_PARTS][3] = {{255, 255, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
}

void colorOutfitPixels(std::uint8_t* base, const std::uint8_t* mask,
	const float factors[OUTFIT_PARTS][3], bool bgra)
{
	// Green is byte 1 in both orders, so only red and blue trade places.
	const int red = bgra ? 2 : 0;
	const int blue = bgra ? 0 : 2;
	for(int pixel = 0; pixel < 32 * 32; ++pixel)
	{
		const std::uint8_t* marker = mask + pixel * 4;
		if(marker[3] != 255)
			continue;
		for(int part = 0; part < OUTFIT_PARTS; ++part)
		{
			const std::uint8_t* color = PART_COLORS[part];
			if(marker[red] != color[0] || marker[1] != color[1] || marker[blue] != color[2])
				continue;
			std::uint8_t* target = base + pixel * 4;
			// The cast drops the fraction: 255 at a factor of 0.5 gives 127.
			target[red] = static_cast<std::uint8_t>(target[red] * factors[part][0]);
			target[1] = static_cast<std::uint8_t>(target[1] * factors[part][1]);
			target[blue] = static_cast<std::uint8_t>(target[blue] * factors[part][2]);
			break;
		}
	}
}
