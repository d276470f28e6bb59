/*
 * Provides the two ends of a network test: a client connection whose protocol records what happens
 * to it, and helpers that read what the client sent as a server would. A test usually calls
 * connectTo(), then establish(), and then alternates between server writes, polling and
 * clientPayloads(). Nothing advances the connection by itself; it moves only when a helper or the
 * test polls it. The parse helpers need no connection: they feed bytes straight into a
 * ProtocolGame and look at the dialogs it opens.
 */
#include "NetFixture.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/CpuDispatch.h"
#include "game/Game.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Window.h"
#include "net/ProtocolGame.h"
#include "support/TestRsaKey.h"
#include "ui/dialogs/MessageWindow.h"

#include <chrono>
#include <curl/curl.h>
#include <memory>
#include <thread>

namespace
{
class CurlEnvironment : public ::testing::Environment
{
public:
	void SetUp() override
	{
		// GoogleTest runs this once before the first test, so the libraries are set up before any
		// test starts a connection or a thread.
		initCpuDispatch();
		curl_global_init(CURL_GLOBAL_ALL);
	}
	void TearDown() override { curl_global_cleanup(); }
};

// The variable exists so that registration happens during static initialisation, before the tests
// run. GoogleTest owns the environment and deletes it.
const auto* const g_curlEnvironment = ::testing::AddGlobalTestEnvironment(new CurlEnvironment());
}

std::vector<std::uint8_t> bytesOf(std::initializer_list<int> values)
{
	std::vector<std::uint8_t> bytes;
	for(int value : values)
		bytes.push_back(std::uint8_t(value));
	return bytes;
}

std::uint8_t WireReader::u8()
{
	return has(1) ? m_bytes[m_position++] : 0;
}

std::uint16_t WireReader::u16()
{
	const std::uint16_t value = has(2) ? readU16(m_bytes.data() + m_position) : 0;
	// The position moves on even when the read came up short, so later reads fail as well. With
	// one byte left, u16() gives 0 and puts the position one past the end.
	m_position += 2;
	return value;
}

std::uint32_t WireReader::u32()
{
	const std::uint32_t value = has(4) ? readU32(m_bytes.data() + m_position) : 0;
	m_position += 4;
	return value;
}

std::string WireReader::string()
{
	const std::uint16_t size = u16();
	// This also matters for a size of 0: after a short u16() the position may lie beyond the end,
	// where has(0) is false and no iterator is formed.
	if(!has(size))
		return std::string();
	std::string text(m_bytes.begin() + std::ptrdiff_t(m_position), m_bytes.begin() + std::ptrdiff_t(m_position + size));
	m_position += size;
	return text;
}

std::vector<std::uint8_t> WireReader::rsaBlock()
{
	if(!has(128))
		return std::vector<std::uint8_t>();
	const std::vector<std::uint8_t> plain = decryptWithTestKey(m_bytes.data() + m_position);
	m_position += 128;
	return plain;
}

void addString(std::vector<std::uint8_t>& bytes, const std::string& text)
{
	// The count is a u16, so the text must not exceed 65,535 characters; a longer one would be
	// written whole behind a wrapped count.
	appendU16(bytes, std::uint16_t(text.size()));
	bytes.insert(bytes.end(), text.begin(), text.end());
}

std::string windowText(const GUI_Window* window)
{
	std::string text;
	for(GUI_Element* child : window->getChildren())
	{
		// Other children are skipped. The line break depends on the text so far, so empty labels
		// at the start leave no blank line: "" and "a" give "a".
		if(auto* label = dynamic_cast<GUI_Label*>(child))
			text += (text.empty() ? "" : "\n") + label->getText();
	}
	return text;
}

bool parseAligned(std::uint32_t version, const std::vector<std::uint8_t>& messages,
	const std::vector<GameFeature>& extraFeatures)
{
	// The version and features stay set after the call; a test that cares about them must restore
	// them itself.
	g_clientVersion = version;
	g_game.setupFeatures(version, version);
	for(const GameFeature feature : extraFeatures)
		g_game.enableFeature(feature);
	std::vector<std::uint8_t> bytes = messages;
	// If an earlier message reads one byte too few or too many, parsing does not resume at this
	// opcode and the "aligned" box does not appear.
	bytes.push_back(0x15);
	addString(bytes, "aligned");
	auto message = std::make_unique<NetworkMessage>();
	std::copy(bytes.begin(), bytes.end(), message->getBuffer());
	// Copying into the buffer leaves the offset at 0, so parsing starts at the first byte; only
	// the length has to be set by hand.
	message->setLength(std::uint32_t(bytes.size()));
	auto protocol = std::make_unique<ProtocolGame>();
	protocol->parseMessages(*message);
	return isMessageShown("For Your Information", "aligned");
}

