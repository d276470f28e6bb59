#pragma once

#include "DemoThings.h"

#include <cstdint>
#include <functional>
#include <string>

// Writes one file of a set: its name and its bytes. False when it cannot be written.
using FileSink = std::function<bool(const std::string& name, const std::string& bytes)>;

// The sprites of one square a sheet holds: 12 x 12 cells.
const std::uint32_t SHEET_SPRITES = 144;

// The sheets the things' catalog takes, and in `freeCells` the cells its last sheet of one-square
// sprites leaves free: as many more such sprites add no sheet.
std::uint32_t catalogSheets(const DemoThingSet& things, std::uint32_t& freeCells);

// Writes the demo things as an asset catalog through `write`: the LZMA sprite sheets, the
// appearances file and "catalog-content.json", which names them. Each look of a frame group becomes
// one catalog sprite of the group's size (1 x 1 to 2 x 2 squares) holding exactly the pixels the
// classic files give it, so both sets draw alike. False when a sheet cannot be encoded or a file
// cannot be written.
bool writeAssetCatalog(const DemoThingSet& things, const FileSink& write);
