#include "engine/Globals.h"
#include "engine/PictureFile.h"
#include "support/TempFolder.h"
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

// The program's data files are refused when something else than a regular file stands under their
// name: a folder would pass for an empty file, and opening a named pipe waits for a writer forever,
// so that the start or the login would hang.
TEST(AssetFileKinds, AFolderOrANamedPipeInPlaceOfADataFileIsRefusedAtOnce)
{
	TempFolder folder;
	const std::string savedPictureFile = g_pictureFile;
	const struct
	{
		const char* m_name;
		std::function<bool(const std::string& path)> m_load;
	} readers[] = {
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
	const struct
	{
		const char* m_what;
		int (*m_make)(const std::string& path);
	} kinds[] = {
		{"a folder", [](const std::string& path) { return mkdir(path.c_str(), 0755); }},
		{"a named pipe", [](const std::string& path) { return mkfifo(path.c_str(), 0644); }},
	};
	for(const auto& reader : readers)
	{
		for(const auto& kind : kinds)
		{
			SCOPED_TRACE(std::string(reader.m_name) + " as " + kind.m_what);
			const std::string path = folder.file(reader.m_name);
			ASSERT_EQ(kind.m_make(path), 0);
			auto load = std::async(std::launch::async, reader.m_load, path);
			if(load.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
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
