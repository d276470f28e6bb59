/*
 * Feeds hand-built bytes to the varint and string readers and checks both the value returned and
 * how far the stream has moved, since whatever is read next starts there. MemoryStream turns a
 * vector of bytes into an SDL stream, while varint and repeated build the longer inputs. The last
 * test goes the other way: it writes strings into a buffer, rewinds and reads them back.
 */
#include "foundation/StreamHelpers.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
// A read-only stream over the bytes; closed when the object goes away. SDL refuses a memory stream
// of no bytes, so an empty one is a stream of one byte that starts at its end.
class MemoryStream
{
public:
	explicit MemoryStream(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes))
	{
		m_start = m_bytes.empty() ? 1 : 0;
		m_bytes.resize(m_bytes.size() + size_t(m_start));
		// The stream reads straight from the vector's memory, so m_bytes must have its final size
		// before this call and stay unchanged until the stream is closed.
		m_stream = SDL_RWFromConstMem(m_bytes.data(), int(m_bytes.size()));
		SDL_RWseek(m_stream, m_start, RW_SEEK_SET);
	}
	~MemoryStream() { SDL_RWclose(m_stream); }
	SDL_RWops* get() const { return m_stream; }
	// Counted in bytes of the given input: the filler byte of an empty one is taken off, so it
	// reports 0 and not 1.
	Sint64 position() const { return SDL_RWtell(m_stream) - m_start; }

private:
	std::vector<std::uint8_t> m_bytes;
	Sint64 m_start;
	SDL_RWops* m_stream;
};

// Lowest seven bits first, the top bit set on every byte but the last: 300 gives 44 | 0x80 = 172,
// then 2. The loop tests at its end so that zero still gives one byte.
std::vector<std::uint8_t> varint(std::uint64_t value)
{
	std::vector<std::uint8_t> bytes;
	do
	{
		std::uint8_t byte = value & 0x7F;
		value >>= 7;
		bytes.push_back(value ? byte | 0x80 : byte);
	}
	while(value);
	return bytes;
}

std::vector<std::uint8_t> repeated(std::uint8_t byte, size_t count, std::vector<std::uint8_t> tail = {})
{
	std::vector<std::uint8_t> bytes(count, byte);
	bytes.insert(bytes.end(), tail.begin(), tail.end());
	return bytes;
}
}

TEST(StreamHelpers, VarintReadersDecodeAndStopAtTheirLimits)
{
	struct Case
	{
		const char* name;
		std::vector<std::uint8_t> bytes;
		std::uint32_t value32;
		Sint64 consumed32;
		std::uint64_t value64;
		Sint64 consumed64;
		// What readVarintLength gives; 0 also stands for a refused length. It has no count of its
		// own, because it takes as many bytes as the 32-bit reader even when it refuses.
		std::uint32_t length;
	};
	// A fifth byte of 0x7F adds 0x7F0000000, of which the 32-bit reader keeps the low 32 bits,
	// 0xF0000000. If the fifth byte (the tenth for 64 bits) still announces another, the result is
	// 0 and the bytes after it stay unread.
	const Case cases[] = {
		{"300", {172, 2, 9}, 300, 2, 300, 2, 300},
		{"one byte", {127, 9}, 127, 1, 127, 1, 127},
		{"zero", {0}, 0, 1, 0, 1, 0},
		{"u32 maximum", {255, 255, 255, 255, 15}, 0xFFFFFFFFu, 5, 0xFFFFFFFFu, 5, 0},
		{"fifth byte beyond 32 bits", {0x80, 0x80, 0x80, 0x80, 0x7F}, 0xF0000000u, 5, 0x7F0000000u, 5, 0},
		{"overlong for 32 bits", repeated(255, 5, {1, 9}), 0, 5, (std::uint64_t(1) << 36) - 1, 6, 0},
		{"u64 maximum", repeated(255, 9, {1}), 0, 5, UINT64_MAX, 10, 0},
		{"overlong for 64 bits", repeated(255, 10, {1}), 0, 5, 0, 10, 0},
		{"cut off by the end", {0x80}, 0, 1, 0, 1, 0},
		{"empty stream", {}, 0, 0, 0, 0, 0},
		{"largest length", varint(2147481599), 2147481599u, 5, 2147481599u, 5, 2147481599u},
		{"length limit", varint(2147481600), 2147481600u, 5, 2147481600u, 5, 0},
	};
	for(const Case& c : cases)
	{
		MemoryStream stream32(c.bytes);
		EXPECT_EQ(readVarint32(stream32.get()), c.value32) << c.name;
		EXPECT_EQ(stream32.position(), c.consumed32) << c.name;
		MemoryStream stream64(c.bytes);
		EXPECT_EQ(readVarint64(stream64.get()), c.value64) << c.name;
		EXPECT_EQ(stream64.position(), c.consumed64) << c.name;
		MemoryStream streamLength(c.bytes);
		EXPECT_EQ(readVarintLength(streamLength.get()), c.length) << c.name;
		EXPECT_EQ(streamLength.position(), c.consumed32) << c.name;
	}
}

