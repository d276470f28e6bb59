#include "support/LoginInput.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/CpuDispatch.h"
#include "game/Game.h"
#include "net/Connection.h"
#include "net/NetworkMessage.h"
#include "net/ProtocolLogin.h"

#include <SDL.h>
#include <cstring>
#include <memory>

const std::uint32_t LOGIN_INPUT_VERSIONS[] = {760, 772, 860, 1000, 1012, 1080, 1082, 1098, 1250};
const std::size_t LOGIN_INPUT_VERSION_COUNT = sizeof(LOGIN_INPUT_VERSIONS) / sizeof(LOGIN_INPUT_VERSIONS[0]);

void prepareLoginInputs()
{
	SDL_Init(SDL_INIT_EVENTS);
	initCpuDispatch();
}

bool parseLoginInput(const std::uint8_t* data, std::size_t size)
{
	if(size < 1 || size - 1 > NetworkMessage::BODY_SIZE - 2)
		return false;
	// Never polled: it only has to exist while the protocol parses.
	if(!g_connection)
		g_connection = new Connection("127.0.0.1", 1, "", "", nullptr);
	g_clientVersion = LOGIN_INPUT_VERSIONS[data[0] % LOGIN_INPUT_VERSION_COUNT];
	g_game.setupFeatures(g_clientVersion, g_clientVersion);
	auto message = std::make_unique<NetworkMessage>();
	message->addU16(std::uint16_t(size - 1));
	message->setLength(std::uint32_t(size + 1));
	std::memcpy(message->getBuffer() + 2, data + 1, size - 1);
	message->setOffset(2);
	auto* protocol = new ProtocolLogin();
	protocol->onRecv(*message);
	protocol->markClosed();
	delete protocol;
	return true;
}

void resetAfterLoginInput()
{
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();
	SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}
