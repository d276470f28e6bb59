/*
 * Pins down the byte layout and the limits of NetworkMessage, which serves both for building
 * outgoing messages and for reading received ones. Offset and length are separate: adding data
 * moves both, while setOffset() moves only the place of the next read or write. The tests
 * therefore write, rewind to 0 and read back, or start from given bytes through received().
 * Several cases sit one byte to either side of a limit, where a changed comparison would show.
 */
#include "net/NetworkMessage.h"

#include "foundation/CpuDispatch.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
// A received message holding the bytes from offset 0, read from the start.
std::unique_ptr<NetworkMessage> received(const std::vector<std::uint8_t>& bytes)
{
	auto message = std::make_unique<NetworkMessage>();
	message->addBytes(bytes.data(), std::uint32_t(bytes.size()));
	// addBytes() leaves the offset behind the data; without the rewind every read would start at
	// the end.
	message->setOffset(0);
	return message;
}
}

TEST(NetworkMessage, BuiltMessageCountsOnlyThePayloadBehindItsHeader)
{
	auto message = std::make_unique<NetworkMessage>(6);
	EXPECT_EQ(message->getOffset(), 6u);
	EXPECT_EQ(message->getLength(), 0u);
	message->addU8(1);
	message->addU16(258);
	EXPECT_EQ(message->getOffset(), 9u);
	EXPECT_EQ(message->getLength(), 3u);
	const std::uint8_t* body = message->getBuffer() + 6;
	// 258 is 0x0102, so its low byte 2 comes before 1.
	EXPECT_EQ(std::vector<std::uint8_t>(body, body + 3), (std::vector<std::uint8_t>{1, 2, 1}));
}

TEST(NetworkMessage, WritesAreLittleEndianAndStringsCarryTheirCount)
{
	auto message = std::make_unique<NetworkMessage>();
	message->addU32(0x04030201);
	message->addU64(0x0C0B0A0908070605ull);
	message->addBool(true);
	message->addString("ab");
	message->addPosition(Position(0x1234, 0x5678, 7));
	message->addPaddingBytes(2, 0xFF);
	// A count of zero writes nothing, which is why no 0xEE appears in the expected bytes.
	message->addPaddingBytes(0, 0xEE);
	const std::vector<std::uint8_t> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 0, 'a', 'b', 0x34, 0x12,
		0x78, 0x56, 7, 0xFF, 0xFF};
	ASSERT_EQ(message->getLength(), expected.size());
	EXPECT_EQ(std::vector<std::uint8_t>(message->getBuffer(), message->getBuffer() + expected.size()), expected);

	message->setOffset(0);
	EXPECT_EQ(message->getU32(), 0x04030201u);
	EXPECT_EQ(message->getU64(), 0x0C0B0A0908070605ull);
	EXPECT_TRUE(message->getBool());
	EXPECT_EQ(message->getString(), "ab");
	EXPECT_EQ(message->getPosition(), Position(0x1234, 0x5678, 7));
	// Reads the two padding bytes as one u16, so that the message is used up and eof() can be
	// checked.
	EXPECT_EQ(message->getU16(), 0xFFFF);
	EXPECT_TRUE(message->eof());
}

TEST(NetworkMessage, WritesThatWouldReachTheLastEightBytesAreDroppedWhole)
{
	struct Case
	{
		std::uint32_t m_position;
		bool m_accepted;
	};
	// The body has 65,536 bytes and a write must end before offset 65,528. Four bytes from 65,523
	// end at 65,527 and fit; from 65,524 they end at 65,528 and are dropped.
	for(const Case& test : {Case{65524, false}, Case{65523, true}})
	{
		auto message = std::make_unique<NetworkMessage>();
		message->setOffset(test.m_position);
		message->addU32(0xAABBCCDD);
		EXPECT_EQ(message->getLength(), test.m_accepted ? 4u : 0u) << test.m_position;
		EXPECT_EQ(message->getOffset(), test.m_accepted ? test.m_position + 4 : test.m_position);
	}
	auto message = std::make_unique<NetworkMessage>();
	message->addString(std::string(70000, 'x'));
	// With its 2-byte count this string needs 65,528 bytes, one too many. The length staying 0
	// shows that the count is not left behind without its text; 65,525 characters need 65,527 and
	// fit.
	message->addString(std::string(65526, 'x'));
	EXPECT_EQ(message->getLength(), 0u);
	message->addString(std::string(65525, 'x'));
	EXPECT_EQ(message->getLength(), 65527u);
}

