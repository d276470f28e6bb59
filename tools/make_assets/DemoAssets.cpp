#include "DemoAssets.h"

#include "Background.h"
#include "CatalogWriter.h"
#include "DemoIds.h"
#include "DemoThings.h"
#include "FontSheets.h"
#include "PictureWriter.h"
#include "Skin.h"
#include "SpriteWriter.h"
#include "TutorialSheet.h"
#include "game/Game.h"

#include <algorithm>
#include <cstdio>

namespace
{
// The first client version that reads the asset catalog instead of the classic files.
const std::uint32_t FIRST_CATALOG_VERSION = 1100;

bool writeFile(const std::string& path, const std::string& bytes)
{
	FILE* file = std::fopen(path.c_str(), "wb");
	if(!file)
		return false;
	bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
	return std::fclose(file) == 0 && written;
}
}

bool makeDemoPictures(std::vector<Canvas>& pictures, std::string& error)
{
	pictures.assign(6, Canvas(0, 0));
	if(!makeBackground(pictures[0], error))
		return false;
	pictures[1] = makeTutorialSheet();
	pictures[3] = makeSkin();
	const int fontPictures[3] = {2, 4, 5};
	for(int font = 0; font < 3; ++font)
		if(!makeFontSheet(font, pictures[fontPictures[font]], error))
			return false;
	return true;
}

ClassicThingTypeLayout demoLayout(std::uint32_t clientVersion)
{
	// The features are the game session's for that version, the same table the client reads.
	Game session;
	session.setupFeatures(clientVersion, clientVersion);
	ClassicThingTypeLayout layout;
	layout.m_clientVersion = clientVersion;
	layout.m_u32Sprites = session.hasFeature(34);
	layout.m_animationBlocks = session.hasFeature(53);
	layout.m_outfitGroups = session.hasFeature(57);
	return layout;
}

bool writeDemoAssets(const std::string& folder, std::uint32_t clientVersion, std::string& error)
{
	std::vector<Canvas> pictures;
	if(!makeDemoPictures(pictures, error))
		return false;
	ClassicThingTypeLayout layout = demoLayout(clientVersion);
	DemoThingSet things = makeDemoThings(layout);
	std::vector<std::pair<std::string, std::string>> files = {
		{"Data2.bin", writePictureFile(DEMO_PICTURE_SIGNATURE, pictures)},
		{"Data.bin", writeSpriteFile(DemoIds::SPRITE_SIGNATURE, things.m_sprites, layout.m_u32Sprites)},
		{"Data3.bin", writeThingTypeFile(DemoIds::THING_TYPE_SIGNATURE, layout, things.m_types)}};
	// The asset catalog beside the classic files, so that a client switched to a version that
	// reads the catalog finds it too; its things are those of the catalog's first version.
	std::vector<std::pair<std::string, std::string>> catalog =
		writeAssetCatalog(makeDemoThings(demoLayout(std::max(clientVersion, FIRST_CATALOG_VERSION))));
	if(catalog.empty())
	{
		error = "cannot encode the sprite sheets";
		return false;
	}
	files.insert(files.end(), catalog.begin(), catalog.end());
	for(const auto& [name, bytes] : files)
	{
		std::string path = folder + name;
		if(!writeFile(path, bytes))
		{
			error = "cannot write '" + path + "'";
			return false;
		}
	}
	return true;
}
