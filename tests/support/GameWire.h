#pragma once

#include "game/MessageMode.h"
#include "support/PeerFraming.h"
#include "support/ScriptedServer.h"

#include <cstdint>
#include <string>
#include <vector>

// A live game connection to a scripted server on the loopback, installed as g_connection, whose
// game protocol neither logs in nor leaves the game on close: what the session's actions send
// arrives at the server as plain message bodies. Tests that act in the game put the engine in
// the game themselves.
class GameWire
{
public:
	using Bytes = std::vector<std::uint8_t>;

	GameWire();
	~GameWire();
	GameWire(const GameWire&) = delete;
	GameWire& operator=(const GameWire&) = delete;

	// False when the loopback connection did not come up.
	bool isOpen() const { return m_open; }
	// Every message the client sent since the last call, also when the code under test has closed
	// or replaced the connection since. A marker message is sent first and
	// awaited, so that nothing still on its way is missed and an empty answer means nothing went out.
	std::vector<Bytes> takeSent();
	// The same, each message as "sent" and its bytes in hex, for tests that list calls as text.
	std::vector<std::string> takeSentText();
	// Removes the connection now, as the end of a connection does; what it sent stays readable.
	void close();
	// Frames as sessions from 1150 on do, both ways: XTEA with the key and a sequence word per
	// packet, which the server side checks.
	void useSessionFraming(const std::uint32_t key[4]);
	// Why packets that arrived could not be unframed (a wrong sequence word among them).
	const std::vector<std::string>& getProblems() const { return m_problems; }

	// A message in the form takeSentText gives it.
	static std::string describe(const Bytes& message);
	// A string field as the client writes it: the u16 length, then the bytes.
	static Bytes text(const std::string& value);
	// A message of a string between other bytes, as takeSentText gives it.
	static std::string withText(const Bytes& head, const std::string& value, const Bytes& tail = {});
	// The talk message of that mode at the current client version, as takeSentText gives it.
	static std::string talk(MessageMode mode, std::uint16_t channel, const std::string& receiver, const std::string& text);

private:
	ScriptedServer m_server;
	PeerFraming m_peer;
	Bytes m_stream;
	std::size_t m_consumed = 0;
	std::vector<std::string> m_problems;
	bool m_open = false;
	// Whether g_connection is still the connection this wire made; a test that puts another there
	// stops the wire. Known by its serial: a new connection may take the freed one's address.
	bool ownsConnection() const;

	std::uint64_t m_connectionSerial = 0;
};
