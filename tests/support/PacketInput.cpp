#include "support/PacketInput.h"

#include "engine/Globals.h"
#include "game/Game.h"
#include "net/Connection.h"
#include "net/NetworkMessage.h"
#include "net/Protocol.h"

#include <cstring>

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
	// One buffer for every input: a fresh one would be cleared, all 64 KiB of it, each time.
	static NetworkMessage message;
	message.clear();
	message.addU16(std::uint16_t(size - 1));
	message.setLength(std::uint32_t(size + 1));
	std::memcpy(message.getBuffer() + 2, data + 1, size - 1);
	message.setOffset(2);
	Protocol* protocol = makeProtocol();
	protocol->onRecv(message);
	protocol->markClosed();
	delete protocol;
	return true;
}
