#pragma once

#include <atomic>
#include <string>

struct AssetCatalog;
class ThingTypeDatabase;

// Reads the appearances file of the asset catalog (a protobuf message of item, outfit, effect and
// missile appearances) into the database; sprite ids become the tile indices of `catalog`. True
// when the file opened: a file that ends early or holds damaged messages keeps what was read and
// still counts as loaded. Touches nothing else, so that it may run off the main thread; it ends,
// as a failure, once `stop` is set.
bool readAppearances(ThingTypeDatabase& database, const std::string& path, const AssetCatalog& catalog,
	const std::atomic<bool>& stop);
// The same with the sprite catalog served, which must be loaded first.
bool loadAppearances(ThingTypeDatabase& database, const std::string& path);
