#include "support/GameInput.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/CpuDispatch.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "gui/DiagnosticsConsole.h"
#include "net/ProtocolGame.h"
#include "support/CatalogueItems.h"
#include "support/PacketInput.h"
#include "ui/dialogs/NpcTrade.h"
#include "ui/panels/VipList.h"
#include "world/Automap.h"
#include "world/Map.h"

#include <SDL.h>
#include <cstdlib>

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
	return parsePacketInput(data, size, GAME_INPUT_VERSIONS, GAME_INPUT_VERSION_COUNT, [] {
		return static_cast<Protocol*>(new ProtocolGame());
	});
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
	// What the client keeps beyond a session goes too: the fuzz target runs a costly leak check after
	// any input that leaves more allocations behind than it found.
	g_chat.removeAllChannels();
	DiagnosticsConsole::clear();
	g_engine.setReopenWindows({});
	setNpcTradeGoods(0, {});
	SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}
