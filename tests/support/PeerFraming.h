#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The server's side of the packet framing, written apart from the client's so that each checks
// the other: frames what a scripted server sends and unframes what the client sent.
struct PeerFraming
{
	// Ways to spoil or shape one outgoing packet.
	struct Options
	{
		bool m_compress = false;
		bool m_wrongChecksum = false;
		// Sequence mode: this word instead of the next sequence number (the compressed bit is
		// still added when compressing).
		bool m_useSequenceWord = false;
		std::uint32_t m_sequenceWord = 0;
		std::uint16_t m_challengeLength = 6;
		// Encrypted packets: this inner length instead of the true one.
		bool m_useInnerLength = false;
		std::uint16_t m_innerLength = 0;
		// Bytes appended after the encrypted part (and under the checksum).
		std::vector<std::uint8_t> m_trailing;
	};

	std::uint8_t m_checksumMode = 0;
	bool m_xtea = false;
	std::uint32_t m_key[4] = {};
	std::uint32_t m_sendSequence = 0;
	std::uint32_t m_receiveSequence = 0;

	// The whole packet, length prefix included.
	std::vector<std::uint8_t> frame(const std::vector<std::uint8_t>& payload, const Options& options) const;
	std::vector<std::uint8_t> frame(const std::vector<std::uint8_t>& payload) const { return frame(payload, Options()); }
	// Counts a sent packet for the sequence mode.
	std::vector<std::uint8_t> frameNext(const std::vector<std::uint8_t>& payload);

	// Unframes one client packet (without its length prefix): checks the checksum word or the
	// sequence number, decrypts and strips the padding. False with a reason.
	bool unframe(std::vector<std::uint8_t> packet, std::vector<std::uint8_t>& payload, std::string& problem);
};

// Cuts the first complete length-prefixed packet (without its prefix) off the front of a stream.
bool cutPacket(std::vector<std::uint8_t>& stream, std::vector<std::uint8_t>& packet);

// Raw deflate, no header and no checksum.
std::vector<std::uint8_t> deflateRaw(const std::vector<std::uint8_t>& bytes);

void appendU16(std::vector<std::uint8_t>& bytes, std::uint16_t value);
void appendU32(std::vector<std::uint8_t>& bytes, std::uint32_t value);
std::uint16_t readU16(const std::uint8_t* bytes);
std::uint32_t readU32(const std::uint8_t* bytes);
