/*
 * Turns received packets into payloads and payloads into packets, working inside the message's own
 * buffer. Receiving peels the layers from the outside in: checksum word, XTEA, inner length,
 * inflation, then parsing. Sending goes from the inside out, so the Adler-32 covers the encrypted
 * bytes. Both directions depend on the same checksum mode, key and encryption flag, and these must
 * be settled before a message is built, because its header space is reserved from them.
 */
#include "net/Protocol.h"

#include "engine/Globals.h"
#include "foundation/CpuDispatch.h"
#include "foundation/SecretWipe.h"
#include "net/Connection.h"
#include "net/NetworkMessage.h"

#include <zlib.h>

namespace
{
const std::uint32_t SEQUENCE_MASK = 0x7FFFFFFF;
const std::uint32_t COMPRESSED_BIT = 0x80000000;
const std::uint16_t CHALLENGE_LENGTH = 6;

// Inflated payloads of every protocol land here before they are copied back into their message.
std::uint8_t g_inflateBuffer[NetworkMessage::BODY_SIZE];
}

Protocol::~Protocol()
{
	// Whoever has the key reads the whole session that was recorded.
	wipeSecret(m_xteaKey, sizeof(m_xteaKey));
	if(m_inflateStream)
	{
		// Frees what zlib allocated behind the stream, so it has to run before the struct itself
		// is deleted.
		inflateEnd(m_inflateStream);
		delete m_inflateStream;
	}
}

void Protocol::setXteaKey(const std::uint32_t key[4])
{
	for(int i = 0; i < 4; ++i)
		m_xteaKey[i] = key[i];
}

std::uint16_t Protocol::getHeaderSize() const
{
	// Must match what send writes in front of the payload: with XTEA and a checksum that is 2 + 4
	// + 2 = 8 bytes.
	std::uint16_t size = 2;
	if(m_xteaEnabled)
		size += 2;
	if(m_checksumMode != CHECKSUM_NONE)
		size += 4;
	return size;
}

std::uint32_t Protocol::getClientVersion()
{
	return g_clientVersion;
}

std::uint16_t Protocol::getDataFileVersion(std::uint32_t clientVersion)
{
	struct Range
	{
		std::uint32_t m_first;
		std::uint32_t m_last;
		std::uint16_t m_dataFileVersion;
	};
	static const Range ranges[] = {
		{1000, 1000, 979},
		{1001, 1002, 980},
		{1102, 1104, 1101},
		{1121, 1121, 1120},
		{1141, 1142, 1140},
		{1143, 1144, 1141},
		{1146, 1147, 1145},
		{1149, 1149, 1148},
		{1156, 1156, 1150},
	};
	// Here 983 gives 975. A version in neither this range nor the table maps to itself.
	if(clientVersion >= 980 && clientVersion <= 986)
		return std::uint16_t(clientVersion - 8);
	for(const Range& range : ranges)
	{
		if(clientVersion >= range.m_first && clientVersion <= range.m_last)
			return range.m_dataFileVersion;
	}
	return std::uint16_t(clientVersion);
}

bool Protocol::onRecv(NetworkMessage& message)
{
	if(!g_connection || m_closed)
		return false;
	if(!unframe(message))
		return false;
	parseMessages(message);
	return true;
}

void Protocol::parseMessages(NetworkMessage& message)
{
	// A parser may close the connection (and so this protocol) from inside; nothing more is read then.
	while(!message.eof() && !m_closed)
		parseMessage(message);
}

