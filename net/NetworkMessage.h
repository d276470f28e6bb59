#pragma once

#include "foundation/Position.h"

#include <cstdint>
#include <cstring>
#include <string>

// The one byte buffer every login and game message passes through, received or built. A read past
// the data returns a neutral value (0, false, "", (0, 0, 0)) and leaves the position; a write that
// would end at or beyond offset 65,528 is dropped whole (the XTEA padding excepted). Integers are
// little-endian; a string is a u16 byte count and the bytes; a position is x u16, y u16, z u8.
//
// The position and length are 32-bit inside: a received packet may fill the whole 65,536-byte body
// (a 65,534-byte packet behind its 2-byte prefix), and "position + size" must never wrap.
class NetworkMessage
{
public:
	static constexpr std::uint32_t BODY_SIZE = 65536;
	// Writes stay clear of the last 8 bytes; only the padding to whole XTEA blocks (at most 7
	// bytes) may use them, so that it fits behind a payload that ends at the limit.
	static constexpr std::uint32_t WRITE_LIMIT = 65528;

	NetworkMessage() = default;
	// For a message being built: the first headerSize bytes are left for the framing.
	explicit NetworkMessage(std::uint16_t headerSize) { reset(headerSize); }

	void clear() { reset(0); }
	void reset(std::uint16_t headerSize)
	{
		m_position = headerSize;
		m_length = 0;
	}

	std::uint32_t getOffset() const { return m_position; }
	// Positions beyond the body are clamped to its end.
	void setOffset(std::uint32_t position) { m_position = position < BODY_SIZE ? position : BODY_SIZE; }
	std::uint32_t getLength() const { return m_length; }
	void setLength(std::uint32_t length) { m_length = length < BODY_SIZE ? length : BODY_SIZE; }

	std::uint8_t* getBuffer() { return m_body; }
	const std::uint8_t* getBuffer() const { return m_body; }
	std::uint8_t* getCurrentBuffer() { return m_body + m_position; }

	bool canRead(std::uint32_t size) const { return std::uint64_t(m_position) + size <= m_length; }
	bool canWrite(std::uint32_t size) const { return std::uint64_t(m_position) + size < WRITE_LIMIT; }
	std::uint32_t getUnreadSize() const { return m_position < m_length ? m_length - m_position : 0; }
	bool eof() const { return m_position >= m_length; }

	// The short reads are inline: parsers call them for nearly every field.
	std::uint8_t getU8()
	{
		if(m_position >= m_length)
			return 0;
		return m_body[m_position++];
	}
	bool getBool() { return getU8() != 0; }
	std::uint16_t getU16()
	{
		if(!canRead(2))
			return 0;
		std::uint16_t value;
		std::memcpy(&value, m_body + m_position, 2);
		m_position += 2;
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
		value = __builtin_bswap16(value);
#endif
		return value;
	}
	std::uint16_t peekU16() const;
	std::uint32_t getU32();
	std::uint64_t getU64();
	// A count larger than what is left yields "", with the count itself consumed.
	std::string getString();
	void skipString();
	Position getPosition();
	// A precision byte p and a u32 v: (v - 0x7FFFFFFF as a signed 32-bit value) / 10^p.
	double getDouble();
	// Reads a u32 and compares it with the Adler-32 of the bytes after it up to the length.
	bool verifyChecksum();

	void addU8(std::uint8_t value) { addBytes(&value, 1); }
	void addBool(bool value) { addU8(value ? 1 : 0); }
	void addU16(std::uint16_t value);
	void addU32(std::uint32_t value);
	void addU64(std::uint64_t value);
	void addString(const std::string& text);
	void addPosition(const Position& position);
	// Up to the end of the body, past the write limit; nothing when the count does not fit.
	void addPaddingBytes(std::uint16_t count, std::uint8_t value);
	// Appends the bytes, or nothing when they do not fit.
	void addBytes(const void* bytes, std::uint32_t size);

private:
	std::uint64_t readLittleEndian(std::uint32_t size);

	std::uint32_t m_position = 0;
	std::uint32_t m_length = 0;
	std::uint8_t m_body[BODY_SIZE];
};
