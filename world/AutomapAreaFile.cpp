#include "world/AutomapAreaFile.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
const Sint64 MARK_HEADER_BYTES = 4 + 4 + 4 + 2;

// Reads what the stream still holds of an array and fills the rest; false on a failing stream.
bool readArray(SDL_RWops* stream, Sint64& left, std::uint8_t* bytes, std::uint8_t fill)
{
	std::size_t wanted = std::size_t(std::min<Sint64>(left, AUTOMAP_AREA_SQUARES));
	if(wanted > 0 && SDL_RWread(stream, bytes, 1, wanted) != wanted)
		return false;
	std::memset(bytes + wanted, fill, AUTOMAP_AREA_SQUARES - wanted);
	left -= Sint64(wanted);
	return true;
}

// Reads a little-endian number of `size` bytes; false when the stream ends or fails first.
bool readLE(SDL_RWops* stream, Sint64& left, std::uint32_t size, std::uint32_t& value)
{
	std::uint8_t bytes[4];
	if(left < Sint64(size) || SDL_RWread(stream, bytes, 1, size) != size)
		return false;
	left -= Sint64(size);
	value = 0;
	for(std::uint32_t i = 0; i < size; ++i)
		value |= std::uint32_t(bytes[i]) << (8 * i);
	return true;
}

void appendLE(std::vector<std::uint8_t>& bytes, std::uint32_t value, std::uint32_t size)
{
	for(std::uint32_t i = 0; i < size; ++i)
		bytes.push_back(std::uint8_t(value >> (8 * i)));
}

// One mark record; false when the stream ends or fails inside it.
bool readMark(SDL_RWops* stream, Sint64& left, MapMark& mark)
{
	std::uint32_t x = 0, y = 0, type = 0, length = 0;
	if(!readLE(stream, left, 4, x) || !readLE(stream, left, 4, y) || !readLE(stream, left, 4, type) ||
		!readLE(stream, left, 2, length) || length > left)
		return false;
	mark.x = std::uint16_t(x);
	mark.y = std::uint16_t(y);
	mark.type = std::uint8_t(type);
	mark.description.resize(length);
	if(length > 0 && SDL_RWread(stream, &mark.description[0], 1, length) != length)
		return false;
	left -= Sint64(length);
	return true;
}
}

bool readAutomapAreaFile(SDL_RWops* stream, std::uint8_t* colors, std::uint8_t* speeds, MapMarks& marks)
{
	marks.clear();
	Sint64 left = SDL_RWsize(stream);
	if(left < 0)
		left = 0;
	if(!readArray(stream, left, colors, 0) || !readArray(stream, left, speeds, AUTOMAP_UNEXPLORED_SPEED))
		return false;
	if(left == 0)
		return true;
	// Past the arrays the file holds marks: one that ends or fails inside them was not read whole.
	std::uint32_t count = 0;
	if(!readLE(stream, left, 4, count))
		return false;
	for(std::uint32_t i = 0; i < count; ++i)
	{
		MapMark mark;
		if(!readMark(stream, left, mark))
		{
			marks.clear();
			return false;
		}
		marks.push_back(std::move(mark));
	}
	return true;
}

std::vector<std::uint8_t> makeAutomapAreaFile(const std::uint8_t* colors, const std::uint8_t* speeds,
	const MapMarks& marks)
{
	std::vector<std::uint8_t> bytes;
	std::size_t size = 2 * std::size_t(AUTOMAP_AREA_SQUARES) + 4;
	for(const MapMark& mark : marks)
		size += std::size_t(MARK_HEADER_BYTES) + (mark.description.size() & 0xFFFF);
	bytes.reserve(size);
	bytes.insert(bytes.end(), colors, colors + AUTOMAP_AREA_SQUARES);
	bytes.insert(bytes.end(), speeds, speeds + AUTOMAP_AREA_SQUARES);
	appendLE(bytes, std::uint32_t(marks.size()), 4);
	for(const MapMark& mark : marks)
	{
		std::uint16_t length = std::uint16_t(mark.description.size());
		appendLE(bytes, mark.x, 4);
		appendLE(bytes, mark.y, 4);
		appendLE(bytes, mark.type, 4);
		appendLE(bytes, length, 2);
		bytes.insert(bytes.end(), mark.description.begin(), mark.description.begin() + length);
	}
	return bytes;
}
