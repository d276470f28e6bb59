#pragma once

#include "game/GameFeature.h"
#include "net/Connection.h"
#include "net/NetworkMessage.h"
#include "net/Protocol.h"
#include "support/PeerFraming.h"
#include "support/ScriptedServer.h"

#include <functional>
#include <string>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// What a RecordingProtocol saw; it outlives the protocol, which deletes itself on close.
struct ProtocolRecord
{
	int m_connects = 0;
	std::vector<std::int32_t> m_errors;
	std::vector<std::vector<std::uint8_t>> m_messages;
	bool m_closed = false;
};

// A protocol whose messages are a u8 size and that many bytes; size 0 takes the rest of the
// payload as one message. Hooks let a test act from inside the callbacks.
class RecordingProtocol : public Protocol
{
public:
	explicit RecordingProtocol(ProtocolRecord& record) : m_record(record) {}

	void parseMessage(NetworkMessage& message) override;
	void onConnect() override;
	void onConnectionError(std::int32_t code) override { m_record.m_errors.push_back(code); }
	void onClose() override;

	void setSendSequence(std::uint32_t sequence) { m_sendSequence = sequence; }

	std::function<void(RecordingProtocol&)> m_onConnect;
	std::function<void(RecordingProtocol&)> m_onMessage;

private:
	ProtocolRecord& m_record;
};

// A connection to a scripted server on the loopback, installed as g_connection, with helpers to
// drive both ends from the test.
class NetFixture : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	// A new connection with a RecordingProtocol, installed as g_connection.
	RecordingProtocol* connectTo(const std::string& host, std::uint16_t port, const std::string& proxy = "");
	RecordingProtocol* connectToServer() { return connectTo("127.0.0.1", m_server.getPort()); }
	// Polls until the connection is connected and the server has taken it.
	bool establish();
	// Polls g_connection every millisecond until the condition holds; false after the time-out.
	bool pollUntil(const std::function<bool()>& condition, std::uint32_t timeoutMs = PATIENCE_MS);
	// Polls once, when what the server wrote is in the client's socket.
	void settleAndPoll();
	std::uint32_t state() const;

	// The client's packets the server has received so far, unframed with m_peer.
	std::vector<std::vector<std::uint8_t>> clientPayloads();

	ScriptedServer m_server;
	PeerFraming m_peer;
	ProtocolRecord m_record;
	std::vector<std::uint8_t> m_stream;
	std::size_t m_consumed = 0;
};

// Reads what the client sent as a server does; reads past the end give 0 and "".
struct WireReader
{
	const std::vector<std::uint8_t>& m_bytes;
	std::size_t m_position = 0;

	bool has(std::size_t size) const { return m_position + size <= m_bytes.size(); }
	std::uint8_t u8();
	std::uint16_t u16();
	std::uint32_t u32();
	std::string string();
	// The next 128 bytes decrypted with the test key; empty when they are not there.
	std::vector<std::uint8_t> rsaBlock();
};

void addString(std::vector<std::uint8_t>& bytes, const std::string& text);
class GUI_Window;
// The texts of a window's labels, one per line.
std::string windowText(const GUI_Window* window);

// Parses the game messages at the client version as one packet, followed by an advice whose window
// shows only when every message before it read exactly its own fields.
void parseAndCheckAlignment(std::uint32_t version, const std::vector<std::uint8_t>& messages);
// The same, leaving open the dialogs the messages opened; true when the advice shows. The extra
// features are those no version switches on.
bool parseAligned(std::uint32_t version, const std::vector<std::uint8_t>& messages,
	const std::vector<GameFeature>& extraFeatures = {});

std::vector<std::uint8_t> bytesOf(std::initializer_list<int> values);
