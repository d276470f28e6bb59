#pragma once

#include "Canvas.h"
#include "world/ThingType.h"

#include <cstdint>
#include <string>
#include <vector>

// The signature of the demo picture file: the characters "KMZp" read as a little-endian word.
const std::uint32_t DEMO_PICTURE_SIGNATURE = 0x705A4D4B;

// The pictures of the demo set, in file order: 0 the main menu background, 1 the sheet of
// tutorial pictures, 2 font 0, 3 the interface skin, 4 font 1, 5 font 2. False, with a reason in
// `error`, when a font of the system cannot be read.
bool makeDemoPictures(std::vector<Canvas>& pictures, std::string& error);

// How far a set goes beyond the demo's size, to try the client with data of the size players have;
// zero keeps the demo's count.
struct AssetScale
{
	// The sprites of the classic sprite file, the demo's among them.
	std::uint32_t m_sprites = 0;
	// The item types after the demo's.
	std::uint32_t m_items = 0;
	// The sheets of the asset catalog, the demo's among them.
	std::uint32_t m_sheets = 0;
};

// Writes the demo asset set into `folder` (a path ending with a separator): the pictures, the
// sprite and thing-type files in the layout of the client version, and beside them the asset
// catalog with the same things. The same bytes on every run. With a scale, the sprites and sheets
// beyond the demo's are shared out among the added item types (ScaledItems.h); without added items
// each item type has one sprite and one catalog sprite of its own.
// False, with a reason in `error`, when it cannot be made or written, or the counts do not fit the
// version's files.
bool writeDemoAssets(const std::string& folder, std::uint32_t clientVersion, std::string& error,
	const AssetScale& scale = {});

// The layout of the classic files for a client version, by the protocol features it switches on.
ClassicThingTypeLayout demoLayout(std::uint32_t clientVersion);
