/*
 * Runs the client's network code against a scripted server and turns what it sends into message
 * bodies or hex text. The constructor puts a new connection into g_connection and polls it until
 * it is up. takeSent then has the client send a marker, drains the server, cuts the byte stream
 * into packets and unframes each through m_peer. The static helpers build expected messages in the
 * same text form, so that a test can compare strings.
 */
#include "support/GameWire.h"

#include "engine/Globals.h"
#include "foundation/CpuDispatch.h"
#include "net/Connection.h"
#include "net/NetworkMessage.h"
#include "net/ProtocolGame.h"
#include "support/Patience.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace
{
// A message nothing in the client sends, so it cannot be mistaken for what a test looks at.
const std::uint8_t MARKER = 0x1C;

class QuietProtocolGame : public ProtocolGame
{
public:
	void onConnect() override {}
	// The protocol deletes itself here, so it has to come from new and must not be touched after
	// this call.
	void onClose() override { delete this; }
};

// Tests the condition before the clock, so a condition already met returns at once. g_connection
// is looked up in each round, as the wait also runs when there is none.
bool pollUntil(const std::function<bool()>& condition)
{
	const std::uint64_t until = steadyMilliseconds() + PATIENCE_MS;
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
} // namespace

GameWire::GameWire()
{
	if(g_connection)
	{
		Connection* previous = g_connection;
		// The global is cleared before the destruction, so code that runs during it finds no
		// current connection.
		g_connection = nullptr;
		Connection::destroy(previous);
	}
	g_connection = new Connection("127.0.0.1", m_server.getPort(), "", "", new QuietProtocolGame());
	m_connectionSerial = g_connection->getSerial();
	// The wait ends on any state past connecting, a failed one included; the state is then tested
	// again, and a client is accepted only when it is connected.
	m_open = pollUntil([] { return g_connection->getState() != Connection::STATE_NEW && g_connection->getState() != Connection::STATE_CONNECTING; }) &&
		g_connection->getState() == Connection::STATE_CONNECTED && m_server.acceptClient();
}

GameWire::~GameWire()
{
	close();
}

bool GameWire::ownsConnection() const
{
	return g_connection && g_connection->getSerial() == m_connectionSerial;
}

void GameWire::close()
{
	if(ownsConnection())
	{
		Connection* connection = g_connection;
		g_connection = nullptr;
		Connection::destroy(connection);
	}
	m_open = false;
}

std::vector<GameWire::Bytes> GameWire::takeSent()
{
	std::vector<Bytes> messages;
	if(m_connectionSerial == 0)
		return messages;
	// A connection closed by the code under test cannot carry the marker; what it sent before
	// the close is on the loopback already.
	const bool live = m_open && ownsConnection() && g_connection->getProtocol();
	if(live)
		g_connection->getProtocol()->getProtocolGame()->sendMessage1C();
	else
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	const bool marked = pollUntil([&] {
		m_server.drain();
		// received() keeps growing and m_consumed marks how much of it was copied: with 10 bytes
		// there and 6 consumed, the last 4 are appended. A packet still incomplete stays in
		// m_stream for a later round.
		m_stream.insert(m_stream.end(), m_server.received().begin() + std::ptrdiff_t(m_consumed), m_server.received().end());
		m_consumed = m_server.received().size();
		Bytes packet;
		while(cutPacket(m_stream, packet))
		{
			Bytes payload;
			std::string problem;
			if(m_peer.unframe(packet, payload, problem))
				messages.push_back(payload);
			else
				m_problems.push_back(problem);
		}
		// Without a live connection no marker will come, so one pass is enough. Otherwise the wait
		// goes on until the newest message is the marker alone.
		return !live || (!messages.empty() && messages.back() == Bytes{MARKER});
	});
	// After a timeout the last message is not the marker, so it must stay in the list.
	if(live && marked)
		messages.pop_back();
	return messages;
}

void GameWire::useSessionFraming(const std::uint32_t key[4])
{
	if(!m_open || !ownsConnection() || !g_connection->getProtocol())
		return;
	// The cipher runs through the processor's dispatch table, which the program fills as it starts.
	initCpuDispatch();
	// Both ends change together: m_peer gets the same mode and key as the client's protocol, or
	// the next packet would not unframe.
	Protocol* protocol = g_connection->getProtocol();
	protocol->setChecksumMode(Protocol::CHECKSUM_SEQUENCE);
	protocol->enableXtea(true);
	protocol->setXteaKey(key);
	m_peer.m_checksumMode = Protocol::CHECKSUM_SEQUENCE;
	m_peer.m_xtea = true;
	for(int i = 0; i < 4; ++i)
		m_peer.m_key[i] = key[i];
}

std::vector<std::string> GameWire::takeSentText()
{
	std::vector<std::string> texts;
	for(const Bytes& message : takeSent())
		texts.push_back(describe(message));
	return texts;
}

std::string GameWire::describe(const Bytes& message)
{
	std::string text = "sent";
	for(std::uint8_t byte : message)
	{
		static const char DIGITS[] = "0123456789abcdef";
		text += ' ';
		// High digit first, so the single byte 0x1C gives "sent 1c".
		text += DIGITS[byte >> 4];
		text += DIGITS[byte & 15];
	}
	return text;
}

GameWire::Bytes GameWire::text(const std::string& value)
{
	// Low byte first: a value of 300 bytes starts with 2C 01.
	Bytes bytes = {std::uint8_t(value.size()), std::uint8_t(value.size() >> 8)};
	bytes.insert(bytes.end(), value.begin(), value.end());
	return bytes;
}

std::string GameWire::withText(const Bytes& head, const std::string& value, const Bytes& tail)
{
	Bytes bytes = head;
	const Bytes middle = text(value);
	bytes.insert(bytes.end(), middle.begin(), middle.end());
	bytes.insert(bytes.end(), tail.begin(), tail.end());
	return describe(bytes);
}

std::string GameWire::talk(MessageMode mode, std::uint16_t channel, const std::string& receiver, const std::string& words)
{
	// The field between mode and words depends on the mode: a receiver string, a u16 channel or
	// nothing. Channel 5 with the words "hi" gives 96, the mode byte, 05 00, then 02 00 68 69.
	Bytes bytes = {0x96, ProtocolGame::toWireMessageMode(mode)};
	Bytes middle;
	if(mode == MessageMode::PrivateTo || mode == MessageMode::RedPrivateTo || mode == MessageMode::AuxReply)
		middle = text(receiver);
	else if(mode == MessageMode::ChannelManagement || mode == MessageMode::Channel || mode == MessageMode::ChannelHighlight ||
		mode == MessageMode::RedChannel)
		middle = {std::uint8_t(channel), std::uint8_t(channel >> 8)};
	bytes.insert(bytes.end(), middle.begin(), middle.end());
	const Bytes tail = text(words);
	bytes.insert(bytes.end(), tail.begin(), tail.end());
	return describe(bytes);
}
