#pragma once

#include <string>

class ThingTypeDatabase;

// Reads the appearances file of the asset catalog (a protobuf message of item, outfit, effect and
// missile appearances) into the database; the sprite catalog must be loaded first, as sprite ids
// become its tile indices. True when the file opened: a file that ends early or holds damaged
// messages keeps what was read and still counts as loaded.
bool loadAppearances(ThingTypeDatabase& database, const std::string& path);
