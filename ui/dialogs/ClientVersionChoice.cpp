#include "ui/dialogs/ClientVersionChoice.h"

#include "engine/Globals.h"
#include "game/Game.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

void chooseClientVersion(std::uint32_t version)
{
	g_clientVersion = version;
	g_game.setupFeatures(g_clientVersion, g_clientVersion);
}

void unloadVersionDataFiles()
{
	if(g_spriteCatalog.isLoaded())
		g_spriteCatalog.unload();
	if(g_thingTypes.isLoaded())
		g_thingTypes.unload();
}
