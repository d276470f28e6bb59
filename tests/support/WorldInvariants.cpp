/*
 * Checks the map and the dialogs after server input and reports the first fault found as text. The
 * creatures on the tiles come first, then the local player, then the two dialog limits.
 */
#include "support/WorldInvariants.h"

#include "engine/Engine.h"
#include "support/EngineTestAccess.h"
#include "support/MapTestAccess.h"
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
	std::unordered_set<const Creature*> seen;
	const char* fault = nullptr;
	MapTestAccess::forEachTile(g_map, [&](const Tile& tile) {
		for(const Creature* creature : tile.getCreatures())
		{
			// This leaves only the visit to one tile; the later visits end here too, so the first
			// fault is kept.
			if(fault)
				return;
			// Compares addresses, so another object with the same id is a fault as well.
			if(g_map.getCreatureById(creature->getId()) != creature)
				fault = "a creature on a tile is not the one the map knows by its id";
			else if(!seen.insert(creature).second)
				fault = "a creature stands on two tiles";
		}
	});
	if(fault)
		return fault;
	const Creature* player = g_map.getLocalPlayer();
	if(player && g_map.getCreatureById(player->getId()) != player)
		return "the local player is not registered";
	// A total, not a count for each kind: 36 pass, 37 do not.
	if(EngineTestAccess::queuedDialogCount(g_engine, TUTORIAL_HINT_DIALOG_TYPE) > DIALOG_KINDS)
		return "too many dialogs shown or waiting";
	if(g_engine.countDialogs(TUTORIAL_HINT_DIALOG_TYPE) > MAX_OPEN_TUTORIAL_HINTS)
		return "too many tutorial hints shown or waiting";
	return "";
}
