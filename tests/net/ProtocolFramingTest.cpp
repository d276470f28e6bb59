/*
 * Checks how a protocol frames its packets: outgoing ones are measured and unpacked at the
 * server's end, incoming ones are built by a peer, intact or damaged, and fed in. A framing test
 * first calls connectFramed, which gives both ends one checksum mode, XTEA switch and key, and
 * then sends with sendPayload or feeds packets with deliver. Parsed messages, errors and the
 * closing gather in m_record, which the checks read. The last two tests need no connection: one
 * covers version numbers, the other the wiping of the key.
 */
#include "NetFixture.h"

#include "engine/Globals.h"

#include <algorithm>
#include <new>

namespace
{
using Bytes = std::vector<std::uint8_t>;

const std::uint32_t KEY[4] = {0x01020304, 0xA1B2C3D4, 0x55AA55AA, 0x0F0E0D0C};
}

class ProtocolFraming : public NetFixture
{
protected:
	// Connects and switches both ends to the same framing.
	RecordingProtocol* connectFramed(std::uint8_t checksumMode, bool xtea)
	{
		RecordingProtocol* protocol = connectToServer();
		EXPECT_TRUE(establish());
		protocol->setChecksumMode(checksumMode);
		protocol->enableXtea(xtea);
		protocol->setXteaKey(KEY);
		// A new peer, so that nothing set on it for an earlier connection carries over in tests
		// that connect several times.
		m_peer = PeerFraming();
		m_peer.m_checksumMode = checksumMode;
		m_peer.m_xtea = xtea;
		std::copy(KEY, KEY + 4, m_peer.m_key);
		return protocol;
	}

	// The message is made with the protocol's header size, so the payload starts behind the room
	// for whatever the mode puts in front of it.
	void sendPayload(RecordingProtocol* protocol, const Bytes& payload)
	{
		auto message = std::make_unique<NetworkMessage>(protocol->getHeaderSize());
		message->addBytes(payload.data(), std::uint32_t(payload.size()));
		EXPECT_TRUE(protocol->send(*message));
	}

	// Writes the packets, then polls until the protocol has parsed `messages` messages in all or
	// the connection has failed.
	void deliver(const Bytes& packets, std::size_t messages)
	{
		ASSERT_TRUE(m_server.write(packets));
		// The count is a total for the connection, not for this call. A failed assertion leaves
		// only this helper, so the callers still check the record themselves.
		ASSERT_TRUE(pollUntil([&] { return m_record.m_messages.size() >= messages || m_record.m_closed; }));
	}

	// The error list is compared whole, so a second error reported for the same packet fails as
	// well.
	void expectRejected(const std::string& what)
	{
		EXPECT_EQ(m_record.m_errors, std::vector<std::int32_t>{Connection::ERROR_PROTOCOL}) << what;
		EXPECT_TRUE(m_record.m_closed) << what;
	}
};

TEST_F(ProtocolFraming, OutgoingPacketsInEveryModeAreWhatTheServerExpects)
{
	struct Case
	{
		std::uint8_t m_mode;
		bool m_xtea;
		std::size_t m_payloadSize;
		std::size_t m_wireSize;
	};
	// The wire size is the 2-byte prefix, 4 more bytes in modes 1 and 2, and the payload. With
	// XTEA a 2-byte inner length joins the payload and both are padded to 8-byte blocks: 6 + 2
	// fills one block, so 14 in all, while 7 + 2 = 9 takes two, so 22.
	const Case cases[] = {
		{0, false, 3, 5},
		{0, true, 5, 2 + 8},
		{1, false, 3, 2 + 4 + 3},
		{1, true, 5, 14},
		{1, true, 6, 14},
		{1, true, 7, 2 + 4 + 16},
		{2, false, 4, 2 + 4 + 4},
		{2, true, 14, 2 + 4 + 16},
		// The largest payloads: the last write ends at offset 65,527 behind the 8- or 4-byte
		// header, and the padding to whole XTEA blocks still fits behind it.
		{1, true, 65527 - 8, 2 + 4 + 65528},
		{2, true, 65527 - 8, 2 + 4 + 65528},
		{0, true, 65527 - 4, 2 + 65528},
	};
	for(const Case& test : cases)
	{
		RecordingProtocol* protocol = connectFramed(test.m_mode, test.m_xtea);
		Bytes payload(test.m_payloadSize);
		for(std::size_t i = 0; i < payload.size(); ++i)
			payload[i] = std::uint8_t(0x30 + i);
		sendPayload(protocol, payload);
		ASSERT_TRUE(m_server.waitReceived(test.m_wireSize));
		EXPECT_EQ(m_server.received().size(), test.m_wireSize);
		EXPECT_EQ(readU16(m_server.received().data()), test.m_wireSize - 2);
		const auto payloads = clientPayloads();
		ASSERT_EQ(payloads.size(), 1u);
		EXPECT_EQ(payloads[0], payload) << int(test.m_mode) << " " << test.m_xtea << " " << test.m_payloadSize;
	}
}