bool Protocol::unframe(NetworkMessage& message)
{
	bool compressed = false;
	switch(m_checksumMode)
	{
		case CHECKSUM_ADLER32:
			if(!message.verifyChecksum())
				return false;
			break;
		case CHECKSUM_SEQUENCE:
		{
			const std::uint32_t word = message.getU32();
			compressed = (word & COMPRESSED_BIT) != 0;
			const std::uint32_t sequence = word & SEQUENCE_MASK;
			// Zero means that no number is expected yet, so the first packet's own number starts
			// the count: after a 5, the next must be a 6.
			if(m_receiveSequence == 0)
				m_receiveSequence = sequence;
			const std::uint32_t expected = m_receiveSequence;
			m_receiveSequence = (expected + 1) & SEQUENCE_MASK;
			if(sequence != expected)
				return false;
			break;
		}
		case CHECKSUM_CHALLENGE:
			message.getU32();
			if(message.getU16() != CHALLENGE_LENGTH)
				return false;
			break;
		default:
			break;
	}
	if(m_xteaEnabled)
	{
		const std::uint32_t size = message.getUnreadSize();
		if(size % 8 != 0 || !g_cpuDispatch.xteaDecrypt(message.getCurrentBuffer(), size, m_xteaKey))
			return false;
		const std::uint16_t innerLength = message.getU16();
		if(innerLength > message.getUnreadSize())
			return false;
		// The length is an absolute offset. Cutting it here keeps the padding from being parsed as
		// messages: a payload at offset 8 with inner length 5 ends at 13.
		message.setLength(message.getOffset() + innerLength);
	}
	return !compressed || inflatePayload(message);
}

bool Protocol::inflatePayload(NetworkMessage& message)
{
	if(!m_inflateStream)
	{
		// The parentheses zero the struct; zlib reads its allocator fields during initialisation,
		// and null there selects the default ones.
		m_inflateStream = new z_stream();
		if(inflateInit2(m_inflateStream, -15) != Z_OK)
		{
			delete m_inflateStream;
			// Left null, the destructor skips inflateEnd and the next compressed packet tries
			// again.
			m_inflateStream = nullptr;
			return false;
		}
	}
	m_inflateStream->next_in = message.getCurrentBuffer();
	m_inflateStream->avail_in = message.getUnreadSize();
	m_inflateStream->next_out = g_inflateBuffer;
	m_inflateStream->avail_out = sizeof(g_inflateBuffer);
	const int result = inflate(m_inflateStream, Z_FINISH);
	// Read before inflateReset, which sets total_out back to zero. The reset lets the next packet
	// inflate as a stream of its own.
	const std::uint32_t produced = std::uint32_t(m_inflateStream->total_out);
	inflateReset(m_inflateStream);
	if(result != Z_OK && result != Z_STREAM_END)
		return false;
	// The result replaces the compressed bytes at the current offset, so from offset 8 at most
	// 65,528 bytes fit.
	if(produced == 0 || produced > NetworkMessage::BODY_SIZE - message.getOffset())
		return false;
	g_cpuDispatch.copyMemory(message.getCurrentBuffer(), g_inflateBuffer, produced);
	message.setLength(message.getOffset() + produced);
	return true;
}

bool Protocol::send(NetworkMessage& message)
{
	if(!g_connection || m_closed)
		return false;
	if(m_xteaEnabled)
	{
		const std::uint32_t payloadLength = message.getLength();
		// The inner length's 2 bytes are encrypted too and count towards the block. A 5-byte
		// payload gives 7, so one padding byte is added and 8 bytes are encrypted.
		const std::uint32_t remainder = (payloadLength + 2) % 8;
		if(remainder != 0)
			message.addPaddingBytes(std::uint16_t(8 - remainder), 0);
		const std::uint32_t start = m_checksumMode != CHECKSUM_NONE ? 6 : 2;
		message.setOffset(start);
		message.addU16(std::uint16_t(payloadLength));
		if(!g_cpuDispatch.xteaEncrypt(message.getBuffer() + start, message.getLength(), m_xteaKey))
			return false;
	}
	if(m_checksumMode == CHECKSUM_ADLER32)
	{
		const std::uint32_t checksum = g_cpuDispatch.computeAdler32(message.getBuffer() + 6, message.getLength());
		message.setOffset(2);
		message.addU32(checksum);
	}
	else if(m_checksumMode == CHECKSUM_SEQUENCE)
	{
		message.setOffset(2);
		message.addU32(m_sendSequence);
		m_sendSequence = (m_sendSequence + 1) & SEQUENCE_MASK;
	}
	else if(m_checksumMode == CHECKSUM_CHALLENGE)
	{
		message.setOffset(2);
		message.addU32(0);
	}
	// Taken before the prefix is written, so the prefix does not count itself: 8 encrypted bytes
	// and a 4-byte checksum word give 12.
	const std::uint32_t length = message.getLength();
	message.setOffset(0);
	message.addU16(std::uint16_t(length));
	g_connection->send(message);
	return true;
}
