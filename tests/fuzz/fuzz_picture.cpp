// The picture file over arbitrary bytes, through the paths the program takes: the header read at
// start-up, then each picture opened and decoded from the file. Every picture decodes without
// reading or writing outside its buffers.

#include "FuzzInputFile.h"
#include "engine/Globals.h"
#include "engine/PictureFile.h"

#include <SDL.h>
#include <cstddef>
#include <cstdint>

namespace
{
// Up to 8 x 8 cells (256 x 256 pixels) a picture. The loader takes any size the file declares (up
// to 255 x 255 cells, 254 MiB); larger pictures here would only spend the run on allocating.
const std::uint32_t MAX_CELLS = 64;
const std::uint16_t MAX_PICTURES = 4;

// How many of the first pictures declare at most MAX_CELLS cells, walking the records as the
// loader does: 5 bytes, the first two the columns and rows, then 4 bytes of offset per cell.
std::uint16_t smallPictures(const std::uint8_t* data, size_t size)
{
	size_t position = 6;
	std::uint16_t count = 0;
	while(count < MAX_PICTURES && position + 5 <= size)
	{
		std::uint32_t cells = std::uint32_t(data[position]) * data[position + 1];
		if(cells > MAX_CELLS)
			break;
		position += 5 + size_t(4) * cells;
		++count;
	}
	return count;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
	if(size > (1 << 20))
		return 0;
	static FuzzInputFile input("fuzz_picture");
	g_pictureFile = input.hold(data, size);
	if(openPictureFile())
	{
		std::uint16_t pictures = smallPictures(data, size);
		for(std::uint16_t index = 0; index < pictures; ++index)
		{
			for(bool bgra : {false, true})
			{
				std::uint32_t width = 0, height = 0;
				SDL_free(loadPictureFromFile(g_pictureFile, g_pictureCount, index, bgra, width, height));
			}
		}
	}
	return 0;
}
