#include "support/GameInput.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/CpuDispatch.h"
#include "game/Game.h"
#include "net/Connection.h"
#include "net/NetworkMessage.h"
#include "net/ProtocolGame.h"
#include "support/CatalogueItems.h"
#include "ui/panels/VipList.h"
#include "world/Automap.h"
#include "world/Map.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <memory>

const std::uint32_t GAME_INPUT_VERSIONS[] = {713, 760, 772, 792, 854, 860, 870, 910, 960, 986, 1010, 1054, 1098,
	1100, 1150, 1185, 1200, 1220, 1250, 980, 1000, 1121, 1184};
const std::size_t GAME_INPUT_VERSION_COUNT = sizeof(GAME_INPUT_VERSIONS) / sizeof(GAME_INPUT_VERSIONS[0]);

void prepareGameInputs()
{
	// A tile message for a square outside the map window reports it in a box; there is no one to
	// close it here.
	setenv("QUELLMARK_HEADLESS", "1", 1);
	SDL_Init(SDL_INIT_EVENTS);
	// Map marks change automap areas, which are saved when the cache is full and at exit: into a
	// folder that cannot exist, so nothing is written.
	g_automapFolder = "/dev/null/";
	initCpuDispatch();
	installCatalogueItemTypes();
}

bool parseGameInput(const std::uint8_t* data, std::size_t size)
{
	if(size < 1 || size - 1 > NetworkMessage::BODY_SIZE - 2)
		return false;
	// Never polled: the messages the protocol answers with only need a connection to exist.
	if(!g_connection)
		g_connection = new Connection("127.0.0.1", 1, "", "", nullptr);
	g_clientVersion = GAME_INPUT_VERSIONS[data[0] % GAME_INPUT_VERSION_COUNT];
	g_game.setupFeatures(g_clientVersion, g_clientVersion);
	// One buffer for every input: a fresh one would be cleared, all 64 KiB of it, each time.
	static NetworkMessage message;
	message.clear();
	message.addU16(std::uint16_t(size - 1));
	message.setLength(std::uint32_t(size + 1));
	std::memcpy(message.getBuffer() + 2, data + 1, size - 1);
	message.setOffset(2);
	auto* protocol = new ProtocolGame();
	protocol->onRecv(message);
	protocol->markClosed();
	delete protocol;
	return true;
}

void resetAfterGameInput()
{
	if(g_engine.isInGame())
		g_engine.leaveGame();
	g_map.reset();
	g_map.shiftTiles(8);
	g_automap.clear();
	g_game.reset();
	clearVipData();
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();
	SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}
