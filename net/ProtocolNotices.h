#pragma once

#include "gui/DialogOwner.h"

#include <cstdint>

class NetworkMessage;

// The boxes the login and game protocols show the player.

// The text of a connection error code 0 to 7, as in "Connection refused."; null for any other code.
const char* connectionErrorText(std::int32_t code);
// "Connection Failed" with the text of a connection error code 0 to 7, naming the kind of server
// ("login" or "game"); any other code shows nothing.
void showConnectionError(std::int32_t code, const char* server);

// The last failure of a connection, kept for its close: its code (8 while there is none) and
// whether it came before the server's first answer.
struct ConnectionFailure
{
	std::int32_t m_code = 8;
	bool m_beforeAnswer = false;

	void record(std::int32_t code, bool answered)
	{
		m_code = code;
		m_beforeAnswer = !answered;
	}
};
// As the connection closes: its failure, when it came before the server's first answer or while the
// player still waits on the "Connecting" notice, which nothing else would end, and a failed send
// whenever it came. Otherwise a failure after an answer is silent, the answer having told the player
// what there was to tell.
void reportClosedConnection(const ConnectionFailure& failure, const char* server);
// The bytes behind an unknown opcode cannot be told apart, so the rest of the message goes, and an
// "Error" box names the opcode; a server repeating it while the box is open gets no second box. The
// box of a game server's message is the game's.
void dropUnsupportedMessage(NetworkMessage& message, std::uint8_t opcode, DialogOwner owner);
