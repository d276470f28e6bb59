/*
 * Measures receiving a compressed, encrypted packet, reading 16-bit values out of a message, and
 * encrypting one RSA block. The first two have counterparts that do the same work without the
 * message and protocol classes' own methods: zlib and the XTEA routine called directly, or a loop
 * over the raw bytes. Both sides of a comparison take their input from the same helper, whose
 * fixed seed makes the bytes identical. The RSA benchmark stands alone and uses the global key.
 */
#include "engine/Globals.h"
#include "foundation/CpuDispatch.h"
#include "net/Connection.h"
#include "net/NetworkMessage.h"
#include "net/Protocol.h"
#include "net/RsaKey.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <random>
#include <vector>
#include <zlib.h>

// Each network path against the plain work it wraps, in the same run: compare the times of pairs.

namespace
{
const std::uint32_t KEY[4] = {0x01020304, 0xA1B2C3D4, 0x55AA55AA, 0x0F0E0D0C};
const std::uint32_t PAYLOAD_SIZE = 65000;
const int U16_COUNT = 32764;

// A game packet: a sequence word with the compressed bit, then XTEA over the inner length and a
// raw-deflate stream of map-like bytes that inflate to PAYLOAD_SIZE.
struct CompressedPacket
{
	std::vector<std::uint8_t> m_bytes;
	// Two length bytes and the four-byte sequence word precede the encrypted part.
	std::uint32_t m_encryptedOffset = 6;
};

// Built on the first call and then kept, so callers fetch it before their timed loop. That first
// call also fills the CPU dispatch table.
const CompressedPacket& compressedPacket()
{
	static const CompressedPacket packet = [] {
		std::mt19937 random(3);
		std::vector<std::uint8_t> payload(PAYLOAD_SIZE);
		for(std::uint8_t& byte : payload)
			byte = std::uint8_t(random() % 16 == 0 ? random() : 0x60 + random() % 4);
		payload[0] = 0xFF;
		z_stream stream = {};
		// Negative window bits give a raw stream without zlib header or trailer, so the inflating
		// side must pass -15 too.
		deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
		// With room for the worst case, a single deflate() call with Z_FINISH completes the
		// stream.
		std::vector<std::uint8_t> deflated(deflateBound(&stream, PAYLOAD_SIZE));
		stream.next_in = payload.data();
		stream.avail_in = PAYLOAD_SIZE;
		stream.next_out = deflated.data();
		stream.avail_out = uInt(deflated.size());
		deflate(&stream, Z_FINISH);
		deflated.resize(stream.total_out);
		deflateEnd(&stream);

		std::vector<std::uint8_t> inner = {std::uint8_t(deflated.size()), std::uint8_t(deflated.size() >> 8)};
		inner.insert(inner.end(), deflated.begin(), deflated.end());
		// XTEA works on blocks of 8 bytes, so zeros fill the last one: 15 bytes become 22 / 8 * 8
		// = 16.
		inner.resize((inner.size() + 7) / 8 * 8, 0);
		initCpuDispatch();
		g_cpuDispatch.xteaEncrypt(inner.data(), inner.size(), KEY);
		CompressedPacket result;
		const std::size_t length = 4 + inner.size();
		// The length leaves out its own two bytes. The next four, low byte first, are 0x80000001:
		// sequence number 1 with the top bit set for compression.
		result.m_bytes = {std::uint8_t(length), std::uint8_t(length >> 8), 1, 0, 0, 0x80};
		result.m_bytes.insert(result.m_bytes.end(), inner.begin(), inner.end());
		return result;
	}();
	return packet;
}

// A received message of 32,764 u16 values.
std::unique_ptr<NetworkMessage> receivedU16Values()
{
	auto message = std::make_unique<NetworkMessage>();
	std::mt19937 random(5);
	for(std::uint32_t i = 0; i < U16_COUNT * 2; ++i)
		message->getBuffer()[i] = std::uint8_t(random());
	message->setLength(U16_COUNT * 2);
	return message;
}

// Reads nothing: the parse itself is not measured.
class SkippingProtocol : public Protocol
{
public:
	void parseMessage(NetworkMessage& message) override { message.setOffset(message.getLength()); }
	void onConnect() override {}
	void onConnectionError(std::int32_t) override {}
	// Deletes the object, so it must come from new and must not be touched after this call.
	void onClose() override { delete this; }
	void restartSequence() { m_receiveSequence = 0; }
};
}

