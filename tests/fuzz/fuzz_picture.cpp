// The picture decoder over arbitrary file bytes: every picture the header counts (a few at most)
// decodes without reading or writing outside its buffers.

#include "engine/PictureFile.h"

#include <SDL.h>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
	if(size < 6 || size > (1 << 20))
		return 0;
	std::uint16_t count = static_cast<std::uint16_t>(data[4] | (data[5] << 8));
	for(std::uint16_t index = 0; index < count && index < 4; ++index)
	{
		SDL_RWops* file = SDL_RWFromConstMem(data, static_cast<int>(size));
		if(!file)
			return 0;
		for(bool bgra : {false, true})
		{
			std::uint32_t width = 0, height = 0;
			SDL_free(decodePicture(file, index, bgra, width, height));
		}
		SDL_RWclose(file);
	}
	return 0;
}
