#pragma once

#include "world/ThingType.h"

#include <atomic>
#include <cstdint>
#include <string>

class ThingTypeDatabase;

// The thing-type file's signature, also sent by the login packets; "KMZd" until a file is read.
extern std::uint32_t g_datSignature;

// The layout of the classic thing-type file for the client version and the protocol features of
// the game session as they stand.
ClassicThingTypeLayout currentClassicThingTypeLayout();

// The common attribute id (the ThingFlag bit number, or 252 to 254) of an attribute byte of the
// classic thing-type file written for the client version.
std::uint8_t remapClassicAttribute(std::uint8_t id, std::uint32_t clientVersion);

// Reads the classic thing-type file at `path` into the database, in the layout given, and its
// signature into `signature`. True when the whole file was read; the database is then marked
// loaded. On false it keeps the types read so far, not loaded. Touches nothing else, so that it may
// run off the main thread; it ends, as a failure, once `stop` is set.
bool readThingTypes(ThingTypeDatabase& database, const std::string& path, const ClassicThingTypeLayout& layout,
	std::uint32_t& signature, const std::atomic<bool>& stop);
// The same in the layout of the protocol features as they stand, the signature into g_datSignature.
bool loadThingTypes(ThingTypeDatabase& database, const std::string& path);
