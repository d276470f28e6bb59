#pragma once

#include <cstddef>
#include <cstdint>

class Protocol;

// One fuzz input as a received packet: the first byte picks the client version from the table, the
// rest is the payload of one packet (framing off), which a new protocol made by the factory parses
// message by message as the connection hands it over. False, with nothing parsed, for an input
// without a version byte or too long for a packet.
bool parsePacketInput(const std::uint8_t* data, std::size_t size, const std::uint32_t* versions,
	std::size_t versionCount, Protocol* (*makeProtocol)());
