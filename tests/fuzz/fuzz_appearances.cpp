// The appearances reader over arbitrary file bytes: it reads what it can within the data, never
// loops without end, and frees every Animator of types it drops or replaces.

#include "FuzzInputFile.h"
#include "world/AppearancesFile.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
	if(size > (1 << 20))
		return 0;
	static const bool catalogLoaded = [] {
		static const char catalog[] = "[{\"type\":\"sprite\",\"file\":\"a\",\"spritetype\":0,\"firstspriteid\":1,"
			"\"lastspriteid\":3},{\"type\":\"sprite\",\"file\":\"b\",\"spritetype\":3,\"firstspriteid\":4,"
			"\"lastspriteid\":5}]";
		FuzzInputFile file("fuzz_appearances_catalog");
		return g_spriteCatalog.loadCatalog(file.hold(catalog, sizeof(catalog) - 1));
	}();
	if(!catalogLoaded)
		return 0;
	static FuzzInputFile input("fuzz_appearances");
	ThingTypeDatabase database;
	loadAppearances(database, input.hold(data, size));
	return 0;
}
