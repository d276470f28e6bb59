#include "foundation/StreamHelpers.h"

namespace
{
// Reads up to maximumBytes bytes of a varint; false when the last one read still says more follow.
bool readVarintBits(SDL_RWops* stream, std::uint32_t maximumBytes, std::uint64_t& value)
{
	value = 0;
	for(std::uint32_t k = 0; k < maximumBytes; ++k)
	{
		std::uint8_t byte = SDL_ReadU8(stream);
		value |= std::uint64_t(byte & 0x7F) << (7 * k);
		if(byte < 0x80)
			return true;
	}
	return false;
}

// Reads in bounded steps so that a count the stream cannot satisfy never allocates more than the
// stream holds.
bool readExactly(SDL_RWops* stream, size_t count, std::string& bytes)
{
	const size_t STEP = 65536;
	bytes.clear();
	while(bytes.size() < count)
	{
		size_t offset = bytes.size();
		size_t wanted = count - offset < STEP ? count - offset : STEP;
		bytes.resize(offset + wanted);
		size_t read = SDL_RWread(stream, &bytes[offset], 1, wanted);
		if(read < wanted)
			return false;
	}
	return true;
}
}

std::string readStringU16(SDL_RWops* stream)
{
	std::uint16_t length = SDL_ReadLE16(stream);
	std::string text(length, '\0');
	if(length > 0)
		SDL_RWread(stream, &text[0], 1, length);
	return text;
}

void writeStringU16(SDL_RWops* stream, const std::string& text)
{
	std::uint16_t length = std::uint16_t(text.size());
	SDL_WriteLE16(stream, length);
	if(length > 0)
		SDL_RWwrite(stream, text.data(), 1, length);
}

std::uint32_t readVarint32(SDL_RWops* stream)
{
	std::uint64_t value;
	return readVarintBits(stream, 5, value) ? std::uint32_t(value) : 0;
}

std::uint64_t readVarint64(SDL_RWops* stream)
{
	std::uint64_t value;
	return readVarintBits(stream, 10, value) ? value : 0;
}

std::uint32_t readVarintLength(SDL_RWops* stream)
{
	std::uint64_t value;
	if(!readVarintBits(stream, 5, value) || value >= 0x7FFFF800)
		return 0;
	return std::uint32_t(value);
}

std::string readVarintString(SDL_RWops* stream)
{
	std::string text;
	if(!readExactly(stream, readVarintLength(stream), text))
		text.clear();
	return text;
}