static void BM_UnframeCompressedEncryptedPacket(benchmark::State& state)
{
	const CompressedPacket& packet = compressedPacket();
	auto connection = std::make_unique<Connection>("127.0.0.1", 1, "", "", nullptr);
	g_connection = connection.get();
	auto* protocol = new SkippingProtocol();
	protocol->setChecksumMode(Protocol::CHECKSUM_SEQUENCE);
	protocol->enableXtea(true);
	protocol->setXteaKey(KEY);
	auto message = std::make_unique<NetworkMessage>();
	for(auto _ : state)
	{
		std::memcpy(message->getBuffer(), packet.m_bytes.data(), packet.m_bytes.size());
		message->setLength(std::uint32_t(packet.m_bytes.size()));
		message->setOffset(2);
		// The same packet arrives every time with sequence number 1, so the receive counter has to
		// go back to 0 first.
		protocol->restartSequence();
		if(!protocol->onRecv(*message))
			state.SkipWithError("packet rejected");
	}
	protocol->onClose();
	// The global must not keep pointing at the connection, which is destroyed when this function
	// returns.
	g_connection = nullptr;
}
BENCHMARK(BM_UnframeCompressedEncryptedPacket);

static void BM_InflateAndDecryptDirectly(benchmark::State& state)
{
	const CompressedPacket& packet = compressedPacket();
	auto message = std::make_unique<NetworkMessage>();
	std::vector<std::uint8_t> output(NetworkMessage::BODY_SIZE);
	z_stream stream = {};
	inflateInit2(&stream, -15);
	const std::uint32_t encrypted = std::uint32_t(packet.m_bytes.size()) - packet.m_encryptedOffset;
	for(auto _ : state)
	{
		// Decryption overwrites the buffer, so every round starts from a new copy of the encrypted
		// packet.
		std::memcpy(message->getBuffer(), packet.m_bytes.data(), packet.m_bytes.size());
		std::uint8_t* inner = message->getBuffer() + packet.m_encryptedOffset;
		g_cpuDispatch.xteaDecrypt(inner, encrypted, KEY);
		stream.next_in = inner + 2;
		// This count still includes the padding; inflate() stops by itself at the end of the
		// stream.
		stream.avail_in = encrypted - 2;
		stream.next_out = output.data();
		stream.avail_out = uInt(output.size());
		inflate(&stream, Z_FINISH);
		// total_out must be read before inflateReset(), which sets it back to zero but keeps the
		// allocated state for the next round.
		std::memcpy(message->getBuffer() + 8, output.data(), stream.total_out);
		inflateReset(&stream);
		benchmark::DoNotOptimize(message->getBuffer());
	}
	inflateEnd(&stream);
}
BENCHMARK(BM_InflateAndDecryptDirectly);

static void BM_MessageGetU16(benchmark::State& state)
{
	auto message = receivedU16Values();
	for(auto _ : state)
	{
		// Makes the compiler assume the buffer may have changed, so it cannot reuse the sum of an
		// earlier round.
		benchmark::DoNotOptimize(message->getBuffer());
		benchmark::ClobberMemory();
		message->setOffset(0);
		std::uint32_t sum = 0;
		for(int i = 0; i < U16_COUNT; ++i)
			sum += message->getU16();
		benchmark::DoNotOptimize(sum);
	}
}
BENCHMARK(BM_MessageGetU16);

// The same reads as a plain loop, once as the compiler likes it (vectorised) and once value by
// value, as a parser reads its fields.
template<bool vectorised>
static void sumU16Values(benchmark::State& state, const std::uint8_t* bytes)
{
	for(auto _ : state)
	{
		benchmark::DoNotOptimize(bytes);
		benchmark::ClobberMemory();
		std::uint32_t sum = 0;
		for(int i = 0; i < U16_COUNT; ++i)
		{
			// Low byte first: 0x34, 0x12 gives 0x1234. Even 32,764 values of 65,535 add up to
			// 2,147,188,740, which fits the 32-bit sum.
			sum += std::uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
			// Forcing the sum out after each value keeps the compiler from combining several
			// additions into one vector step.
			if(!vectorised)
				benchmark::DoNotOptimize(sum);
		}
		benchmark::DoNotOptimize(sum);
	}
}

static void BM_PlainU16Loop(benchmark::State& state)
{
	auto message = receivedU16Values();
	sumU16Values<true>(state, message->getBuffer());
}
BENCHMARK(BM_PlainU16Loop);

static void BM_PlainU16LoopValueByValue(benchmark::State& state)
{
	auto message = receivedU16Values();
	sumU16Values<false>(state, message->getBuffer());
}
BENCHMARK(BM_PlainU16LoopValueByValue);

static void BM_RsaEncryptOneBlock(benchmark::State& state)
{
	std::uint8_t block[RsaKey::BLOCK_SIZE];
	std::memset(block, 0xFF, sizeof(block));
	// RSA needs a number smaller than the modulus, hence the zero leading byte. encrypt()
	// overwrites the block, so the byte is cleared again after each round.
	block[0] = 0;
	for(auto _ : state)
	{
		g_rsaKey.encrypt(block);
		block[0] = 0;
		benchmark::DoNotOptimize(block);
	}
}
BENCHMARK(BM_RsaEncryptOneBlock)->Unit(benchmark::kMillisecond);
