#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/ConfigFile.h"
#include "foundation/DeploymentSettings.h"
#include "support/AsNobody.h"
#include "support/LogCapture.h"
#include "support/PreferenceFolder.h"
#include "world/Automap.h"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// The files the player keeps between runs, and the operator's file beside them, are read the same
// way: a file that is there but was not read whole is never written over, and the log names it.
namespace
{
// A few bytes of text in a file that reports a whole page: its reading stops short.
const char* const KERNEL_FILE = "/sys/devices/system/cpu/online";

struct Place
{
	const char* m_what;
	const char* m_name;
	// Reads the file and, where the program writes that file, changes and saves it.
	std::function<void()> m_run;
	// The lines naming the file: at start, and again at exit for the settings.
	size_t m_lines;
	bool m_hasSizeCap;
};

struct Kind
{
	const char* m_what;
	void (*m_make)(const std::string& path);
	bool m_asNobody;
};

// The path as the file system shows it: kind, link target, and the contents' mode and bytes.
std::string look(const std::string& path)
{
	namespace fs = std::filesystem;
	const fs::file_status status = fs::symlink_status(path);
	std::string seen = std::to_string(int(status.type())) + " " + std::to_string(int(status.permissions())) + " ";
	if(fs::is_symlink(status))
		return seen + fs::read_symlink(path).string();
	if(fs::is_regular_file(status))
	{
		fs::permissions(path, fs::perms::owner_read, fs::perm_options::add);
		seen += readWholeFile(path);
		fs::permissions(path, status.permissions());
	}
	return seen;
}

std::string joined(const std::vector<std::string>& lines)
{
	std::string text;
	for(const std::string& line : lines)
		text += line + "\n";
	return text;
}
}

TEST(PlayerFiles, AFileThatIsThereButNotReadWholeIsKeptAndNamed)
{
	PreferenceFolder preferences;
	const std::string folder = preferences.file("");
	// Open to everyone, so that "nobody" could write over the files there.
	std::filesystem::permissions(folder, std::filesystem::perms::all);
	const std::string savedAutomapFolder = g_automapFolder;
	g_automapFolder = folder;

	const Place places[] = {
		{"settings", "config.cfg",
			[] {
				Engine engine;
				engine.loadConfig();
				engine.saveConfig();
			},
			2, true},
		{"explored map", "00000007.map",
			[] {
				g_automap.setTile(1, 1, 7, 5, 100);
				g_automap.setMark(2, 2, 7, 1, "New", false);
				g_automap.clear();
			},
			1, false},
		{"deployment", "deployment.cfg", [&folder] { loadDeploymentSettings(folder + "deployment.cfg"); }, 1, true},
	};
	const Kind kinds[] = {
		{"a file the user may not read",
			[](const std::string& path) {
				writeWholeFile(path, "ConsoleHeight = 300\r\n");
				chmod(path.c_str(), 0);
			},
			true},
		{"a file above the size cap",
			[](const std::string& path) { writeWholeFile(path, std::string(CONFIG_FILE_MAX_BYTES + 1, '\n')); }, false},
		{"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }, false},
		{"a named pipe", [](const std::string& path) { mkfifo(path.c_str(), 0666); }, false},
		{"a file whose reading stops short",
			[](const std::string& path) { std::filesystem::create_symlink(KERNEL_FILE, path); }, false},
	};
	ASSERT_TRUE(std::filesystem::exists(KERNEL_FILE));
	for(const Place& place : places)
	{
		const std::string path = folder + place.m_name;
		for(const Kind& kind : kinds)
		{
			if(std::string(kind.m_what) == "a file above the size cap" && !place.m_hasSizeCap)
				continue;
			SCOPED_TRACE(std::string(place.m_what) + ", " + kind.m_what);
			kind.m_make(path);
			const std::string before = look(path);
			auto run = [&place] {
				LogCapture log;
				place.m_run();
				return joined(log.getLines());
			};
			const std::string lines = kind.m_asNobody ? runAsNobody(run) : run();
			EXPECT_EQ(look(path), before);
			EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
			size_t naming = 0;
			for(size_t at = lines.find(path); at != std::string::npos; at = lines.find(path, at + 1))
				++naming;
			EXPECT_EQ(naming, place.m_lines) << lines;
			std::filesystem::remove(path);
		}
	}
	g_automapFolder = savedAutomapFolder;
	loadDeploymentSettings(folder + "deployment.cfg");
}
