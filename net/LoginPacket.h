#pragma once

#include "net/NetworkMessage.h"

#include <cstdint>
#include <memory>
#include <string>

class Protocol;

// Why a login message did not go out.
enum class LoginRefusal : std::uint8_t
{
	None,
	NoRandomKey,
	TooLong,
	BuiltInKey
};

// Tells the player why the login did not go out and closes the connection, which leaves the server
// without a login. Nothing happens for None.
void reportLoginRefusal(LoginRefusal refusal);
// Whether the RSA key may carry secrets to the server of the live connection: a key the deployment
// chose to any server; the built-in key, which anyone with the project's sources can undo, only to
// this machine reached without a proxy (a proxy takes the bytes wherever it goes).
bool rsaKeyServesPeer();
// Once the password is on its way to the login server: with session keys the game login sends the
// key instead, nothing reads the password again, and it is wiped. Without, the game login needs it
// for every entry from the character list.
void passwordSent();

// The player types the account and the password in UTF-8. The web login sends them so; the login
// protocol carries them in Latin-1, as the game's other texts, and so does the game login where it
// sends them (without session keys). Whether the login through the login host can send both as
// typed: a letter Latin-1 lacks, where they go in Latin-1, stops the login before anything is sent,
// so that they never go cut short of it.
bool credentialsFitLogin(const std::string& account, const std::string& password);
// Adds a credential that the login found fitting to the message as a string, in Latin-1, leaving
// no copy of it behind.
void addCredential(NetworkMessage& message, const std::string& utf8);

// What the login server's and the game server's login messages share. Both are built before the
// base switches its checksum on: the framing area is 6 bytes when a checksum word will lead the
// packet (features 12 or 77), else 2. Both open with the opcode, the operating system, the client
// type, the protocol number and, with feature 2, the client version; both carry a fresh XTEA key
// that takes effect once the message is out. The message holds the credentials and the key, so
// both are wiped when the packet goes.
class LoginPacket
{
public:
	explicit LoginPacket(std::uint8_t opcode);
	~LoginPacket();
	LoginPacket(const LoginPacket&) = delete;
	LoginPacket& operator=(const LoginPacket&) = delete;

	NetworkMessage& message() { return *m_message; }
	// With feature 0, four key words from the secure random source, each put together most
	// significant byte first; false, with nothing written, when the source fails.
	bool addXteaKey();
	// Switches the checksum on (to the given mode, when the packet has a checksum word), sends, and
	// then switches XTEA on with the key.
	void send(Protocol& protocol, std::uint8_t checksumMode);

private:
	std::unique_ptr<NetworkMessage> m_message;
	std::uint32_t m_key[4] = {};
};
