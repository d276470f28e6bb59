#include "support/WorldInvariants.h"

#include "engine/Engine.h"
#include "support/EngineTestAccess.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/TutorialHints.h"
#include "world/Creature.h"
#include "world/Map.h"
#include "world/Tile.h"

#include <unordered_set>

namespace
{
const std::size_t DIALOG_KINDS = 36;
// Tutorial hints stack up to their own bound: each one the server sends waits for its own Close.
}

std::string findWorldFault()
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
				{
					if(g_map.getCreatureById(creature->getId()) != creature)
						return "a creature on a tile is not the one the map knows by its id";
					if(!seen.insert(creature).second)
						return "a creature stands on two tiles";
				}
			}
	}
	const Creature* player = g_map.getLocalPlayer();
	if(player && g_map.getCreatureById(player->getId()) != player)
		return "the local player is not registered";
	if(EngineTestAccess::queuedDialogCount(g_engine, TUTORIAL_HINT_DIALOG_TYPE) > DIALOG_KINDS)
		return "too many dialogs shown or waiting";
	if(g_engine.countDialogs(TUTORIAL_HINT_DIALOG_TYPE) > MAX_OPEN_TUTORIAL_HINTS)
		return "too many tutorial hints shown or waiting";
	return "";
}
