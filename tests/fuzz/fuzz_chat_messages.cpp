#include "engine/Globals.h"
#include "game/Game.h"
#include "net/ChatMessages.h"
#include "net/NetworkMessage.h"

#include <cstdint>
#include <cstring>
#include <memory>

// The chat message readers over arbitrary bodies. The first input byte picks the client version,
// the second the reader; the rest is the body behind the opcode.
namespace
{
const std::uint32_t VERSIONS[] = {710, 740, 772, 860, 1036, 1070, 1098, 1250};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
	if(size < 2 || size - 2 > NetworkMessage::BODY_SIZE)
		return 0;
	g_clientVersion = VERSIONS[data[0] % (sizeof(VERSIONS) / sizeof(VERSIONS[0]))];
	g_game.setupFeatures(g_clientVersion, g_clientVersion);
	auto message = std::make_unique<NetworkMessage>();
	std::memcpy(message->getBuffer(), data + 2, size - 2);
	message->setLength(std::uint32_t(size - 2));
	TalkMessage talk;
	TextMessage text;
	switch(data[1] % 5)
	{
		case 0:
			readTalk(*message, talk);
			break;
		case 1:
			readChannelList(*message);
			break;
		case 2:
			readOpenChannel(*message);
			break;
		case 3:
			readTextMessage(*message, text);
			break;
		default:
			readChannelEvent(*message, talk);
			break;
	}
	return 0;
}