void parseAndCheckAlignment(std::uint32_t version, const std::vector<std::uint8_t>& messages)
{
	// Removes boxes from earlier calls first, since a leftover "aligned" box would make this check
	// pass for the wrong reason.
	g_engine.closeDialogs();
	EXPECT_TRUE(parseAligned(version, messages));
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();
}

void RecordingProtocol::parseMessage(NetworkMessage& message)
{
	std::uint32_t size = message.getU8();
	if(size == 0)
		size = message.getUnreadSize();
	// A size larger than what is left is cut to the rest: the payload 5, 'a', 'b' is recorded as
	// one message of two bytes.
	if(!message.canRead(size))
		size = message.getUnreadSize();
	const std::uint8_t* start = message.getCurrentBuffer();
	m_record.m_messages.emplace_back(start, start + size);
	message.setOffset(message.getOffset() + size);
	// The hook runs last, when the message is recorded and the offset is already past it.
	if(m_onMessage)
		m_onMessage(*this);
}

void RecordingProtocol::onConnect()
{
	++m_record.m_connects;
	if(m_onConnect)
		m_onConnect(*this);
}

void RecordingProtocol::onClose()
{
	// The record belongs to the test, so it is written before the object goes away; no member may
	// be touched after the delete. The protocol must therefore come from new.
	m_record.m_closed = true;
	delete this;
}

void NetFixture::SetUp()
{
	ASSERT_NE(m_server.getPort(), 0);
}

void NetFixture::TearDown()
{
	Connection* connection = g_connection;
	// Cleared before the destruction, so that code run by destroy() finds no current connection.
	g_connection = nullptr;
	Connection::destroy(connection);
}

RecordingProtocol* NetFixture::connectTo(const std::string& host, std::uint16_t port, const std::string& proxy)
{
	// Ends any previous connection before the record is reset, because closing it may still write
	// to that record.
	TearDown();
	m_record = ProtocolRecord();
	auto* protocol = new RecordingProtocol(m_record);
	g_connection = new Connection(host, port, proxy, "", protocol);
	return protocol;
}

bool NetFixture::establish()
{
	m_stream.clear();
	m_consumed = 0;
	// The wait ends on any state past connecting, so a refused connection returns at once instead
	// of using up the time-out. The server accepts only after the client reports success.
	return pollUntil([this] { return state() != Connection::STATE_NEW && state() != Connection::STATE_CONNECTING; }) &&
		state() == Connection::STATE_CONNECTED && m_server.acceptClient();
}

bool NetFixture::pollUntil(const std::function<bool()>& condition, std::uint32_t timeoutMs)
{
	const std::uint64_t until = steadyMilliseconds() + timeoutMs;
	// The condition is tested before the clock, so one that already holds returns true without a
	// poll, and one met during the last sleep still counts.
	while(!condition())
	{
		if(steadyMilliseconds() > until)
			return false;
		if(g_connection)
			g_connection->poll();
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return true;
}

void NetFixture::settleAndPoll()
{
	m_server.waitDelivered();
	if(g_connection)
		g_connection->poll();
}

std::uint32_t NetFixture::state() const
{
	return g_connection ? g_connection->getState() : Connection::STATE_CLOSED;
}

std::vector<std::vector<std::uint8_t>> NetFixture::clientPayloads()
{
	m_server.drain();
	// m_consumed counts the server's bytes already copied: after a call that saw 10 bytes, a total
	// of 25 adds those at 10 to 24. An incomplete packet stays in m_stream for the next call, so
	// each call returns only the packets completed since the one before.
	m_stream.insert(m_stream.end(), m_server.received().begin() + std::ptrdiff_t(m_consumed), m_server.received().end());
	m_consumed = m_server.received().size();
	std::vector<std::vector<std::uint8_t>> payloads;
	std::vector<std::uint8_t> packet;
	while(cutPacket(m_stream, packet))
	{
		std::vector<std::uint8_t> payload;
		std::string problem;
		EXPECT_TRUE(m_peer.unframe(packet, payload, problem)) << problem;
		// Added even when unframing failed, so that payload indexes still match packet order.
		payloads.push_back(payload);
	}
	return payloads;
}
