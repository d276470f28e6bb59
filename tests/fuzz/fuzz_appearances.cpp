// The appearances reader over arbitrary file bytes: it reads what it can within the data, never
// loops without end, and frees every Animator of types it drops or replaces.

#include "world/AppearancesFile.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
std::string writeTemporary(const std::string& name, const void* data, size_t size)
{
	std::string path = "/tmp/fuzz_appearances_" + std::to_string(getpid()) + "_" + name;
	FILE* file = std::fopen(path.c_str(), "wb");
	if(!file)
		return {};
	std::fwrite(data, 1, size, file);
	std::fclose(file);
	return path;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
	if(size > (1 << 20))
		return 0;
	static const bool catalogLoaded = [] {
		static const char catalog[] = "[{\"type\":\"sprite\",\"file\":\"a\",\"spritetype\":0,\"firstspriteid\":1,"
			"\"lastspriteid\":3},{\"type\":\"sprite\",\"file\":\"b\",\"spritetype\":3,\"firstspriteid\":4,"
			"\"lastspriteid\":5}]";
		return g_spriteCatalog.loadCatalog(writeTemporary("catalog.json", catalog, sizeof(catalog) - 1));
	}();
	if(!catalogLoaded)
		return 0;
	std::string path = writeTemporary("appearances.dat", data, size);
	if(path.empty())
		return 0;
	ThingTypeDatabase database;
	loadAppearances(database, path);
	return 0;
}
