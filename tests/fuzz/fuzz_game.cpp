#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/CpuDispatch.h"
#include "game/Game.h"
#include "net/Connection.h"
#include "net/NetworkMessage.h"
#include "net/ProtocolGame.h"
#include "support/CatalogueItems.h"
#include "support/WorldInvariants.h"
#include "world/Map.h"

#include <SDL.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

// The game protocol's whole receive path. The first input byte picks the client version from a
// table, the rest is the payload of one packet (framing off), parsed message by message as the
// connection hands it over. After each input the world must still hold together.
namespace
{
// The scripted server's test matrix (tests/servers/catalogue.py) in its order, then a few more.
const std::uint32_t VERSIONS[] = {713, 760, 772, 792, 854, 860, 870, 910, 960, 986, 1010, 1054, 1098, 1100, 1150,
	1185, 1200, 1220, 1250, 980, 1000, 1121, 1184};
// Message boxes replace each other, the character list is one window: a packet leaves only a few.
const std::size_t MAX_DIALOGS = 16;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
	static const bool ready = [] {
		// A tile message for a square outside the map window reports it in a box; there is no one
		// to close it here.
		setenv("QUELLMARK_HEADLESS", "1", 1);
		SDL_Init(SDL_INIT_EVENTS);
		initCpuDispatch();
		installCatalogueItemTypes();
		return true;
	}();
	(void)ready;
	if(size < 1 || size - 1 > NetworkMessage::BODY_SIZE - 2)
		return 0;
	if(!g_connection)
		g_connection = new Connection("127.0.0.1", 1, "", "", nullptr);
	g_clientVersion = VERSIONS[data[0] % (sizeof(VERSIONS) / sizeof(VERSIONS[0]))];
	g_game.setupFeatures(g_clientVersion, g_clientVersion);
	auto message = std::make_unique<NetworkMessage>();
	message->addU16(std::uint16_t(size - 1));
	message->setLength(std::uint32_t(size + 1));
	std::memcpy(message->getBuffer() + 2, data + 1, size - 1);
	message->setOffset(2);

	auto* protocol = new ProtocolGame();
	protocol->onRecv(*message);
	const std::string fault = findWorldFault(MAX_DIALOGS);
	if(!fault.empty())
	{
		std::fprintf(stderr, "%s\n", fault.c_str());
		std::abort();
	}
	protocol->markClosed();
	delete protocol;
	if(g_engine.isInGame())
		g_engine.leaveGame();
	// Each input starts from an empty world and session.
	g_map.reset();
	g_map.shiftTiles(8);
	g_game.reset();
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();
	SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	return 0;
}
