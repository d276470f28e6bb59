/*
 * Packs and unpacks packets as the other end of a client connection. frame works from the inside
 * out: compression, inner length and encryption, trailing bytes, checksum word, outer length. On
 * the way back cutPacket takes off the outer length and unframe the checksum word and the
 * encryption, but not the compression. Sending and receiving count their sequence words apart, so
 * packets have to be unframed in the order they were sent.
 */
#include "support/PeerFraming.h"

#include "foundation/Xtea.h"

#include <zlib.h>

void appendU16(std::vector<std::uint8_t>& bytes, std::uint16_t value)
{
	bytes.push_back(std::uint8_t(value));
	bytes.push_back(std::uint8_t(value >> 8));
}

void appendU32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
	for(int i = 0; i < 4; ++i)
		bytes.push_back(std::uint8_t(value >> (8 * i)));
}

std::uint16_t readU16(const std::uint8_t* bytes)
{
	return std::uint16_t(bytes[0] | bytes[1] << 8);
}

std::uint32_t readU32(const std::uint8_t* bytes)
{
	// Each byte is widened before its shift; as a plain int, a high byte of 0x80 or more would
	// shift into the sign bit.
	return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
		std::uint32_t(bytes[3]) << 24;
}

std::vector<std::uint8_t> deflateRaw(const std::vector<std::uint8_t>& bytes)
{
	z_stream stream = {};
	// Negative window bits make zlib write raw deflate data, with no header or checksum around it.
	deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
	// deflateBound gives room for the worst case, so that a single call with Z_FINISH can complete
	// the stream.
	std::vector<std::uint8_t> out(deflateBound(&stream, uLong(bytes.size())) + 16);
	stream.next_in = const_cast<std::uint8_t*>(bytes.data());
	stream.avail_in = uInt(bytes.size());
	stream.next_out = out.data();
	stream.avail_out = uInt(out.size());
	deflate(&stream, Z_FINISH);
	out.resize(stream.total_out);
	deflateEnd(&stream);
	return out;
}

std::vector<std::uint8_t> PeerFraming::frame(const std::vector<std::uint8_t>& payload, const Options& options) const
{
	std::vector<std::uint8_t> body = options.m_compress ? deflateRaw(payload) : payload;
	if(m_xtea)
	{
		std::vector<std::uint8_t> inner;
		appendU16(inner, options.m_useInnerLength ? options.m_innerLength : std::uint16_t(body.size()));
		inner.insert(inner.end(), body.begin(), body.end());
		// XTEA works on blocks of 8 bytes, so zeros fill the last one: a body of 11 bytes and its
		// length make 13, padded to 16.
		inner.resize((inner.size() + 7) / 8 * 8, 0);
		xteaEncryptScalar(inner.data(), inner.size(), m_key);
		body = inner;
	}
	// Added after the encryption, so these bytes stay plain but count in the checksum and the
	// outer length.
	body.insert(body.end(), options.m_trailing.begin(), options.m_trailing.end());
	std::vector<std::uint8_t> header;
	if(m_checksumMode == 1)
		appendU32(header, std::uint32_t(adler32(1, body.data(), uInt(body.size()))) + (options.m_wrongChecksum ? 1 : 0));
	else if(m_checksumMode == 2)
	{
		const std::uint32_t word = options.m_useSequenceWord ? options.m_sequenceWord : m_sendSequence;
		// The top bit marks a compressed packet, which leaves 31 bits for the sequence number.
		appendU32(header, word | (options.m_compress ? 0x80000000u : 0));
	}
	else if(m_checksumMode == 3)
	{
		appendU32(header, 0x12345678);
		appendU16(header, options.m_challengeLength);
	}
	std::vector<std::uint8_t> packet;
	// The outer length does not count its own two bytes.
	appendU16(packet, std::uint16_t(header.size() + body.size()));
	packet.insert(packet.end(), header.begin(), header.end());
	packet.insert(packet.end(), body.begin(), body.end());
	return packet;
}

std::vector<std::uint8_t> PeerFraming::frameNext(const std::vector<std::uint8_t>& payload)
{
	std::vector<std::uint8_t> packet = frame(payload);
	// frame itself is const and leaves the counter alone, so it moves here, and goes from
	// 0x7FFFFFFF back to 0.
	m_sendSequence = (m_sendSequence + 1) & 0x7FFFFFFF;
	return packet;
}

// Takes the packet by value, because the decryption works in place. payload is set only on
// success, problem only on failure.
bool PeerFraming::unframe(std::vector<std::uint8_t> packet, std::vector<std::uint8_t>& payload, std::string& problem)
{
	std::size_t start = 0;
	if(m_checksumMode == 1 || m_checksumMode == 2)
	{
		if(packet.size() < 4)
		{
			problem = "no checksum word";
			return false;
		}
		const std::uint32_t word = readU32(packet.data());
		start = 4;
		if(m_checksumMode == 1 && word != adler32(1, packet.data() + 4, uInt(packet.size() - 4)))
		{
			problem = "wrong Adler-32";
			return false;
		}
		if(m_checksumMode == 2)
		{
			if(word != m_receiveSequence)
			{
				problem = "sequence word " + std::to_string(word) + " instead of " + std::to_string(m_receiveSequence);
				return false;
			}
			// Counted before the decryption, so a packet refused further down has still used up
			// its number, while one with a wrong word has not.
			m_receiveSequence = (m_receiveSequence + 1) & 0x7FFFFFFF;
		}
	}
	if(m_xtea)
	{
		const std::size_t size = packet.size() - start;
		if(size % 8 != 0 || size == 0)
		{
			problem = "encrypted part of " + std::to_string(size) + " bytes";
			return false;
		}
		xteaDecryptScalar(packet.data() + start, size, m_key);
		const std::uint16_t innerLength = readU16(packet.data() + start);
		// The padding must be the least that fills the block: an inner length of 11 needs exactly
		// 16 bytes, and 24 are refused.
		if(innerLength + 2u > size || (innerLength + 2u + 7) / 8 * 8 != size)
		{
			problem = "inner length " + std::to_string(innerLength) + " in " + std::to_string(size) + " bytes";
			return false;
		}
		for(std::size_t i = start + 2 + innerLength; i < packet.size(); ++i)
		{
			if(packet[i] != 0)
			{
				problem = "padding not zero";
				return false;
			}
		}
		payload.assign(packet.begin() + std::ptrdiff_t(start + 2), packet.begin() + std::ptrdiff_t(start + 2 + innerLength));
		return true;
	}
	payload.assign(packet.begin() + std::ptrdiff_t(start), packet.end());
	return true;
}

// Returns false and leaves both buffers as they were until a whole packet is there. A length of 0
// counts as a packet and gives an empty one.
bool cutPacket(std::vector<std::uint8_t>& stream, std::vector<std::uint8_t>& packet)
{
	if(stream.size() < 2)
		return false;
	const std::size_t length = readU16(stream.data());
	if(stream.size() < 2 + length)
		return false;
	packet.assign(stream.begin() + 2, stream.begin() + std::ptrdiff_t(2 + length));
	stream.erase(stream.begin(), stream.begin() + std::ptrdiff_t(2 + length));
	return true;
}
