#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/Screenshots.h"
#include "foundation/ConfigFile.h"
#include "foundation/DeploymentSettings.h"
#include "foundation/PlayerFileWrites.h"
#include "foundation/ShownPath.h"
#include "foundation/UserEvents.h"
#include "game/Chat.h"
#include "gui/GUI_Console.h"
#include "render/SurfaceStandIn.h"
#include "support/BusyDisk.h"
#include "support/LogCapture.h"
#include "support/OtherUser.h"
#include "support/Patience.h"
#include "support/PreferenceFolder.h"
#include "world/Automap.h"
#include "world/Map.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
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
	bool m_boundByPermissions;
};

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
	// Open to everyone, so that the user a file is refused to could write over the files there.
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
			const std::string before = lookAtFolder(folder);
			auto run = [&place] {
				LogCapture log;
				place.m_run();
				PlayerFileWrites::writeAll();
				return joined(log.getLines());
			};
			const std::string lines = kind.m_boundByPermissions ? runBoundByPermissions(run) : run();
			EXPECT_EQ(lookAtFolder(folder), before);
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

// A file the player keeps in another folder (a dotfiles folder, say) and links into place is
// written where the link leads, and the link stays. A link that leads to nothing or round in a
// circle is refused: everything is left as it was, and the player is told.
TEST(PlayerFiles, AWriteGoesThroughALinkToItsFileAndALinkToNothingOrInACircleIsRefused)
{
	PreferenceFolder preferences;
	const std::string folder = preferences.file("");
	TempFolder elsewhere;
	const std::string savedAutomapFolder = g_automapFolder;
	const std::string savedProgramFolder = g_programFolder;
	const std::uint32_t savedVersion = g_clientVersion;
	g_automapFolder = folder;
	// A chat tab that cannot be saved in the program folder tries the preference folder: the same.
	g_programFolder = folder;
	// An area file of earlier runs: nothing explored, no marks.
	const std::string emptyArea(2 * 65536 + 4, '\0');

	const struct
	{
		const char* m_what;
		const char* m_name;
		std::string m_old;
		std::function<void()> m_write;
		// What the new file holds after the old one.
		std::function<bool(const std::string& bytes)> m_isWritten;
	} places[] = {
		{"settings", "config.cfg", "ConsoleHeight = 300\r\n",
			[] {
				Engine engine;
				engine.loadConfig();
				engine.saveConfig();
			},
			[](const std::string& bytes) {
				return bytes.rfind("# This is the config file", 0) == 0 &&
					bytes.find("\r\nConsoleHeight = 300\r\n") != std::string::npos;
			}},
		{"explored map", "00000007.map", emptyArea,
			[] {
				g_automap.setTile(1, 1, 7, 5, 100);
				g_automap.clear();
			},
			[](const std::string& bytes) { return bytes.size() == 2 * 65536 + 4 && bytes[257] == 5; }},
		{"chat tab", "Local Chat.txt", "earlier\r\n",
			[] {
				// The name of the tab that versions from 870 give the default channel.
				g_clientVersion = 1098;
				g_chat.resetChannels();
				g_chat.addMessage(CHANNEL_DEFAULT, MessageMode::Say, 0, "Bob", 0, "one", 0);
				g_chat.getCurrentChannel()->m_console->refresh();
				g_chat.saveChannel(*g_chat.getCurrentChannel());
			},
			[](const std::string& bytes) {
				return bytes.rfind("earlier\r\n\r\nChannel Local Chat saved at ", 0) == 0 &&
					bytes.find("Bob: one\r\n") != std::string::npos;
			}},
	};
	const struct
	{
		const char* m_what;
		// Makes the link at the path, and what it leads to.
		void (*m_make)(const std::string& path, const std::string& elsewhere, const std::string& old);
		// Whether the write goes through.
		bool m_written;
	} links[] = {
		{"a link to a link to a file in another folder",
			[](const std::string& path, const std::string& elsewhere, const std::string& old) {
				writeWholeFile(elsewhere + "kept", old);
				std::filesystem::create_symlink("kept", elsewhere + "hop");
				std::filesystem::create_symlink(elsewhere + "hop", path);
			},
			true},
		{"a link to nothing",
			[](const std::string& path, const std::string& elsewhere, const std::string&) {
				std::filesystem::create_symlink(elsewhere + "gone", path);
			},
			false},
		{"a circle of links",
			[](const std::string& path, const std::string& elsewhere, const std::string&) {
				std::filesystem::create_symlink(path, elsewhere + "back");
				std::filesystem::create_symlink(elsewhere + "back", path);
			},
			false},
	};
	for(const auto& place : places)
	{
		const std::string path = folder + place.m_name;
		for(const auto& link : links)
		{
			SCOPED_TRACE(std::string(place.m_what) + ", " + link.m_what);
			link.m_make(path, elsewhere.path(), place.m_old);
			const std::string before = lookAtFolder(folder);
			const std::string beforeElsewhere = lookAtFolder(elsewhere.path());
			LogCapture log;
			place.m_write();
			PlayerFileWrites::writeAll();
			// The log carries what the settings and the map say, the status line what the chat says.
			const std::string told = joined(log.getLines()) + g_map.getScreenText(0).getLastText();
			EXPECT_EQ(lookAtFolder(folder), before);
			if(!link.m_written)
			{
				EXPECT_EQ(lookAtFolder(elsewhere.path()), beforeElsewhere);
				EXPECT_TRUE(told.find(path) != std::string::npos || told.find(shownPath(path)) != std::string::npos)
					<< told;
			}
			else
			{
				const std::string kept = readWholeFile(elsewhere.file("kept"));
				EXPECT_TRUE(place.m_isWritten(kept)) << kept;
				// Nothing is left beside it.
				EXPECT_EQ(lookAtFolder(elsewhere.path()), beforeElsewhere.substr(0, beforeElsewhere.find("kept: ")) +
						"kept: " + lookAt(elsewhere.file("kept")) + "\n");
				EXPECT_EQ(told.find(" is a "), std::string::npos) << told;
			}
			std::filesystem::remove(path);
			for(const auto& entry : std::filesystem::directory_iterator(elsewhere.path()))
				std::filesystem::remove(entry.path());
		}
	}
	g_chat = Chat();
	g_clientVersion = savedVersion;
	g_automapFolder = savedAutomapFolder;
	g_programFolder = savedProgramFolder;
}

