/*
 * Reads and writes the fields of one message body at a shared position, numbers with the low byte
 * first. Nothing here reports an error: a number that would run past the end reads as zero without
 * moving, and an addition that does not fit is dropped whole. Callers that must know have to check
 * the sizes themselves.
 */
#include "net/NetworkMessage.h"

#include "foundation/CpuDispatch.h"

#include <cmath>
#include <cstring>

std::uint64_t NetworkMessage::readLittleEndian(std::uint32_t size)
{
	if(!canRead(size))
		return 0;
	std::uint64_t value = 0;
	// Each byte is widened before the shift, since an int cannot be shifted by the 32 to 56 bits
	// that the upper half of a u64 needs. Bytes 34 12 give 0x1234.
	for(std::uint32_t i = 0; i < size; ++i)
		value |= std::uint64_t(m_body[m_position + i]) << (8 * i);
	m_position += size;
	return value;
}

std::uint16_t NetworkMessage::peekU16() const
{
	if(!canRead(2))
		return 0;
	return std::uint16_t(m_body[m_position] | m_body[m_position + 1] << 8);
}

std::uint32_t NetworkMessage::getU32()
{
	return std::uint32_t(readLittleEndian(4));
}

std::uint64_t NetworkMessage::getU64()
{
	return readLittleEndian(8);
}

std::string NetworkMessage::getString()
{
	const std::uint16_t size = getU16();
	// On a cut text the length prefix stays consumed, and skipString leaves the offset at the same
	// place.
	if(!canRead(size))
		return std::string();
	std::string text(reinterpret_cast<const char*>(m_body + m_position), size);
	m_position += size;
	return text;
}

void NetworkMessage::skipString()
{
	const std::uint16_t size = getU16();
	if(canRead(size))
		m_position += size;
}

Position NetworkMessage::getPosition()
{
	if(!canRead(5))
		return Position();
	// Read into locals first, because C++ does not fix the order in which function arguments are
	// evaluated.
	const std::uint16_t x = getU16();
	const std::uint16_t y = getU16();
	return Position(x, y, getU8());
}

double NetworkMessage::getDouble()
{
	if(!canRead(5))
		return 0.0;
	const std::uint8_t precision = getU8();
	// The raw value is offset by 0x7FFFFFFF so that it can carry a sign: with precision 2, a raw
	// 0x7FFFFFFF + 150 gives 1.5 and 0x7FFFFFFF - 150 gives -1.5.
	const auto value = std::int32_t(getU32() - 0x7FFFFFFFu);
	return double(value) / std::pow(10.0, double(precision));
}

bool NetworkMessage::verifyChecksum()
{
	// Reading the checksum moves the position past it, so the sum covers just the bytes behind it.
	const std::uint32_t checksum = getU32();
	return checksum == g_cpuDispatch.computeAdler32(m_body + m_position, getUnreadSize());
}

void NetworkMessage::addU16(std::uint16_t value)
{
	const std::uint8_t bytes[2] = {std::uint8_t(value), std::uint8_t(value >> 8)};
	addBytes(bytes, 2);
}

void NetworkMessage::addU32(std::uint32_t value)
{
	std::uint8_t bytes[4];
	for(int i = 0; i < 4; ++i)
		bytes[i] = std::uint8_t(value >> (8 * i));
	addBytes(bytes, 4);
}

void NetworkMessage::addU64(std::uint64_t value)
{
	std::uint8_t bytes[8];
	for(int i = 0; i < 8; ++i)
		bytes[i] = std::uint8_t(value >> (8 * i));
	addBytes(bytes, 8);
}

void NetworkMessage::addString(const std::string& text)
{
	// Prefix and text are checked together, so a length never goes in without its text; 0xFFFF is
	// the most the u16 prefix can state.
	if(text.size() > 0xFFFF || !canWrite(std::uint32_t(text.size()) + 2))
		return;
	addU16(std::uint16_t(text.size()));
	addBytes(text.data(), std::uint32_t(text.size()));
}

void NetworkMessage::addPosition(const Position& position)
{
	const std::uint8_t bytes[5] = {std::uint8_t(position.x), std::uint8_t(position.x >> 8), std::uint8_t(position.y),
		std::uint8_t(position.y >> 8), position.z};
	addBytes(bytes, 5);
}

void NetworkMessage::addPaddingBytes(std::uint16_t count, std::uint8_t value)
{
	// Padding completes the last XTEA block behind a payload that may end at the write limit: it
	// alone may use the body's last 8 bytes.
	if(count == 0 || std::uint64_t(m_position) + count > BODY_SIZE)
		return;
	std::memset(m_body + m_position, value, count);
	m_position += count;
	m_length += count;
}

void NetworkMessage::addBytes(const void* bytes, std::uint32_t size)
{
	if(!canWrite(size))
		return;
	std::memcpy(m_body + m_position, bytes, size);
	// Position and length grow together, so this is for appending: bytes written over earlier ones
	// would be counted twice.
	m_position += size;
	m_length += size;
}
