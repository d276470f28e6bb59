#include "engine/Globals.h"
#include "engine/PictureFile.h"
#include "support/HeapBytes.h"
#include "support/Patience.h"
#include "support/TempFolder.h"
#include "tools/make_assets/DemoAssets.h"
#include "world/AppearancesFile.h"
#include "world/ClassicThingTypeFile.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct Reader
{
	const char* m_name;
	std::function<bool(const std::string& path)> m_load;
};

// Every data file the program reads, and how.
const Reader READERS[] = {
	{"Data2.bin",
		[](const std::string& path) {
			g_pictureFile = path;
			return openPictureFile();
		}},
	{"Data.bin", [](const std::string& path) { return g_spriteCatalog.loadSpriteFile(path); }},
	{"Data3.bin", [](const std::string& path) { return loadThingTypes(g_thingTypes, path); }},
	{"appearances.dat", [](const std::string& path) { return loadAppearances(g_thingTypes, path); }},
	{"catalog-content.json", [](const std::string& path) { return g_spriteCatalog.loadCatalog(path); }},
};
}

// The program's data files are refused when something else than a regular file stands under their
// name: a folder would pass for an empty file, and opening a named pipe waits for a writer forever,
// so that the start or the login would hang.
TEST(AssetFileKinds, AFolderOrANamedPipeInPlaceOfADataFileIsRefusedAtOnce)
{
	TempFolder folder;
	const std::string savedPictureFile = g_pictureFile;
	const struct
	{
		const char* m_what;
		int (*m_make)(const std::string& path);
	} kinds[] = {
		{"a folder", [](const std::string& path) { return mkdir(path.c_str(), 0755); }},
		{"a named pipe", [](const std::string& path) { return mkfifo(path.c_str(), 0644); }},
	};
	for(const Reader& reader : READERS)
	{
		for(const auto& kind : kinds)
		{
			SCOPED_TRACE(std::string(reader.m_name) + " as " + kind.m_what);
			const std::string path = folder.file(reader.m_name);
			ASSERT_EQ(kind.m_make(path), 0);
			auto load = std::async(std::launch::async, reader.m_load, path);
			if(load.wait_for(std::chrono::milliseconds(PATIENCE_MS)) != std::future_status::ready)
			{
				ADD_FAILURE() << "the reader waits in the open";
				// A writer that comes and goes lets the waiting open and its reads finish.
				close(open(path.c_str(), O_WRONLY));
			}
			EXPECT_FALSE(load.get());
			std::filesystem::remove(path);
		}
	}
	g_spriteCatalog.unload();
	g_pictureFile = savedPictureFile;
}

// What the program keeps of a data file it loaded follows what the file holds, not how large the file
// is: players' files run to hundreds of megabytes. Each file is loaded as the demo writes it and
// again with 8 MB more behind its content; the catalog also naming a sheet at the highest sprite id
// it may, which must not take an entry for every id below it.
TEST(AssetFileKinds, WhatIsKeptOfADataFileDoesNotGrowWithItsSize)
{
	TempFolder folder;
	const std::string savedPictureFile = g_pictureFile;
	std::string error;
	ASSERT_TRUE(writeDemoAssets(folder.path(), 772, error)) << error;
	const std::string padding(8 * 1024 * 1024, ' ');
	for(const Reader& reader : READERS)
	{
		SCOPED_TRACE(reader.m_name);
		const std::string path = folder.file(reader.m_name);
		const std::string content = readWholeFile(path);
		std::string larger = content + padding;
		if(std::string(reader.m_name) == "catalog-content.json")
			larger.insert(content.rfind(']'), ",{\"type\": \"sprite\", \"file\": \"far.bmp.lzma\", \"spritetype\": 0, "
				"\"firstspriteid\": 16777215, \"lastspriteid\": 16777215}");
		double kept[2] = {};
		for(int size = 0; size < 2; ++size)
		{
			writeWholeFile(path, size == 0 ? content : larger);
			// The thing types read their sprite ids through the catalog.
			if(std::string(reader.m_name) == "appearances.dat")
				ASSERT_TRUE(g_spriteCatalog.loadCatalog(folder.file("catalog-content.json")));
			const double before = heapBytes();
			ASSERT_TRUE(reader.m_load(path));
			kept[size] = heapBytes() - before;
			g_thingTypes.unload();
			g_spriteCatalog.unload();
		}
		EXPECT_LT(kept[1] - kept[0], 1e6);
	}
	g_pictureFile = savedPictureFile;
}