namespace
{
// A screen of one black pixel, for a screenshot to save.
class OnePixelSurface : public SurfaceStandIn
{
public:
	OnePixelSurface() : SurfaceStandIn("One pixel") {}
	std::uint8_t* readScreenPixels(std::int32_t& width, std::int32_t& height, bool& bgra) override
	{
		width = 1;
		height = 1;
		bgra = false;
		return static_cast<std::uint8_t*>(SDL_calloc(4, 1));
	}
};

// Print Screen, as the main loop takes it: the name at once, the picture with the next frame.
void takeScreenshot()
{
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
	ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
	Engine engine;
	engine.getSurface() = std::make_unique<OnePixelSurface>();
	engine.takeScreenshot();
	SDL_Event event;
	ASSERT_EQ(SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_USEREVENT, SDL_USEREVENT), 1);
	ASSERT_EQ(event.user.code, USER_EVENT_SCREENSHOT);
	engine.saveScreenshot(static_cast<char*>(event.user.data1), std::uint32_t(std::uintptr_t(event.user.data2)));
	engine.renderFrame();
	SDL_Quit();
}
}

// What the client makes for the player is the player's alone, as the preference folder is, whatever
// the umask: a saved chat tab holds private conversations, the settings hotkey texts and VIP notes,
// an area file the player's marks, a screenshot what was on the screen. A umask may take more away,
// never give more. A file that is there keeps the permissions it has, replaced or appended to: the
// player may have given them.
TEST(PlayerFiles, WhatTheClientMakesIsThePlayersAloneUnderAnyUmaskAndAFileThereKeepsItsPermissions)
{
	PreferenceFolder preferences;
	const std::string folder = preferences.file("");
	const std::string savedAutomapFolder = g_automapFolder;
	const std::string savedProgramFolder = g_programFolder;
	const std::uint32_t savedVersion = g_clientVersion;
	g_automapFolder = folder;
	// A program folder named "Data": the client makes a "Screenshots" folder beside it.
	std::filesystem::create_directory(folder + "Data");
	g_programFolder = folder + "Data/";
	const struct
	{
		const char* m_what;
		const char* m_name;
		std::function<void()> m_write;
		// What an earlier run left there, for the place that writes an existing file; empty for a
		// place that never writes over one.
		std::string m_old;
	} places[] = {
		{"settings", "config.cfg",
			[] {
				Engine engine;
				engine.loadConfig();
				engine.setHotkeyText(0, "my secret words");
				engine.saveConfig();
			},
			"ConsoleHeight = 300\r\n"},
		{"area file with a mark", "00000007.map",
			[] {
				g_automap.setTile(1, 1, 7, 5, 100);
				g_automap.setMark(2, 2, 7, 1, "where I hid it", false);
				g_automap.clear();
			},
			std::string(2 * 65536 + 4, '\0')},
		{"saved chat tab", "Data/Local Chat.txt",
			[] {
				g_clientVersion = 1098;
				g_chat.resetChannels();
				g_chat.addMessage(CHANNEL_DEFAULT, MessageMode::Say, 0, "Bob", 0, "a private word", 0);
				g_chat.getCurrentChannel()->m_console->refresh();
				g_chat.saveChannel(*g_chat.getCurrentChannel());
			},
			"earlier\r\n"},
		{"screenshot folder", "Screenshots", takeScreenshot, ""},
	};
	const struct
	{
		mode_t m_umask;
		const char* m_file;
		const char* m_folder;
	} umasks[] = {{022, "0600", "0700"}, {077, "0600", "0700"}};
	const mode_t savedUmask = umask(022);
	for(const auto& mask : umasks)
	{
		for(const auto& place : places)
		{
			SCOPED_TRACE(testing::Message() << place.m_what << ", umask 0" << std::oct << mask.m_umask);
			const std::string path = folder + place.m_name;
			umask(mask.m_umask);
			place.m_write();
			PlayerFileWrites::writeAll();
			umask(022);
			if(std::filesystem::is_directory(path))
			{
				EXPECT_EQ(permissionsOf(path), mask.m_folder);
				// The screenshot in it.
				ASSERT_EQ(std::distance(std::filesystem::directory_iterator(path), {}), 1);
				EXPECT_EQ(permissionsOf(std::filesystem::directory_iterator(path)->path().string()), mask.m_file);
			}
			else
				EXPECT_EQ(permissionsOf(path), mask.m_file);
			std::filesystem::remove_all(path);
			if(place.m_old.empty())
				continue;
			// A file of an earlier run, readable by everyone: 0644 under the common umask.
			writeWholeFile(path, place.m_old);
			chmod(path.c_str(), 0644);
			umask(mask.m_umask);
			place.m_write();
			PlayerFileWrites::writeAll();
			umask(022);
			EXPECT_NE(readWholeFile(path), place.m_old);
			EXPECT_EQ(permissionsOf(path), "0644");
			std::filesystem::remove(path);
		}
	}
	umask(savedUmask);
	g_chat = Chat();
	g_clientVersion = savedVersion;
	g_automapFolder = savedAutomapFolder;
	g_programFolder = savedProgramFolder;
}

