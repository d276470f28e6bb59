/*
 * Turns connection error codes and unknown opcodes into message boxes for the login and game
 * protocols. The text lookup decides whether a code gets a box at all, and the close report
 * filters a recorded failure before passing it on.
 */
#include "net/ProtocolNotices.h"

#include "net/Connection.h"
#include "net/NetworkMessage.h"
#include "ui/dialogs/MessageWindow.h"

#include <cstdio>
#include <string>

namespace
{
// The index is the error code, so the order of the texts must not change.
const char* const CONNECTION_ERRORS[] = {
	"Cannot resolve host.",
	"Cannot connect.",
	"Connection failed.",
	"Connection refused.",
	"Connection timed out.",
	"Failed to call recv().",
	"Failed to call send().",
	"Protocol mismatched.",
};
const std::int32_t ERROR_COUNT = std::int32_t(sizeof(CONNECTION_ERRORS) / sizeof(CONNECTION_ERRORS[0]));
}

const char* connectionErrorText(std::int32_t code)
{
	// Code 8, which a ConnectionFailure holds when nothing was recorded, lies just past the eight
	// texts and gives null, so no box opens.
	return code >= 0 && code < ERROR_COUNT ? CONNECTION_ERRORS[code] : nullptr;
}

void showConnectionError(std::int32_t code, const char* server)
{
	if(const char* text = connectionErrorText(code))
		showMessage("Connection Failed", std::string("Cannot connect to a ") + server + " server.\n\nError: " + text,
			DialogOwner::Program);
}

void reportClosedConnection(const ConnectionFailure& failure, const char* server)
{
	// A server that stops taking what the client sends ends the session without any answer of its own
	// saying so.
	if(failure.m_beforeAnswer || isConnectingNoticeShown() || failure.m_code == Connection::ERROR_SEND)
		showConnectionError(failure.m_code, server);
}

void dropUnsupportedMessage(NetworkMessage& message, std::uint8_t opcode, DialogOwner owner)
{
	message.setOffset(message.getLength());
	char text[64];
	// With its two hex digits, as in 0x0A for 10, the text takes 41 bytes including the
	// terminator.
	std::snprintf(text, sizeof(text), "Received unsupported packet header: 0x%02X", opcode);
	showMessageOnce("Error", text, owner);
}
