#pragma once

#include <SDL.h>
#include <cstddef>
#include <cstdint>
#include <string>

// Little-endian reads from a stream that remember running out: a value the stream cannot supply
// in full reads as 0 and sets the overrun flag, so one check after a record catches a short file.
class BinaryReader
{
public:
	explicit BinaryReader(SDL_RWops* stream) : m_stream(stream) {}

	std::uint8_t readU8();
	std::uint16_t readU16();
	std::uint32_t readU32();
	// A u16 byte count, then the bytes.
	std::string readStringU16();

	bool overrun() const { return m_overrun; }

private:
	// Fills `out` with `size` bytes; missing bytes are 0 and set the overrun flag.
	void read(void* out, std::size_t size);

	SDL_RWops* m_stream;
	bool m_overrun = false;
};
