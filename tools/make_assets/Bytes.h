#pragma once

#include <cstdint>
#include <string>

// Little-endian integers appended to the bytes of a file being written.
inline void appendU8(std::string& out, std::uint32_t value)
{
	out.push_back(static_cast<char>(value & 0xFF));
}

inline void appendU16(std::string& out, std::uint32_t value)
{
	appendU8(out, value);
	appendU8(out, value >> 8);
}

inline void appendU32(std::string& out, std::uint32_t value)
{
	appendU16(out, value & 0xFFFF);
	appendU16(out, value >> 16);
}
