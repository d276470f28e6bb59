#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes messages in the protobuf wire format: each field a tag (field number x 8 + wire type),
// then a varint value (wire type 0) or a varint length and that many bytes (wire type 2).
class ProtobufWriter
{
public:
	void varint(std::uint32_t field, std::uint64_t value);
	void bytes(std::uint32_t field, const std::string& value);
	void message(std::uint32_t field, const ProtobufWriter& inner) { bytes(field, inner.m_data); }
	// Repeated varints in one length-delimited field.
	void packed(std::uint32_t field, const std::vector<std::uint64_t>& values);

	const std::string& data() const { return m_data; }

private:
	void writeVarint(std::uint64_t value);

	std::string m_data;
};