TEST_F(ProtocolFraming, SequenceWordsCountFromZeroAndWrapAfterTheLargest)
{
	RecordingProtocol* protocol = connectFramed(2, true);
	for(int i = 0; i < 3; ++i)
		sendPayload(protocol, {std::uint8_t(i)});
	// Jumps ahead, as reaching the largest number by sending would take over two billion packets.
	protocol->setSendSequence(0x7FFFFFFF);
	sendPayload(protocol, {3});
	sendPayload(protocol, {4});
	// One payload byte and the inner length pad to one block, so each packet is 2 + 4 + 8 = 14
	// bytes, with its sequence word at offset 2.
	ASSERT_TRUE(m_server.waitReceived(5 * 14));
	std::vector<std::uint32_t> words;
	for(std::size_t offset = 0; offset < m_server.received().size(); offset += 14)
		words.push_back(readU32(m_server.received().data() + offset + 2));
	EXPECT_EQ(words, (std::vector<std::uint32_t>{0, 1, 2, 0x7FFFFFFF, 0}));
}

TEST_F(ProtocolFraming, ChallengeModeSendsAZeroWordAndTakesOnlyTheChallengeLengthSix)
{
	RecordingProtocol* protocol = connectFramed(3, false);
	sendPayload(protocol, {0x0A});
	ASSERT_TRUE(m_server.waitReceived(7));
	// The prefix 5 counts the four zero bytes and the one payload byte, not itself.
	EXPECT_EQ(m_server.received(), Bytes({5, 0, 0, 0, 0, 0, 0x0A}));

	PeerFraming::Options challenge;
	// Each message in a payload starts with its length, so these four bytes hold two messages of
	// one byte.
	deliver(m_peer.frame({1, 'k', 1, 'l'}, challenge), 2);
	EXPECT_EQ(m_record.m_messages.size(), 2u);
	EXPECT_TRUE(m_record.m_errors.empty());

	connectFramed(3, false);
	challenge.m_challengeLength = 7;
	deliver(m_peer.frame({1, 'k'}, challenge), 1);
	EXPECT_TRUE(m_record.m_messages.empty());
	expectRejected("challenge length 7");
}

TEST_F(ProtocolFraming, CompressedEncryptedPacketsWithSequenceWords)
{
	connectFramed(2, true);
	PeerFraming::Options options;
	options.m_compress = true;
	options.m_useSequenceWord = true;
	// The first word a new connection receives need not be 0; the words after it must count on
	// from there.
	options.m_sequenceWord = 5;
	Bytes packets = m_peer.frame({1, 'a', 2, 'b', 'c', 3, 'd', 'e', 'f'}, options);
	options.m_sequenceWord = 6;
	options.m_compress = false;
	const Bytes second = m_peer.frame({1, 'g'}, options);
	// Both packets go out in one write, so the receiver has to find the border between them by the
	// prefix.
	packets.insert(packets.end(), second.begin(), second.end());
	deliver(packets, 4);
	ASSERT_EQ(m_record.m_messages.size(), 4u);
	EXPECT_EQ(m_record.m_messages[0], Bytes({'a'}));
	EXPECT_EQ(m_record.m_messages[2], Bytes({'d', 'e', 'f'}));
	EXPECT_EQ(m_record.m_messages[3], Bytes({'g'}));

	// The counter now expects 7: a repeated 6 is rejected.
	deliver(m_peer.frame({1, 'h'}, options), 5);
	EXPECT_EQ(m_record.m_messages.size(), 4u);
	expectRejected("repeated sequence word");
}

