/*
 * Takes a game connection from login to close and sends some of its small client messages. Without
 * the challenge feature the login goes out as soon as the connection is up; with it, the framing
 * is set to await the server's challenge, whose values the login then carries. A refused login
 * closes the connection and so deletes this object, which is why a false result must end the
 * caller without touching a member. A connection error is recorded first and reported when the
 * close follows.
 */
#include "net/ProtocolGame.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/SecretWipe.h"
#include "game/Game.h"
#include "game/GameFeature.h"
#include "net/CharacterDetail.h"
#include "net/Connection.h"
#include "net/ProtocolNotices.h"
#include "net/RsaKey.h"
#include "ui/dialogs/CharacterList.h"
#include "world/ClassicThingTypeFile.h"

#include <memory>

namespace
{
// The leading decimal digits of the account text; 0 when there are none.
std::uint32_t accountNumber(const std::string& text)
{
	// The scan stops at the first other character, so "12a3" gives 12. A number beyond
	// 4,294,967,295 wraps around, as unsigned arithmetic does.
	std::uint32_t number = 0;
	for(char c : text)
	{
		if(c < '0' || c > '9')
			break;
		number = number * 10 + std::uint32_t(c - '0');
	}
	return number;
}

std::string selectedCharacterName()
{
	return g_engine.hasSelectedCharacter() ? g_engine.getSelectedCharacter().m_name : std::string();
}
}

const char* unsendableNameNotice(const CharacterDetail& character)
{
	if(character.m_nameBeyondLatin1)
		return "The name of this character holds a letter that this\n"
			   "client cannot write, shown as '?' in the list:\n"
			   "the character cannot be played from this client.";
	// The world's name matters only where the connection opens with it; a character with both
	// flags gets the notice about its own name.
	if(character.m_worldNameBeyondLatin1 && hasFeature(FeatureWorldNameLine))
		return "The name of this character's game world holds a letter\n"
			   "that this client cannot write, shown as '?' in the list:\n"
			   "the character cannot be played from this client.";
	return nullptr;
}

void ProtocolGame::onConnect()
{
	if(hasFeature(FeatureLoginChallenge))
		setChecksumMode(CHECKSUM_CHALLENGE);
	else if(!login(0, 0))
		return;
	if(hasFeature(FeatureWorldNameLine) && g_engine.hasSelectedCharacter())
		sendWorldNameLine(g_engine.getSelectedWorldName());
}

void ProtocolGame::onConnectionError(std::int32_t code)
{
	m_failure.record(code, m_messageReceived);
}

void ProtocolGame::onClose()
{
	// Also a session that never entered the game has begun to build: from 980 on, what comes before
	// its enter message (the game-master actions with their full light among it) is already kept.
	// Its "Connecting" notice stays, for the report to replace.
	g_engine.leaveGame();
	// Reads the failure kept in this object, so it has to come before the delete, which must stay
	// last.
	reportClosedConnection(m_failure, "game");
	openCharacterList();
	delete this;
}

bool ProtocolGame::login(std::uint32_t challengeTimestamp, std::uint8_t challengeRandom)
{
	const LoginRefusal refusal = sendLoginPacket(challengeTimestamp, challengeRandom);
	if(refusal == LoginRefusal::None)
	{
		// Set only once the packet was handed over, so a refused login does not count as sent.
		m_loginSent = true;
		return true;
	}
	// Closing the connection deletes this object.
	reportLoginRefusal(refusal);
	return false;
}