TEST(StreamHelpers, VarintStringRefusesACountBeyondTheStream)
{
	MemoryStream fits({3, 'a', 'b', 'c', 'x'});
	EXPECT_EQ(readVarintString(fits.get()), "abc");
	EXPECT_EQ(fits.position(), 4);

	MemoryStream empty({0, 'x'});
	EXPECT_EQ(readVarintString(empty.get()), "");
	EXPECT_EQ(empty.position(), 1);

	// Ten bytes are announced and two are there: the result is empty, not "ab", yet the stream
	// ends up at its end.
	MemoryStream shortStream({10, 'a', 'b'});
	EXPECT_EQ(readVarintString(shortStream.get()), "");
	EXPECT_EQ(shortStream.position(), 3);

	// Close to 2 GiB announced, two bytes present: nothing near that size may be allocated.
	std::vector<std::uint8_t> bytes = varint(2147481599);
	bytes.push_back('a');
	bytes.push_back('b');
	MemoryStream huge(bytes);
	EXPECT_EQ(readVarintString(huge.get()), "");
	EXPECT_EQ(huge.position(), Sint64(bytes.size()));
}

TEST(StreamHelpers, U16StringKeepsZeroPaddingWhenCutOff)
{
	// Here a short stream still gives the announced length: four bytes read and six zeros. The
	// expected text needs its explicit 10, as a C string would end at the first zero.
	MemoryStream cut({10, 0, 'a', 'b', 'c', 'd'});
	EXPECT_EQ(readStringU16(cut.get()), std::string("abcd\0\0\0\0\0\0", 10));

	MemoryStream whole({3, 0, 'a', 'b', 'c', 'x'});
	EXPECT_EQ(readStringU16(whole.get()), "abc");
	EXPECT_EQ(whole.position(), 5);

	MemoryStream none({0, 0, 'x'});
	EXPECT_EQ(readStringU16(none.get()), "");
	EXPECT_EQ(none.position(), 2);

	MemoryStream empty({});
	EXPECT_EQ(readStringU16(empty.get()), "");
}

TEST(StreamHelpers, U16StringWritesLengthModulo65536)
{
	// The buffer could hold the whole text, so the position of 3 comes from the length and not
	// from a lack of room: 65537 modulo 65536 is 1, which leaves two length bytes and the 'x'.
	std::vector<std::uint8_t> buffer(70000, 0xEE);
	SDL_RWops* stream = SDL_RWFromMem(buffer.data(), int(buffer.size()));
	std::string text(65537, 'y');
	text[0] = 'x';
	writeStringU16(stream, text);
	EXPECT_EQ(SDL_RWtell(stream), 3);
	writeStringU16(stream, "");
	writeStringU16(stream, "hello");
	// The empty text adds its two length bytes and "hello" adds 2 + 5: 3 + 2 + 7 = 12.
	EXPECT_EQ(SDL_RWtell(stream), 12);

	SDL_RWseek(stream, 0, RW_SEEK_SET);
	EXPECT_EQ(readStringU16(stream), "x");
	EXPECT_EQ(readStringU16(stream), "");
	EXPECT_EQ(readStringU16(stream), "hello");
	SDL_RWclose(stream);
}