TEST_F(ProtocolFraming, DamagedIncomingPacketsAreRejected)
{
	struct Case
	{
		const char* m_name;
		std::uint8_t m_mode;
		bool m_xtea;
		PeerFraming::Options m_options;
		Bytes m_payload;
	};
	PeerFraming::Options wrongChecksum;
	wrongChecksum.m_wrongChecksum = true;
	PeerFraming::Options emptyInflate;
	emptyInflate.m_compress = true;
	PeerFraming::Options partialBlock;
	// The payload and inner length fill one 8-byte block; three bytes more leave a part that XTEA
	// cannot decrypt.
	partialBlock.m_trailing = {0, 0, 0};
	PeerFraming::Options longInner;
	longInner.m_useInnerLength = true;
	// One block has only 6 bytes left behind the inner length, so 15 points past the data.
	longInner.m_innerLength = 15;
	PeerFraming::Options notDeflate;
	notDeflate.m_useSequenceWord = true;
	// The top bit marks the body as compressed, while the peer leaves the bytes as they are. 0xFF
	// opens with a block type that deflate reserves, so inflating fails at once.
	notDeflate.m_sequenceWord = 0x80000001;
	const Case cases[] = {
		{"wrong Adler-32", 1, false, wrongChecksum, {1, 'a'}},
		{"wrong Adler-32 over encrypted bytes", 1, true, wrongChecksum, {1, 'a'}},
		{"inflates to nothing", 2, false, emptyInflate, {}},
		{"not a raw deflate stream", 2, false, notDeflate, {0xFF, 0xFF, 0xFF, 0xFF}},
		{"encrypted part not whole blocks", 1, true, partialBlock, {1, 'a'}},
		{"inner length beyond the data", 0, true, longInner, {1, 'a'}},
	};
	for(const Case& test : cases)
	{
		connectFramed(test.m_mode, test.m_xtea);
		deliver(m_peer.frame(test.m_payload, test.m_options), 1);
		EXPECT_TRUE(m_record.m_messages.empty()) << test.m_name;
		expectRejected(test.m_name);
	}
}

TEST_F(ProtocolFraming, AnInflatedPayloadMayFillTheWholeBodyButNoMore)
{
	// Behind the prefix and the sequence word, 65,530 bytes are left in the body.
	for(std::size_t size : {std::size_t(65530), std::size_t(65531)})
	{
		connectFramed(2, false);
		PeerFraming::Options options;
		options.m_compress = true;
		// Equal bytes deflate to a small packet, so only the inflated size comes near a limit: 2 +
		// 4 + 65,530 is exactly 65,536.
		Bytes payload(size, 0x61);
		payload[0] = 0; // one message taking the rest
		deliver(m_peer.frame(payload, options), 1);
		if(size == 65530)
		{
			ASSERT_EQ(m_record.m_messages.size(), 1u);
			EXPECT_EQ(m_record.m_messages[0].size(), size - 1);
			EXPECT_TRUE(m_record.m_errors.empty());
		}
		else
		{
			EXPECT_TRUE(m_record.m_messages.empty());
			expectRejected("inflated beyond the body");
		}
	}
}

TEST(ProtocolConstants, DataFileVersions)
{
	// The distance is not fixed (980 gives 972, but 1000 gives 979), and versions such as 1098 and
	// 772 give themselves.
	const std::pair<std::uint32_t, std::uint16_t> cases[] = {{980, 972}, {986, 978}, {1000, 979}, {1002, 980},
		{1103, 1101}, {1121, 1120}, {1142, 1140}, {1144, 1141}, {1147, 1145}, {1149, 1148}, {1156, 1150}, {1098, 1098},
		{772, 772}};
	for(const auto& [client, dataFile] : cases)
		EXPECT_EQ(Protocol::getDataFileVersion(client), dataFile) << client;
	EXPECT_EQ(Protocol::getClientType(), 106);
}

// Whoever has a session's XTEA key reads all of it that was recorded, so the key goes with its
// protocol. The protocol is built in storage of the test's own, which stays readable after the
// destructor; the test cannot tell a wipe the optimiser may drop from one it may not.
TEST(ProtocolLifetime, TheXteaKeyIsWipedWhenItsProtocolGoes)
{
	// Set before the protocol is built: the search reads every byte, padding and all.
	alignas(RecordingProtocol) unsigned char storage[sizeof(RecordingProtocol)] = {};
	ProtocolRecord record;
	auto* protocol = new(storage) RecordingProtocol(record);
	protocol->setXteaKey(KEY);
	const auto holdsKey = [&storage] {
		const auto* key = reinterpret_cast<const unsigned char*>(KEY);
		return std::search(storage, storage + sizeof(storage), key, key + sizeof(KEY)) != storage + sizeof(storage);
	};
	// Shows that the search finds a key that is there; without this the last check could pass for
	// a key stored in another form.
	ASSERT_TRUE(holdsKey());
	protocol->~RecordingProtocol();
	EXPECT_FALSE(holdsKey());
}