TEST(NetworkMessage, ShortReadsGiveNeutralValuesAndKeepThePosition)
{
	auto oneByte = received({0x2A});
	// Each wider read fails without using up the single byte, which is why getU8() can still
	// return it afterwards.
	EXPECT_EQ(oneByte->getU16(), 0);
	EXPECT_EQ(oneByte->getU32(), 0u);
	EXPECT_EQ(oneByte->getU64(), 0u);
	EXPECT_EQ(oneByte->getOffset(), 0u);
	EXPECT_EQ(oneByte->getU8(), 0x2A);
	EXPECT_EQ(oneByte->getU8(), 0);
	EXPECT_FALSE(oneByte->getBool());

	auto shortString = received({10, 0, 'a', 'b', 'c', 'd'});
	EXPECT_EQ(shortString->getString(), "");
	// The count claims 10 characters but 4 follow. The count itself stays consumed, so the offset
	// is 2 and not 0, and skipString() has to behave the same way.
	EXPECT_EQ(shortString->getOffset(), 2u);
	auto skipped = received({10, 0, 'a', 'b', 'c', 'd'});
	skipped->skipString();
	EXPECT_EQ(skipped->getOffset(), 2u);

	auto fourBytes = received({1, 0, 2, 0});
	// A position takes five bytes, two u16 and a u8, so four are not enough and none is consumed.
	// getDouble() below needs five as well.
	EXPECT_EQ(fourBytes->getPosition(), Position(0, 0, 0));
	EXPECT_EQ(fourBytes->getOffset(), 0u);
	EXPECT_EQ(fourBytes->peekU16(), 1);
	EXPECT_EQ(fourBytes->peekU16(), 1);
	EXPECT_EQ(fourBytes->getOffset(), 0u);
	EXPECT_EQ(fourBytes->getDouble(), 0.0);
	EXPECT_EQ(fourBytes->getOffset(), 0u);
}

TEST(NetworkMessage, DoublesAreOffsetByTheSignedMiddle)
{
	struct Case
	{
		std::vector<std::uint8_t> m_bytes;
		double m_value;
	};
	// The first byte is the number of decimals, followed by a little-endian u32 from which
	// 0x7FFFFFFF is subtracted. In the second row 0x8000000B minus 0x7FFFFFFF is 12, and two
	// decimals make it 0.12. In the last row the difference is 2,147,483,648, which wraps to the
	// lowest signed 32-bit value.
	const Case cases[] = {
		{{2, 0xFF, 0xFF, 0xFF, 0x7F}, 0.0},
		{{2, 0x0B, 0x00, 0x00, 0x80}, 0.12},
		{{0, 0, 0, 0, 0}, -2147483647.0},
		{{0, 0xFF, 0xFF, 0xFF, 0xFF}, -2147483648.0},
	};
	for(const Case& test : cases)
		EXPECT_DOUBLE_EQ(received(test.m_bytes)->getDouble(), test.m_value);
}

TEST(NetworkMessage, EndOfDataAtOrBeyondTheLength)
{
	auto message = received({1, 2});
	EXPECT_FALSE(message->eof());
	message->setOffset(2);
	EXPECT_TRUE(message->eof());
	message->setOffset(5);
	EXPECT_TRUE(message->eof());
	// Two bytes minus offset 5 would wrap to a huge unsigned number; the unread size has to stop
	// at 0, or canRead() would allow reads past the data.
	EXPECT_EQ(message->getUnreadSize(), 0u);
	EXPECT_FALSE(message->canRead(1));
}

TEST(NetworkMessage, ChecksumCoversTheBytesAfterIt)
{
	initCpuDispatch();
	std::vector<std::uint8_t> bytes = {0, 0, 0, 0, 'W', 'i', 'k', 'i'};
	// The low half is 1 plus the four characters, 405 or 0x0195; the high half adds up the running
	// sums 88, 193, 300 and 405, giving 986 or 0x03DA.
	const std::uint32_t adler = 0x03DA0195; // Adler-32 of "Wiki"
	for(int i = 0; i < 4; ++i)
		bytes[std::size_t(i)] = std::uint8_t(adler >> (8 * i));
	EXPECT_TRUE(received(bytes)->verifyChecksum());
	bytes[7] = 'o';
	EXPECT_FALSE(received(bytes)->verifyChecksum());
	// Three bytes cannot hold the 4-byte checksum, so the check fails rather than reading on.
	EXPECT_FALSE(received({1, 0, 0})->verifyChecksum());
}

TEST(NetworkMessage, AFullPacketBehindItsPrefixParsesWithItsTrueLength)
{
	// A 65,534-byte packet after its 2-byte length fills the whole body.
	auto message = std::make_unique<NetworkMessage>();
	// The length and bytes are set directly because the add functions refuse to write into the
	// last eight bytes, while a received packet may fill them.
	message->setLength(NetworkMessage::BODY_SIZE);
	message->getBuffer()[0] = 0xFE;
	message->getBuffer()[1] = 0xFF;
	message->getBuffer()[NetworkMessage::BODY_SIZE - 1] = 0x5A;
	message->setOffset(0);
	EXPECT_EQ(message->getU16(), 65534);
	EXPECT_EQ(message->getUnreadSize(), 65534u);
	message->setOffset(NetworkMessage::BODY_SIZE - 1);
	EXPECT_EQ(message->getU8(), 0x5A);
	EXPECT_TRUE(message->eof());
}
