// The classic thing-type reader over arbitrary file bytes, in the layouts of an old, a middle and a
// new client version: it returns true or false, never reads outside the file and leaks nothing.

#include "FuzzInputFile.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "world/ClassicThingTypeFile.h"
#include "world/ThingTypeDatabase.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
	static FuzzInputFile input("fuzz_thing_types");
	const std::string& path = input.hold(data, size);
	for(std::uint32_t version : {740u, 860u, 1098u})
	{
		g_clientVersion = version;
		g_game.setupFeatures(version, version);
		ThingTypeDatabase database;
		loadThingTypes(database, path);
	}
	return 0;
}
