/*
 * Builds the opening message of a login, sends it, and holds the checks made around it.
 * Constructing a LoginPacket writes the fixed leading fields; addXteaKey appends the key words and
 * addCredential the typed texts; send hands the message to the protocol and only then turns
 * encryption on.
 */
#include "net/LoginPacket.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/HostName.h"
#include "foundation/SecretWipe.h"
#include "foundation/Utf8.h"
#include "game/GameFeature.h"
#include "net/Connection.h"
#include "net/Protocol.h"
#include "net/RsaKey.h"
#include "net/SecureRandom.h"
#include "net/WebLogin.h"
#include "ui/dialogs/MessageWindow.h"

namespace
{
// Sizes the framing area in the constructor and gates the checksum mode in send: should the
// features change between the two, the space reserved would no longer match the mode.
bool hasChecksumWord()
{
	return hasFeature(FeatureAdler) || hasFeature(FeatureSequenceNumbers);
}
}

void reportLoginRefusal(LoginRefusal refusal)
{
	const char* text = nullptr;
	switch(refusal)
	{
		case LoginRefusal::None:
			return;
		case LoginRefusal::NoRandomKey:
			text = "No secure random numbers for the encryption key are available.";
			break;
		case LoginRefusal::TooLong:
			text = "The account name or password is too long.";
			break;
		case LoginRefusal::BuiltInKey:
			text = "The built-in RSA key serves only servers on this machine:\nanyone could read what is sent "
				   "under it.\n\nSet your servers' key as RsaModulus in \"deployment.cfg\".";
			break;
	}
	showMessage("Connection Failed", text, DialogOwner::Program);
	g_engine.closeConnection();
}

bool credentialsFitLogin(const std::string& account, const std::string& password)
{
	// Only a web login host together with session keys avoids Latin-1: there a "ł" passes, while
	// with either one absent it stops the login.
	const bool inLatin1 = !isWebLoginHost(g_engine.getLoginHost()) || !hasFeature(FeatureSessionKey);
	return !inLatin1 || (classifyUtf8(account) == Utf8Content::LATIN1 && classifyUtf8(password) == Utf8Content::LATIN1);
}

void addCredential(NetworkMessage& message, const std::string& utf8)
{
	std::string latin1 = latin1FromUtf8(utf8, OutsideLatin1::QUESTION_MARK);
	message.addString(latin1);
	wipeSecret(latin1);
}

void passwordSent()
{
	if(hasFeature(FeatureSessionKey))
		g_engine.forgetPassword();
}

bool rsaKeyServesPeer()
{
	// Without a live connection a key that was not chosen is refused, as there is no peer to
	// judge.
	return g_rsaKey.isChosen() || (g_connection && !g_connection->hasProxy() && isThisMachine(g_connection->getHost()));
}

LoginPacket::LoginPacket(std::uint8_t opcode)
	: m_message(std::make_unique<NetworkMessage>(hasChecksumWord() ? 6 : 2))
{
	m_message->addU8(opcode);
	m_message->addU8(hasFeature(FeatureSequenceNumbers) ? 5 : 2);
	m_message->addU8(Protocol::getClientType());
	m_message->addU16(39);
	if(hasFeature(FeatureClientVersionU32))
		m_message->addU32(Protocol::getClientVersion());
}

LoginPacket::~LoginPacket()
{
	// Covers the full body size rather than the written length, so the wipe does not depend on the
	// message's counters.
	wipeSecret(m_message->getBuffer(), NetworkMessage::BODY_SIZE);
	wipeSecret(m_key, sizeof(m_key));
}

bool LoginPacket::addXteaKey()
{
	if(!hasFeature(FeatureXtea))
		return true;
	std::uint8_t bytes[16];
	if(!fillSecureRandom(bytes, sizeof(bytes)))
		return false;
	for(int i = 0; i < 4; ++i)
	{
		// Bytes 01 02 03 04 give the word 0x01020304, which addU32 then writes low byte first, as
		// 04 03 02 01.
		m_key[i] = std::uint32_t(bytes[4 * i]) << 24 | std::uint32_t(bytes[4 * i + 1]) << 16 |
			std::uint32_t(bytes[4 * i + 2]) << 8 | bytes[4 * i + 3];
		m_message->addU32(m_key[i]);
	}
	wipeSecret(bytes, sizeof(bytes));
	return true;
}

void LoginPacket::send(Protocol& protocol, std::uint8_t checksumMode)
{
	if(hasChecksumWord())
		protocol.setChecksumMode(checksumMode);
	protocol.send(*m_message);
	if(hasFeature(FeatureXtea))
	{
		// The server learns the key from the message just sent, so encryption may start only with
		// the next one.
		protocol.enableXtea(true);
		protocol.setXteaKey(m_key);
	}
}