// On a slow disk (a sync, a rename or another program's lock taking seconds) no frame waits: the
// frame that saves a player's file hands its bytes over and goes on, as the one that takes a
// screenshot does with the folder it goes to; the file is written off the main loop, a later read of
// it finds what was saved without waiting for the disk, and the player is told in a later frame.
TEST(PlayerFiles, AFrameHandsTheFileOverAndGoesOnWhileTheDiskIsBusy)
{
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
	ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
	PreferenceFolder preferences;
	const std::string folder = preferences.file("");
	const std::string savedAutomapFolder = g_automapFolder;
	const std::string savedProgramFolder = g_programFolder;
	const std::uint32_t savedVersion = g_clientVersion;
	g_automapFolder = folder;
	g_programFolder = folder;
	const struct
	{
		const char* m_what;
		const char* m_name;
		std::function<void()> m_frame;
		// A read of the file as the client reads it, true when it finds what was saved; none where
		// the client never reads the file.
		std::function<bool()> m_read;
		// The status line once the player is told; empty where nothing is told of a written file.
		std::string m_told;
	} places[] = {
		{"settings", "config.cfg",
			[] {
				Engine engine;
				engine.loadConfig();
				engine.setHotkeyText(0, "saved words");
				engine.saveConfig();
			},
			[] {
				Engine engine;
				engine.loadConfig();
				return engine.getHotkeyText(0) == "saved words";
			},
			""},
		{"explored map, at the logout", "00000007.map",
			[] {
				g_automap.setTile(1, 1, 7, 5, 100);
				g_engine.leaveGame();
			},
			[] { return g_automap.getColor(Position(1, 1, 7)) == 5; }, ""},
		{"saved chat tab", "Local Chat.txt",
			[] {
				g_clientVersion = 1098;
				g_chat.resetChannels();
				g_chat.addMessage(CHANNEL_DEFAULT, MessageMode::Say, 0, "Bob", 0, "a word", 0);
				g_chat.getCurrentChannel()->m_console->refresh();
				g_chat.saveChannel(*g_chat.getCurrentChannel());
			},
			nullptr, "Channel Local Chat appended to '" + shownPath(folder + "Local Chat.txt") + "'."},
		{"screenshot", "shot.bmp",
			[&folder] {
				Engine engine;
				engine.getSurface() = std::make_unique<OnePixelSurface>();
				engine.saveScreenshot(SDL_strdup((folder + "shot.bmp").c_str()), SCREENSHOT_KIND_BITMAP);
				engine.renderFrame();
			},
			nullptr, ""},
		{"screenshot folder, beside a program folder named Data", "Screenshots",
			[&folder] {
				std::filesystem::create_directory(folder + "Data");
				g_programFolder = folder + "Data/";
				Engine engine;
				engine.takeScreenshot();
				g_programFolder = folder;
				// The picture itself is not asked for: its name goes.
				SDL_Event event;
				while(SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_USEREVENT, SDL_USEREVENT) == 1)
					SDL_free(event.user.data1);
			},
			nullptr, ""},
	};
	for(const auto& place : places)
	{
		SCOPED_TRACE(place.m_what);
		const std::string path = folder + place.m_name;
		{
			BusyDisk disk;
			place.m_frame();
			EXPECT_FALSE(std::filesystem::exists(path)) << "written in the frame";
			if(!place.m_told.empty())
				EXPECT_NE(g_map.getScreenText(0).getLastText(), place.m_told) << "told before it was written";
			if(place.m_read)
			{
				disk.freeAfter(std::chrono::milliseconds(PATIENCE_MS));
				EXPECT_TRUE(place.m_read()) << "the read did not find what was saved";
				EXPECT_FALSE(disk.isFree()) << "the read waited for the disk";
			}
		}
		EXPECT_TRUE(std::filesystem::exists(path));
		if(!place.m_told.empty())
			EXPECT_EQ(g_map.getScreenText(0).getLastText(), place.m_told);
	}
	g_automap.clear();
	PlayerFileWrites::writeAll();
	g_chat = Chat();
	g_clientVersion = savedVersion;
	g_automapFolder = savedAutomapFolder;
	g_programFolder = savedProgramFolder;
	SDL_Quit();
}
