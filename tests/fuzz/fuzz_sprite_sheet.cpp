// The sprite sheet decoder over arbitrary file bytes: it finds its header and decodes the LZMA
// stream without reading outside the data or writing beyond its bitmap limit.

#include "world/SpriteSheetFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
	if(size > (1 << 20))
		return 0;
	std::vector<std::uint8_t> bitmap = decodeSpriteSheet(data, size);
	if(bitmap.size() > SPRITE_SHEET_BITMAP_LIMIT)
		__builtin_trap();
	return 0;
}
