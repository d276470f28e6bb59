#include "net/LoginPacket.h"

#include "engine/Engine.h"
#include "game/GameFeature.h"
#include "net/Protocol.h"
#include "net/SecureRandom.h"
#include "ui/dialogs/MessageWindow.h"

#include <cstring>

namespace
{
bool hasChecksumWord()
{
	return hasFeature(FeatureAdler) || hasFeature(FeatureSequenceNumbers);
}
}

void reportLoginRefusal(LoginRefusal refusal)
{
	if(refusal == LoginRefusal::None)
		return;
	showMessage("Connection Failed", refusal == LoginRefusal::NoRandomKey
										 ? "No secure random numbers for the encryption key are available."
										 : "The account name or password is too long.",
		DialogOwner::Program);
	g_engine.closeConnection();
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
	std::memset(m_message->getBuffer(), 0, NetworkMessage::BODY_SIZE);
	std::memset(m_key, 0, sizeof(m_key));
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
	std::memset(bytes, 0, sizeof(bytes));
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
