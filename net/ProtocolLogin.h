#pragma once

#include "net/CharacterDetail.h"
#include "net/LoginPacket.h"
#include "net/Protocol.h"
#include "net/ProtocolNotices.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A world of the character lists from version 1012 on and of the web login.
struct WorldDetail
{
	std::string m_name;
	std::string m_address;
	std::uint16_t m_port = 0;
	std::uint8_t m_previewState = 0;
	// A web login's name held a character Latin-1 lacks, which it shows as '?'.
	bool m_nameBeyondLatin1 = false;
};

// What a login reply hands to the character list.
struct CharacterListDetail
{
	std::vector<CharacterDetail> m_characters;
	std::uint8_t m_accountStatus = 0;
	bool m_premium = false;
	std::int32_t m_premiumDays = 0;
	bool m_outfits = false;
};

// Closes the "Connecting" message and opens the character list with the reply's data. A character
// whose world name could not go to the game server as one plain line is left out, and a message
// that the list waits behind tells the player how many were.
void handOverCharacterList(CharacterListDetail list);
// Days left of a premium end (Unix time) at now: whole days, at least 1 while it lies ahead; an
// end in the past gives 0.
std::int32_t premiumDaysUntil(std::int64_t end, std::int64_t now);

// The login-server protocol: on connect it sends the account and password in an RSA block, then
// reads the server's reply: errors, the message of the day, the session key and the character
// list. The server closes the connection after its reply.
class ProtocolLogin : public Protocol
{
public:
	void parseMessage(NetworkMessage& message) override;
	void onConnect() override;
	void onConnectionError(std::int32_t code) override;
	void onClose() override;

private:
	// Why nothing was sent: the secrets do not fit their RSA blocks, no key could be made, or the
	// built-in RSA key would carry them beyond this machine.
	LoginRefusal sendLoginPacket();
	void parseError(NetworkMessage& message);
	void parseTokenSuccess(NetworkMessage& message);
	void parseTokenError(NetworkMessage& message);
	void parseMotd(NetworkMessage& message);
	void parseUpdateRequired(NetworkMessage& message);
	void parseIgnoredString(NetworkMessage& message);
	void parseSessionKey(NetworkMessage& message);
	void parseCharacterList(NetworkMessage& message);
	void parseCharacterListWithOutfits(NetworkMessage& message);

	ConnectionFailure m_failure;
	bool m_messageReceived = false;
};
