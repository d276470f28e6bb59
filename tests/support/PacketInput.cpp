#include "support/PacketInput.h"

#include "engine/Globals.h"
#include "game/Game.h"
#include "net/Connection.h"
#include "net/NetworkMessage.h"
#include "net/Protocol.h"

#include <cstring>
#include <memory>

bool parsePacketInput(const std::uint8_t* data, std::size_t size, const std::uint32_t* versions,
	std::size_t versionCount, Protocol* (*makeProtocol)())
{
	if(size < 1 || size - 1 > NetworkMessage::BODY_SIZE - 2)
		return false;
	// Never polled: the messages the protocol answers with only need a connection to exist.
	if(!g_connection)
		g_connection = new Connection("127.0.0.1", 1, "", "", nullptr);
	g_clientVersion = versions[data[0] % versionCount];
	g_game.setupFeatures(g_clientVersion, g_clientVersion);
	auto message = std::make_unique<NetworkMessage>();
	message->addU16(std::uint16_t(size - 1));
	message->setLength(std::uint32_t(size + 1));
	std::memcpy(message->getBuffer() + 2, data + 1, size - 1);
	message->setOffset(2);
	Protocol* protocol = makeProtocol();
	protocol->onRecv(*message);
	protocol->markClosed();
	delete protocol;
	return true;
}
