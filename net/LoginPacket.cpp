#include "net/LoginPacket.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/HostName.h"
#include "foundation/SecretWipe.h"
#include "game/GameFeature.h"
#include "net/Connection.h"
#include "net/Protocol.h"
#include "net/RsaKey.h"
#include "net/SecureRandom.h"
#include "ui/dialogs/MessageWindow.h"

namespace
{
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

void passwordSent()
{
	if(hasFeature(FeatureSessionKey))
		g_engine.forgetPassword();
}

bool rsaKeyServesPeer()
{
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
		protocol.enableXtea(true);
		protocol.setXteaKey(m_key);
	}
}
