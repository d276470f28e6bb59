#include "ui/dialogs/ClientVersionChoice.h"

#include "engine/Globals.h"
#include "game/Game.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

void chooseClientVersion(std::uint32_t version)
{
	// The sprites and thing types are read in the layout of the version they were loaded for; those
	// of the version kept spare the next login reading them all again.
	if(version != g_clientVersion)
	{
		if(g_spriteCatalog.isLoaded())
			g_spriteCatalog.unload();
		if(g_thingTypes.isLoaded())
			g_thingTypes.unload();
	}
	g_clientVersion = version;
	g_game.setupFeatures(g_clientVersion, g_clientVersion);
}
