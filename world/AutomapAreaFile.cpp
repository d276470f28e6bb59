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

void appendLE(std::vector<std::uint8_t>& bytes, std::uint32_t value, std::uint32_t size)
{
	for(std::uint32_t i = 0; i < size; ++i)
		bytes.push_back(std::uint8_t(value >> (8 * i)));
}
}

bool readAutomapAreaFile(SDL_RWops* stream, std::uint8_t* colors, std::uint8_t* speeds, std::vector<MapMark>& marks)
{
	marks.clear();
	Sint64 left = SDL_RWsize(stream);
	if(left < 0)
		left = 0;
	if(!readArray(stream, left, colors, 0) || !readArray(stream, left, speeds, AUTOMAP_UNEXPLORED_SPEED))
		return false;
	if(left < 4)
		return true;
	std::uint32_t count = SDL_ReadLE32(stream);
	left -= 4;
	count = std::uint32_t(std::min<Sint64>(count, left / MARK_HEADER_BYTES));
	for(std::uint32_t i = 0; i < count && left >= MARK_HEADER_BYTES; ++i)
	{
		MapMark mark;
		mark.x = std::uint16_t(SDL_ReadLE32(stream));
		mark.y = std::uint16_t(SDL_ReadLE32(stream));
		mark.type = std::uint8_t(SDL_ReadLE32(stream));
		std::uint16_t length = SDL_ReadLE16(stream);
		left -= MARK_HEADER_BYTES;
		if(length > left)
			break;
		mark.description.resize(length);
		if(length > 0 && SDL_RWread(stream, &mark.description[0], 1, length) != length)
			return false;
		left -= length;
		marks.push_back(std::move(mark));
	}
	return true;
}

std::vector<std::uint8_t> makeAutomapAreaFile(const std::uint8_t* colors, const std::uint8_t* speeds,
	const std::vector<MapMark>& marks)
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
