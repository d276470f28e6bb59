#include "DemoAssets.h"

#include "Background.h"
#include "CatalogWriter.h"
#include "DemoIds.h"
#include "DemoThings.h"
#include "FontSheets.h"
#include "PictureWriter.h"
#include "ScaledItems.h"
#include "Skin.h"
#include "SpriteWriter.h"
#include "TutorialSheet.h"
#include "game/Game.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace
{
// The first client version that reads the asset catalog instead of the classic files.
const std::uint32_t FIRST_CATALOG_VERSION = 1100;
// The highest thing id, and the most sprites of a file that counts them in 16 bits.
const std::uint32_t U16_LIMIT = 0xFFFF;

// Writes the file at `path` with what `write` hands its sink, piece by piece: a sprite file of the
// size players have is hundreds of megabytes, never whole in memory here.
bool writeFile(const std::string& path, const std::function<void(const ByteSink&)>& write)
{
	FILE* file = std::fopen(path.c_str(), "wb");
	if(!file)
		return false;
	bool written = true;
	write([file, &written](const std::string& bytes) {
		written = written && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
	});
	return std::fclose(file) == 0 && written;
}

bool writeFile(const std::string& path, const std::string& bytes)
{
	return writeFile(path, [&bytes](const ByteSink& sink) { sink(bytes); });
}

// Adds the scale's item types with `sprites` sprites among them to the demo things; false, with a
// reason, when they do not fit.
bool addScaledItems(DemoThingSet& things, const AssetScale& scale, std::uint32_t sprites, std::string& error)
{
	if(!addScaledItems(things, scale.m_items, sprites, error))
		return false;
	if(DemoIds::GRASS + things.m_types[THING_CATEGORY_ITEM].size() - 1 > U16_LIMIT)
	{
		error = "the item ids would pass " + std::to_string(U16_LIMIT);
		return false;
	}
	return true;
}

// The classic files' things for the scale: the sprites beyond the demo's among the added items.
bool scaleClassicThings(DemoThingSet& things, const ClassicThingTypeLayout& layout, const AssetScale& scale,
	std::string& error)
{
	const std::uint32_t demoSprites = std::uint32_t(things.m_sprites.size());
	if(scale.m_sprites != 0 && scale.m_sprites < demoSprites)
	{
		error = "the demo alone has " + std::to_string(demoSprites) + " sprites";
		return false;
	}
	if(!addScaledItems(things, scale, scale.m_sprites != 0 ? scale.m_sprites - demoSprites : scale.m_items, error))
		return false;
	if(!layout.m_u32Sprites && things.m_sprites.size() > U16_LIMIT)
	{
		error = "version " + std::to_string(layout.m_clientVersion) + " counts sprites in 16 bits, at most "
			+ std::to_string(U16_LIMIT);
		return false;
	}
	return true;
}

// The catalog's things for the scale: the added items fill the sheets beyond the demo's.
bool scaleCatalogThings(DemoThingSet& things, const AssetScale& scale, std::string& error)
{
	std::uint32_t sprites = scale.m_items;
	if(scale.m_sheets != 0)
	{
		std::uint32_t freeCells = 0;
		const std::uint32_t demoSheets = catalogSheets(things, freeCells);
		if(scale.m_sheets < demoSheets)
		{
			error = "the demo alone has " + std::to_string(demoSheets) + " sheets";
			return false;
		}
		sprites = freeCells + (scale.m_sheets - demoSheets) * SHEET_SPRITES;
	}
	return addScaledItems(things, scale, sprites, error);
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

bool writeDemoAssets(const std::string& folder, std::uint32_t clientVersion, std::string& error,
	const AssetScale& scale)
{
	std::vector<Canvas> pictures;
	if(!makeDemoPictures(pictures, error))
		return false;
	ClassicThingTypeLayout layout = demoLayout(clientVersion);
	DemoThingSet things = makeDemoThings(layout);
	// The asset catalog beside the classic files, so that a client switched to a version that
	// reads the catalog finds it too; its things are those of the catalog's first version.
	DemoThingSet catalogThings = makeDemoThings(demoLayout(std::max(clientVersion, FIRST_CATALOG_VERSION)));
	if(!scaleClassicThings(things, layout, scale, error) || !scaleCatalogThings(catalogThings, scale, error))
		return false;
	auto write = [&folder, &error](const std::string& name, const auto& bytes) {
		if(writeFile(folder + name, bytes))
			return true;
		error = "cannot write '" + folder + name + "'";
		return false;
	};
	const bool written = write("Data2.bin", writePictureFile(DEMO_PICTURE_SIGNATURE, pictures))
		&& write("Data.bin", [&](const ByteSink& sink) {
			writeSpriteFile(DemoIds::SPRITE_SIGNATURE, things.m_pictures, things.m_sprites, layout.m_u32Sprites, sink);
		})
		&& write("Data3.bin", writeThingTypeFile(DemoIds::THING_TYPE_SIGNATURE, layout, things.m_types));
	if(!written)
		return false;
	if(!writeAssetCatalog(catalogThings, [&write](const std::string& name, const std::string& bytes) {
		return write(name, bytes);
	}))
	{
		if(error.empty())
			error = "cannot encode the sprite sheets";
		return false;
	}
	return true;
}