LoginRefusal ProtocolGame::sendLoginPacket(std::uint32_t challengeTimestamp, std::uint8_t challengeRandom)
{
	if(hasFeature(FeatureRsa) && !rsaKeyServesPeer())
		return LoginRefusal::BuiltInKey;
	const std::uint32_t version = getClientVersion();
	LoginPacket packet(0x0A);
	NetworkMessage& message = packet.message();
	if(version >= 1240)
		message.addString("00.00.00000");
	if(hasFeature(FeatureDataSignature))
		message.addU16(std::uint16_t(g_datSignature));
	if(hasFeature(FeaturePreviewState))
		message.addU8(0);
	if(version >= 1149 && version <= 1199)
		message.addU8(0);

	// Marks where the RSA block begins: the fields before it stay readable, and those added from
	// here until finishBlock belong to the block.
	const std::uint32_t blockStart = message.getOffset();
	if(hasFeature(FeatureRsa))
		message.addU8(0);
	// The key is added inside the block, so with RSA on it does not travel in the open.
	if(!packet.addXteaKey())
		return LoginRefusal::NoRandomKey;
	message.addU8(0);
	// The session key takes the place of both account name and password; the character name
	// follows it directly.
	if(hasFeature(FeatureSessionKey))
	{
		message.addString(g_engine.getSessionKey());
		message.addString(selectedCharacterName());
	}
	else
	{
		if(hasFeature(FeatureAccountName))
			addCredential(message, g_engine.getAccountName());
		else
			message.addU32(accountNumber(g_engine.getAccountName()));
		message.addString(selectedCharacterName());
		addCredential(message, g_engine.getPassword());
		if(hasFeature(FeatureAuthToken))
			message.addString(std::string());
	}
	if(hasFeature(FeatureLoginChallenge))
	{
		message.addU32(challengeTimestamp);
		message.addU8(challengeRandom);
	}
	// Has to follow the last field, since it closes the block from blockStart to here. Returning
	// on failure leaves the packet unsent.
	if(hasFeature(FeatureRsa) && !g_rsaKey.finishBlock(message, blockStart))
		return LoginRefusal::TooLong;
	packet.send(*this, hasFeature(FeatureSequenceNumbers) ? CHECKSUM_SEQUENCE : CHECKSUM_ADLER32);
	return LoginRefusal::None;
}

bool ProtocolGame::sendSessionLoginPacket()
{
	if(!rsaKeyServesPeer())
		return false;
	auto message = std::make_unique<NetworkMessage>(getHeaderSize());
	message->addU8(0x0B);
	const std::uint32_t blockStart = message->getOffset();
	message->addU8(0);
	message->addString(g_engine.getSessionKey());
	message->addString(selectedCharacterName());
	const bool fits = g_rsaKey.finishBlock(*message, blockStart);
	if(fits)
		send(*message);
	// Runs whether or not the block fitted, because the session key was written to the buffer in
	// plain form either way.
	wipeSecret(message->getBuffer(), NetworkMessage::BODY_SIZE);
	return fits;
}

void ProtocolGame::sendWorldNameLine(const std::string& worldName)
{
	if(!g_connection)
		return;
	// Bypasses send and its framing: no header is reserved, and the connection gets just the name
	// and a line feed (10).
	NetworkMessage message(0);
	message.addBytes(worldName.data(), std::uint32_t(worldName.size()));
	message.addU8(10);
	g_connection->send(message);
}

void ProtocolGame::sendOpcodeOnly(std::uint8_t opcode)
{
	// The header size is taken from the current framing. With XTEA on, the one-byte payload and
	// its 2-byte inner length get five bytes of padding.
	NetworkMessage message(getHeaderSize());
	message.addU8(opcode);
	send(message);
}

void ProtocolGame::sendPingBack()
{
	sendOpcodeOnly(0x1E);
}

void ProtocolGame::sendEnterGame()
{
	sendOpcodeOnly(0x0F);
}

void ProtocolGame::sendEnterNewLife()
{
	// Cleared before the request goes out, so that the server's answer finds it down and can enter
	// the game again.
	m_lifeEntered = false;
	sendEnterGame();
}

void ProtocolGame::sendEchoBytes(const std::uint8_t* bytes, std::uint32_t count)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0x63);
	message.addU32(count);
	message.addBytes(bytes, count);
	send(message);
}

void ProtocolGame::sendRequestTile(const Position& position)
{
	// The payload is 1 + 5 = 6 bytes, which with the inner length fills one XTEA block exactly,
	// without padding.
	NetworkMessage message(getHeaderSize());
	message.addU8(0xC9);
	message.addPosition(position);
	send(message);
}

void ProtocolGame::sendAutoWalkNotice()
{
	sendOpcodeOnly(0xEA);
}
