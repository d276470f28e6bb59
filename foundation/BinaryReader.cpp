/*
 * Builds integers and strings from single stream bytes, so results do not depend on the host's
 * byte order; every value passes through read.
 */
#include "foundation/BinaryReader.h"

#include <cstring>

void BinaryReader::read(void* out, std::size_t size)
{
	std::size_t got = SDL_RWread(m_stream, out, 1, size);
	if(got < size)
	{
		std::memset(static_cast<std::uint8_t*>(out) + got, 0, size - got);
		m_overrun = true;
	}
}

std::uint8_t BinaryReader::readU8()
{
	std::uint8_t bytes[1];
	read(bytes, sizeof(bytes));
	return bytes[0];
}

std::uint16_t BinaryReader::readU16()
{
	std::uint8_t bytes[2];
	read(bytes, sizeof(bytes));
	return std::uint16_t(bytes[0] | (bytes[1] << 8));
}

std::uint32_t BinaryReader::readU32()
{
	std::uint8_t bytes[4];
	read(bytes, sizeof(bytes));
	// Widening before the shift keeps a top byte of 0x80 or more out of an int's sign bit.
	return std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) | (std::uint32_t(bytes[2]) << 16) |
		(std::uint32_t(bytes[3]) << 24);
}

std::string BinaryReader::readStringU16()
{
	// A short stream still gives the announced length, padded with zero bytes.
	std::string text(readU16(), '\0');
	if(!text.empty())
		read(&text[0], text.size());
	return text;
}
