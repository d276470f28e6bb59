#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/CpuDispatch.h"
#include "game/Game.h"
#include "net/Connection.h"
#include "net/NetworkMessage.h"
#include "net/ProtocolGame.h"
#include "ui/panels/VipList.h"
#include "world/Map.h"
#include "world/Tile.h"

#include <SDL.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_set>

// The game protocol's whole receive path. The first input byte picks the client version from a
// table, the rest is the payload of one packet (framing off), parsed message by message as the
// connection hands it over.
namespace
{
const std::uint32_t VERSIONS[] = {760, 772, 860, 910, 980, 1000, 1098, 1121, 1150, 1184, 1185, 1220, 1250};

// A creature listed by two tiles would be drawn twice and left dangling on one when it goes.
void checkEachCreatureOnOneTile()
{
	const Position& centre = g_map.getCenterPosition();
	std::unordered_set<const Creature*> seen;
	for(std::int32_t z = 0; z < Map::FLOORS; ++z)
	{
		const std::int32_t offset = std::int32_t(centre.z) - z;
		for(std::int32_t column = 0; column < Map::COLUMNS; ++column)
			for(std::int32_t row = 0; row < Map::ROWS; ++row)
			{
				const Position position(std::uint16_t(centre.x - 8 + offset + column),
					std::uint16_t(centre.y - 6 + offset + row), std::uint8_t(z));
				const Tile* tile = g_map.getTile(position);
				if(!tile)
					continue;
				for(const Creature* creature : tile->getCreatures())
					if(!seen.insert(creature).second)
						std::abort();
			}
	}
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
	static const bool ready = [] {
		// A tile message for a square outside the map window reports it in a box; there is no one
		// to close it here.
		setenv("QUELLMARK_HEADLESS", "1", 1);
		SDL_Init(SDL_INIT_EVENTS);
		// Map marks change automap areas, which are saved when the cache is full and at exit: into
		// a folder that cannot exist, so nothing is written.
		g_automapFolder = "/dev/null/";
		initCpuDispatch();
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
	checkEachCreatureOnOneTile();
	protocol->markClosed();
	delete protocol;
	if(g_engine.isInGame())
		g_engine.leaveGame();
	// Each input starts from an empty world and session.
	g_map.reset();
	g_map.shiftTiles(8);
	g_game.reset();
	clearVipData();
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();
	SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	return 0;
}
