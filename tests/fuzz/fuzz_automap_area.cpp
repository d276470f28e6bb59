// The automap area-file reader over arbitrary bytes: a file it reads whole is written and read back
// unchanged (one that ends inside its marks is refused, and its owner keeps it), and it never reads
// outside the stream or believes a count the bytes cannot hold.

#include "world/AutomapAreaFile.h"

#include <SDL.h>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
struct Area
{
	std::uint8_t colors[AUTOMAP_AREA_SQUARES];
	std::uint8_t speeds[AUTOMAP_AREA_SQUARES];
	MapMarks marks;
};

bool read(const void* data, std::size_t size, Area& area)
{
	SDL_RWops* stream = SDL_RWFromConstMem(data, int(size));
	if(!stream)
		return false;
	bool read = readAutomapAreaFile(stream, area.colors, area.speeds, area.marks);
	SDL_RWclose(stream);
	return read;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
	static Area first, second;
	// A memory stream cannot be empty; an empty file is one of the unit tests.
	if(size == 0)
		return 0;
	if(!read(data, size, first))
		return 0;
	std::vector<std::uint8_t> bytes = makeAutomapAreaFile(first.colors, first.speeds, first.marks);
	if(!read(bytes.data(), bytes.size(), second))
		std::abort();
	bool same = std::equal(first.colors, first.colors + AUTOMAP_AREA_SQUARES, second.colors) &&
		std::equal(first.speeds, first.speeds + AUTOMAP_AREA_SQUARES, second.speeds) &&
		std::equal(first.marks.begin(), first.marks.end(), second.marks.begin(), second.marks.end(),
			[](const MapMark& one, const MapMark& other) {
				return one.description == other.description && one.x == other.x && one.y == other.y &&
					one.type == other.type;
			});
	if(!same)
		std::abort();
	return 0;
}
