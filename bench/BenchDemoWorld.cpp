/*
 * Writes the demo assets to disk and loads them into the engine's and the world's globals, and
 * later takes them out again. Pictures and fonts come first, then the version's features, which
 * decide the format that sprites and thing types are read from. The picture path in force before
 * is kept in one variable, so each load needs its unload before the next one.
 */
#include "BenchDemoWorld.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/PictureFile.h"
#include "foundation/TextWrap.h"
#include "game/Game.h"
#include "game/GameFeature.h"
#include "render/Surface.h"
#include "tools/make_assets/DemoAssets.h"
#include "world/AppearancesFile.h"
#include "world/ClassicThingTypeFile.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

#include <SDL.h>
#include <string>

namespace
{
std::string g_savedPictureFile;
}

bool loadDemoWorld(std::uint32_t clientVersion)
{
	char* prefPath = SDL_GetPrefPath("Quellmark", "DemoBenchmark");
	// SDL's preference path ends in a separator, so file names are appended directly; without such
	// a path the current folder serves.
	std::string folder = prefPath ? prefPath : "./";
	SDL_free(prefPath);
	std::string error;
	if(!writeDemoAssets(folder, clientVersion, error))
		return false;
	g_savedPictureFile = g_pictureFile;
	g_pictureFile = folder + "Data2.bin";
	if(!openPictureFile())
		return false;
	// The program's three fonts as it builds them at start-up.
	g_engine.buildFont(0, 256, 128, 32, 7, 8, 16, 14);
	g_engine.buildFont(1, 512, 128, 32, 7, 16, 16, 16);
	g_engine.buildFont(2, 256, 64, 32, 7, 8, 8, 8);
	setFontMetrics({[](std::uint8_t font, std::uint8_t character) { return g_engine.getGlyphAdvance(font, character); },
		[](std::uint8_t font) { return g_engine.getFontTrailingWidth(font); }});
	g_clientVersion = clientVersion;
	// Must come before the hasFeature call below, which picks the loaders by the features set
	// here.
	g_game.setupFeatures(clientVersion, clientVersion);
	// As the client reads them for the version: the asset catalog from its first version on.
	const bool loaded = hasFeature(FeatureAssetCatalog)
		? g_spriteCatalog.loadCatalog(folder + "catalog-content.json") &&
			loadAppearances(g_thingTypes, folder + g_appearancesFile)
		: g_spriteCatalog.loadSpriteFile(folder + "Data.bin") && loadThingTypes(g_thingTypes, folder + "Data3.bin");
	// BenchScreen loads the world before it creates a surface, so there may be none to flush.
	if(g_engine.getSurface())
		g_engine.getSurface()->flushCaches();
	return loaded;
}

void unloadDemoWorld()
{
	g_spriteCatalog.unload();
	g_thingTypes.unload();
	g_pictureFile = g_savedPictureFile;
}
