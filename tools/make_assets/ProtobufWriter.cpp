/*
 * Appends fields to a byte string in call order. Nested content is completed first, because its
 * length is written before it.
 */
#include "ProtobufWriter.h"

namespace
{
const std::uint32_t WIRE_VARINT = 0;
const std::uint32_t WIRE_LENGTH_DELIMITED = 2;
}

void ProtobufWriter::writeVarint(std::uint64_t value)
{
	while(value >= 0x80)
	{
		// Lowest seven bits first, the high bit marking that more follow: 300 becomes 0xAC 0x02.
		m_data += char(std::uint8_t(value | 0x80));
		value >>= 7;
	}
	m_data += char(std::uint8_t(value));
}

void ProtobufWriter::varint(std::uint32_t field, std::uint64_t value)
{
	writeVarint(std::uint64_t(field) << 3 | WIRE_VARINT);
	writeVarint(value);
}

void ProtobufWriter::bytes(std::uint32_t field, const std::string& value)
{
	writeVarint(std::uint64_t(field) << 3 | WIRE_LENGTH_DELIMITED);
	writeVarint(value.size());
	m_data += value;
}

void ProtobufWriter::packed(std::uint32_t field, const std::vector<std::uint64_t>& values)
{
	ProtobufWriter inner;
	for(std::uint64_t value : values)
		inner.writeVarint(value);
	bytes(field, inner.m_data);
}
