#include "support/Patience.h"
#include "support/PrivateXServer.h"
#include "support/SlowFileCalls.h"
#include "support/TempFolder.h"
#include "support/TestAnew.h"
#include "tools/make_assets/DemoAssets.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace
{
struct ChildResult
{
	bool exited = false;
	std::int32_t status = -1;
	std::string errors;
};

// Whether a top-level window of the display has the title.
bool showsWindow(const std::string& display, const std::string& title)
{
	Display* connection = XOpenDisplay(display.c_str());
	if(!connection)
		return false;
	Window root = 0;
	Window parent = 0;
	Window* children = nullptr;
	unsigned int count = 0;
	bool shown = false;
	if(XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children, &count))
	{
		for(unsigned int child = 0; child < count && !shown; ++child)
		{
			// The title's bytes, whatever their encoding: SDL's error box names its window in UTF-8,
			// which XFetchName does not read.
			XTextProperty name = {};
			if(XGetWMName(connection, children[child], &name) && name.value)
			{
				shown = title == std::string(reinterpret_cast<const char*>(name.value), name.nitems);
				XFree(name.value);
			}
		}
		XFree(children);
	}
	XCloseDisplay(connection);
	return shown;
}

// The settings file as the program writes it, whole; nothing else is left beside it but the explored
// map's folder.
void expectSettingsWrittenWhole(const std::string& folder)
{
	EXPECT_EQ(readWholeFile(folder + "/config.cfg").rfind("# This is the config file for Quellmark\r\n", 0), 0u);
	std::vector<std::string> names;
	for(const auto& entry : std::filesystem::directory_iterator(folder))
		names.push_back(entry.path().filename().string());
	std::sort(names.begin(), names.end());
	EXPECT_EQ(names, (std::vector<std::string>{"Automap", "config.cfg"}));
}

// What each thread of a program that did not end was doing, and which signals wait for it: where it
// waits, and whether a signal sent to it was ever taken.
std::string threadsOf(pid_t child)
{
	std::string threads;
	const std::string tasks = "/proc/" + std::to_string(child) + "/task";
	std::error_code error;
	for(const auto& task : std::filesystem::directory_iterator(tasks, error))
	{
		const std::string name = readWholeFile((task.path() / "comm").string());
		threads += task.path().filename().string() + " " + name.substr(0, name.find('\n')) + " waits in " +
			readWholeFile((task.path() / "wchan").string()) + ";";
		std::istringstream status(readWholeFile((task.path() / "status").string()));
		for(std::string line; std::getline(status, line);)
			if(line.rfind("State:", 0) == 0 || line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0 ||
				line.rfind("SigBlk:", 0) == 0)
				threads += " " + line;
		threads += "\n";
	}
	return threads;
}

// SIGTERM only ends the program as a quit once the program has installed its handler; before that it
// would kill the program. Linux lists the caught signals in /proc.
bool catchesQuitSignal(pid_t child)
{
	std::ifstream status("/proc/" + std::to_string(child) + "/status");
	std::string line;
	while(std::getline(status, line))
	{
		if(line.rfind("SigCgt:", 0) == 0)
			return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
	}
	return false;
}

// Whether the child has not ended yet; it is left to be waited for.
bool isRunning(pid_t child)
{
	siginfo_t ended = {};
	return waitid(P_PID, id_t(child), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == 0;
}

// SDL's dummy video driver, asked to (SDL_VIDEO_DUMMY_SAVE_FRAMES), writes each frame the program
// shows into its working folder as a numbered picture. The newest number among them, or `newest`
// when none is newer; the pictures go as they are seen.
int takeFramesShown(const std::string& folder, int newest)
{
	std::error_code error;
	for(const auto& entry : std::filesystem::directory_iterator(folder, error))
	{
		const std::string name = entry.path().filename().string();
		if(name.rfind("SDL_window", 0) != 0 || name.size() < 12)
			continue;
		newest = std::max(newest, std::atoi(name.substr(name.size() - 12, 8).c_str()));
		std::filesystem::remove(entry.path(), error);
	}
	return newest;
}

// Runs a copy of the program from its own folder, with some environment variables replaced (an
// empty value sets the variable empty) and some removed. The folder is made in the one the test runs
// in, as the test program itself is started from there: the temporary folder may refuse to start
// programs (/tmp mounted noexec). Once the ready test holds, and a few frames later, the program is
// ended: by default it is sent SIGTERM, as a shutdown does.
class ProgramRun : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const char* binaryFolder = std::getenv("QUELLMARK_TEST_BINARY_DIR");
		if(!binaryFolder)
			GTEST_SKIP() << "QUELLMARK_TEST_BINARY_DIR names the build folder; ctest sets it";
		m_program = m_folder.file("quellmark");
		std::filesystem::copy_file(std::string(binaryFolder) + "/quellmark", m_program);
		std::filesystem::create_directories(m_folder.file("work"));
	}

	ChildResult run(const std::vector<std::string>& arguments, const std::vector<std::pair<std::string, std::string>>& variables,
		const std::string& readyFile, const std::vector<std::string>& removed = {},
		const std::function<void(pid_t child)>& end = [](pid_t child) { kill(child, SIGTERM); },
		const std::function<bool()>& ready = [] { return true; }, const std::string& startedThrough = "")
	{
		std::vector<std::string> environment;
		for(char** entry = environ; *entry; ++entry)
		{
			std::string text = *entry;
			bool replaced = false;
			for(const auto& variable : variables)
				replaced = replaced || text.rfind(variable.first + "=", 0) == 0;
			for(const std::string& name : removed)
				replaced = replaced || text.rfind(name + "=", 0) == 0;
			if(!replaced)
				environment.push_back(text);
		}
		for(const auto& variable : variables)
			environment.push_back(variable.first + "=" + variable.second);
		std::vector<char*> envp;
		for(std::string& text : environment)
			envp.push_back(text.data());
		envp.push_back(nullptr);
		// A program that starts the client (nohup) comes first, by its full path.
		std::vector<std::string> argumentCopies = {m_program};
		if(!startedThrough.empty())
			argumentCopies.insert(argumentCopies.begin(), startedThrough);
		argumentCopies.insert(argumentCopies.end(), arguments.begin(), arguments.end());
		std::vector<char*> argv;
		for(std::string& text : argumentCopies)
			argv.push_back(text.data());
		argv.push_back(nullptr);

		std::string errorsFile = m_folder.file("stderr.txt");
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		posix_spawn_file_actions_addchdir_np(&actions, m_folder.file("work").c_str());
		// The signals that end the program take their default course in it, whatever this process
		// ignores (a test run under nohup), as for a program a desktop starts.
		posix_spawnattr_t attributes;
		posix_spawnattr_init(&attributes);
		sigset_t defaults;
		sigemptyset(&defaults);
		for(const int signal : {SIGTERM, SIGINT, SIGHUP})
			sigaddset(&defaults, signal);
		posix_spawnattr_setsigdefault(&attributes, &defaults);
		posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
		pid_t child = 0;
		ChildResult result;
		int spawned = posix_spawn(&child, argumentCopies[0].c_str(), &actions, &attributes, argv.data(), envp.data());
		posix_spawn_file_actions_destroy(&actions);
		posix_spawnattr_destroy(&attributes);
		if(spawned != 0)
		{
			ADD_FAILURE() << "cannot start " << m_program << ": " << std::strerror(spawned);
			return result;
		}

		bool quitSent = false;
		auto started = std::chrono::steady_clock::now();
		int status = 0;
		while(waitpid(child, &status, WNOHANG) == 0)
		{
			auto elapsed = std::chrono::steady_clock::now() - started;
			if(!quitSent && !readyFile.empty() && std::filesystem::exists(readyFile) && catchesQuitSignal(child) &&
				ready())
			{
				// Let a few frames run first.
				std::this_thread::sleep_for(std::chrono::milliseconds(300));
				end(child);
				quitSent = true;
			}
			if(elapsed > std::chrono::milliseconds(PATIENCE_MS))
			{
				const std::string threads = threadsOf(child);
				kill(child, SIGKILL);
				waitpid(child, &status, 0);
				ADD_FAILURE() << "the program did not end" << (quitSent ? " after it was asked to" : "") << ":\n"
							  << threads;
				break;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		result.exited = WIFEXITED(status);
		result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		result.errors = readWholeFile(errorsFile);
		return result;
	}

	// The demo set: start-up builds the fonts from its pictures, and the frames show its background.
	void writePictureFile()
	{
		std::string error;
		ASSERT_TRUE(writeDemoAssets(m_folder.path(), 772, error)) << error;
	}

	TempFolder m_folder{std::filesystem::current_path().string()};
	std::string m_program;
};
}

TEST_F(ProgramRun, WithoutThePictureFileItAsksForAReinstallAndFails)
{
	ChildResult result = run({}, {{"SDL_VIDEODRIVER", "dummy"}, {"XDG_DATA_HOME", m_folder.file("data")}}, "");
	EXPECT_TRUE(result.exited);
	EXPECT_EQ(result.status, 255);
	EXPECT_EQ(result.errors, "Quellmark Client - Fatal Error: Cannot open file '" + m_folder.file("Data2.bin") +
		"'.\n\nPlease re-install the program.\n");

	// A download or copy cut short is as unusable as no file: its cells past the cut would come out
	// blank.
	writePictureFile();
	const std::string whole = readWholeFile(m_folder.file("Data2.bin"));
	writeWholeFile(m_folder.file("Data2.bin"), whole.substr(0, whole.size() / 2));
	result = run({}, {{"SDL_VIDEODRIVER", "dummy"}, {"XDG_DATA_HOME", m_folder.file("data")}}, "");
	EXPECT_TRUE(result.exited);
	EXPECT_EQ(result.status, 255);
	EXPECT_EQ(result.errors, "Quellmark Client - Fatal Error: Cannot open file '" + m_folder.file("Data2.bin") +
		"'.\n\nPlease re-install the program.\n");
}

TEST_F(ProgramRun, APictureFileWithoutTheFontPicturesAsksForAReinstallAndFails)
{
	// Signature, then a picture count of 0: the header reads, the first font picture does not.
	writeWholeFile(m_folder.file("Data2.bin"), std::string("\x78\x56\x34\x12\x00\x00", 6));
	ChildResult result = run({}, {{"SDL_VIDEODRIVER", "dummy"}, {"XDG_DATA_HOME", m_folder.file("data")}}, "");
	EXPECT_TRUE(result.exited);
	EXPECT_EQ(result.status, 255);
	EXPECT_EQ(result.errors, "Quellmark Client - Fatal Error: Cannot read file '" + m_folder.file("Data2.bin") +
		"'.\n\nPlease re-install the program.\n");
	// It ends as every end does: the settings are written.
	expectSettingsWrittenWhole(m_folder.file("data/Quellmark"));
}

TEST_F(ProgramRun, StartsRunsAndEndsCleanlyOnAQuitRequest)
{
	writePictureFile();
	struct Case
	{
		std::vector<std::string> arguments;
		std::vector<std::pair<std::string, std::string>> variables;
		std::string preferenceFolder;
		std::string errors;
	};
	// The copy has no Direct3D layer beside it, so the automatic choice leaves both Direct3D back
	// ends out without a word; and the dummy video driver has no OpenGL and no Vulkan: on its way
	// down the list the selector passes both OpenGL and the Vulkan back ends, which say so in
	// non-fatal boxes. Only a Direct3D back end asked for by name says it cannot start.
	const std::string noNativeWindow = "Quellmark Client - Error: OpenGL Legacy: Failed to create OpenGL window.\n"
		"Quellmark Client - Error: OpenGL Core: Failed to create OpenGL window.\n"
		"Quellmark Client - Error: Vulkan: Failed to create Vulkan window.\n";
	const Case cases[] = {
		{{}, {{"XDG_DATA_HOME", m_folder.file("data")}}, m_folder.file("data/Quellmark"), noNativeWindow},
		{{"-force-d3d9"}, {{"XDG_DATA_HOME", m_folder.file("forced")}}, m_folder.file("forced/Quellmark"),
			"Quellmark Client - Error: Direct3D9: Failed to create Direct3D9 interface.\n" + noNativeWindow},
		{{"-force-opengles", "-FORCE-D3D9", "-force-software"}, {{"XDG_DATA_HOME", m_folder.file("data")}},
			m_folder.file("data/Quellmark"), ""},
		// An empty or relative XDG_DATA_HOME counts as unset: the folder goes below the home folder,
		// not below the working folder.
		{{}, {{"XDG_DATA_HOME", ""}, {"HOME", m_folder.file("home")}}, m_folder.file("home/.local/share/Quellmark"),
			noNativeWindow},
		{{"-force-software"}, {{"XDG_DATA_HOME", "relative/data"}, {"HOME", m_folder.file("home")}},
			m_folder.file("home/.local/share/Quellmark"), ""},
	};
	for(const Case& c : cases)
	{
		std::vector<std::pair<std::string, std::string>> variables = c.variables;
		variables.emplace_back("SDL_VIDEODRIVER", "dummy");
		ChildResult result = run(c.arguments, variables, c.preferenceFolder);
		EXPECT_TRUE(result.exited) << c.preferenceFolder;
		EXPECT_EQ(result.status, 0) << c.preferenceFolder;
		EXPECT_EQ(result.errors, c.errors) << c.preferenceFolder;
		EXPECT_TRUE(std::filesystem::is_directory(c.preferenceFolder + "/Automap"));
	}
	EXPECT_FALSE(std::filesystem::exists(m_folder.file("work/Quellmark")));
	EXPECT_FALSE(std::filesystem::exists(m_folder.file("work/relative")));
}

// The folders the program makes for the player at start and the settings it saves at its end are the
// player's alone under the common umask as under a strict one.
TEST_F(ProgramRun, ThePreferenceFoldersAndTheSettingsAreThePlayersAloneUnderAnyUmask)
{
	writePictureFile();
	for(const mode_t mask : {022, 077})
	{
		SCOPED_TRACE(testing::Message() << "umask 0" << std::oct << mask);
		const std::string data = m_folder.file("data" + std::to_string(mask));
		const mode_t saved = umask(mask);
		ChildResult result = run({"-force-software"}, {{"SDL_VIDEODRIVER", "dummy"}, {"XDG_DATA_HOME", data}}, data + "/Quellmark");
		umask(saved);
		EXPECT_EQ(result.status, 0) << result.errors;
		EXPECT_EQ(permissionsOf(data + "/Quellmark"), "0700");
		EXPECT_EQ(permissionsOf(data + "/Quellmark/Automap"), "0700");
		EXPECT_EQ(permissionsOf(data + "/Quellmark/config.cfg"), "0600");
	}
}

TEST_F(ProgramRun, WithoutADisplayItSaysSoAndFails)
{
	writePictureFile();
	// No display and no video driver asked for: SDL would fall back to a driver without windows. The
	// runtime folder is empty, so no display server's socket is found there either. Without
	// QUELLMARK_HEADLESS the box is tried, which cannot open; its text still reaches standard error.
	// The runtime folder's path is short, as a real one's is: a display server's socket there must fit
	// a socket address (108 bytes), which a path below a deep checkout may not, and the display
	// library then says so first.
	const TempFolder runtime("/tmp");
	ChildResult result = run({}, {{"XDG_DATA_HOME", m_folder.file("data")}, {"XDG_RUNTIME_DIR", runtime.path()}},
		"", {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "QUELLMARK_HEADLESS"});
	EXPECT_TRUE(result.exited);
	EXPECT_EQ(result.status, 255);
	EXPECT_EQ(result.errors.rfind("Quellmark Client - Fatal Error: Couldn't initialize SDL: ", 0), 0u) << result.errors;
}

TEST_F(ProgramRun, APreferenceFolderThatCannotBeMadeIsReportedAndTheSettingsGoToTheWorkingFolder)
{
	writePictureFile();
	// A regular file where the data folder should be: not even root can make folders below it.
	writeWholeFile(m_folder.file("data"), "not a folder");
	// Nothing appears in the preference folder to wait for: the quit request goes as soon as the
	// program takes it, and start-up finishes before the loop reads it.
	ChildResult result = run({"-force-software"}, {{"SDL_VIDEODRIVER", "dummy"}, {"XDG_DATA_HOME", m_folder.file("data")}},
		m_program);
	EXPECT_TRUE(result.exited);
	EXPECT_EQ(result.status, 0);
	// Both folders, the settings' and the automap's, lie below the one that cannot be made.
	const std::string line = "Warning: [takeFolders] Couldn't create directory '" + m_folder.file("data/Quellmark") + "'";
	const size_t first = result.errors.find(line);
	ASSERT_NE(first, std::string::npos) << result.errors;
	EXPECT_NE(result.errors.find(line, first + 1), std::string::npos) << result.errors;
	EXPECT_NE(result.errors.find("the files go to the working folder " + m_folder.file("work")), std::string::npos)
		<< result.errors;
	EXPECT_TRUE(std::filesystem::exists(m_folder.file("work/config.cfg")));
}

TEST_F(ProgramRun, AFileInPlaceOfThePreferenceFolderIsReportedAtStartAndTheSettingsGoToTheWorkingFolder)
{
	writePictureFile();
	std::filesystem::create_directories(m_folder.file("data"));
	writeWholeFile(m_folder.file("data/Quellmark"), "not a folder");
	ChildResult result = run({"-force-software"}, {{"SDL_VIDEODRIVER", "dummy"}, {"XDG_DATA_HOME", m_folder.file("data")}},
		m_program);
	EXPECT_TRUE(result.exited);
	EXPECT_EQ(result.status, 0);
	const std::string line = "Warning: [takeFolders] " + m_folder.file("data/Quellmark/") +
		" is not a folder; the files go to the working folder " + m_folder.file("work") + " instead\n";
	EXPECT_EQ(result.errors.rfind(line, 0), 0u) << result.errors;
	EXPECT_EQ(readWholeFile(m_folder.file("data/Quellmark")), "not a folder");
	EXPECT_TRUE(std::filesystem::exists(m_folder.file("work/config.cfg")));
}

// Started without a home (and without a data folder) the client has no preference folder at all:
// whoever started it reads so at once, for both folders, and the settings go to the working folder.
TEST_F(ProgramRun, WithoutAHomeItSaysSoAtStartAndTheSettingsGoToTheWorkingFolder)
{
	writePictureFile();
	ChildResult result = run({"-force-software"}, {{"SDL_VIDEODRIVER", "dummy"}}, m_program, {"HOME", "XDG_DATA_HOME"});
	EXPECT_TRUE(result.exited);
	EXPECT_EQ(result.status, 0);
	const std::string line = "Warning: [takeFolders] neither XDG_DATA_HOME nor HOME environment is set; the files go to "
							 "the working folder " +
		m_folder.file("work") + " instead\n";
	EXPECT_EQ(result.errors.rfind(line + line, 0), 0u) << result.errors;
	EXPECT_TRUE(std::filesystem::exists(m_folder.file("work/config.cfg")));
}

// SIGTERM (a shutdown), SIGINT (Ctrl+C) and SIGHUP (the terminal or the session it was started from
// gone) end the program as a quit does: the settings are written whole, and the program ends by
// itself. In the game none of them asks (ProgramEndTest).
TEST_F(ProgramRun, TheSystemsSignalsEndItAsAQuitThatWritesTheSettings)
{
	writePictureFile();
	for(const int signal : {SIGTERM, SIGINT, SIGHUP})
	{
		SCOPED_TRACE(strsignal(signal));
		const std::string data = m_folder.file("data" + std::to_string(signal));
		ChildResult result = run({"-force-software"}, {{"SDL_VIDEODRIVER", "dummy"}, {"XDG_DATA_HOME", data}},
			data + "/Quellmark", {}, [signal](pid_t child) { kill(child, signal); });
		EXPECT_TRUE(result.exited);
		EXPECT_EQ(result.status, 0) << result.errors;
		expectSettingsWrittenWhole(data + "/Quellmark");
	}
}

// The display gone (its X server ended, the desktop session with it) ends the program at once, the
// settings written first.
TEST_F(ProgramRun, TheDisplayLostEndsItWithTheSettingsWritten)
{
	writePictureFile();
	auto server = std::make_unique<PrivateXServer>();
	if(server->display().empty())
		GTEST_SKIP() << "no X server of the test's own";
	const std::string display = server->display();
	const std::string data = m_folder.file("data");
	ChildResult result = run({"-force-software"},
		{{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", display}, {"XDG_DATA_HOME", data}}, data + "/Quellmark",
		{"WAYLAND_DISPLAY"}, [&server](pid_t) { server.reset(); },
		[&display] { return showsWindow(display, "Quellmark"); });
	EXPECT_TRUE(result.exited) << result.errors;
	EXPECT_NE(result.errors.find("[ProgramEnd] The connection to the display is lost"), std::string::npos)
		<< result.errors;
	expectSettingsWrittenWhole(data + "/Quellmark");
}

namespace
{
// The program and every process it started, as a shutdown reaches them (the end of a service or of a
// session signals every process in it, Ctrl+C the terminal's whole foreground group).
std::vector<pid_t> processesOf(pid_t program)
{
	std::vector<std::pair<pid_t, pid_t>> parents;
	std::error_code error;
	for(const auto& entry : std::filesystem::directory_iterator("/proc", error))
	{
		const std::string id = entry.path().filename().string();
		if(id.find_first_not_of("0123456789") != std::string::npos)
			continue;
		// "<id> (<name>) <state> <parent's id> ...", the name in brackets whatever it holds.
		const std::string stat = readWholeFile((entry.path() / "stat").string());
		const std::size_t nameEnd = stat.rfind(')');
		std::istringstream fields(nameEnd == std::string::npos ? std::string() : stat.substr(nameEnd + 1));
		std::string state;
		pid_t parent = 0;
		if(fields >> state >> parent)
			parents.emplace_back(pid_t(std::stol(id)), parent);
	}
	std::vector<pid_t> processes = {program};
	for(std::size_t next = 0; next < processes.size(); ++next)
		for(const auto& [process, parent] : parents)
			if(parent == processes[next])
				processes.push_back(process);
	return processes;
}

// ThreadSanitizer holds a signal that comes to a copy of a process forked with threads until the
// copy's blocking call returns, which the box's wait for its events does only once the box is
// closed: in the client that it builds, the signals reach the box's copy no sooner than that.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SIGNALS_HELD_IN_COPIES 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define SIGNALS_HELD_IN_COPIES 1
#endif
}

// An error box up as the program starts (here the picture file is missing), on a display: the end of
// the session goes with it. Its SIGTERM, SIGINT or SIGHUP, which reaches every process of the program,
// closes the box, and the program ends as it does once the box is closed; the display lost closes it
// too. The settings, never read, are left as they were.
TEST_F(ProgramRun, AnErrorBoxUpAtStartGoesWithTheEnd)
{
	const std::string data = m_folder.file("data");
	const std::string old = "ConsoleHeight = 300\r\n";
	std::filesystem::create_directories(data + "/Quellmark");
	const struct
	{
		const char* m_what;
		int m_signal;
	} cases[] = {{"the display lost", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.m_what);
#ifdef SIGNALS_HELD_IN_COPIES
		if(c.m_signal != 0)
			GTEST_SKIP() << "ThreadSanitizer holds the signals in the box's copy of the client";
#endif
		auto server = std::make_unique<PrivateXServer>();
		if(server->display().empty())
			GTEST_SKIP() << "no X server of the test's own";
		const std::string display = server->display();
		writeWholeFile(data + "/Quellmark/config.cfg", old);
		const int signal = c.m_signal;
		ChildResult result = run({}, {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", display}, {"XDG_DATA_HOME", data}},
			data + "/Quellmark", {"WAYLAND_DISPLAY", "QUELLMARK_HEADLESS"},
			[&server, signal](pid_t child) {
				if(signal == 0)
					server.reset();
				else
					for(const pid_t process : processesOf(child))
						kill(process, signal);
			},
			[&display] { return showsWindow(display, "Quellmark Client - Fatal Error"); });
		EXPECT_TRUE(result.exited) << result.errors;
		EXPECT_EQ(result.status, 255) << result.errors;
		EXPECT_EQ(readWholeFile(data + "/Quellmark/config.cfg"), old);
	}
}

// A signal the program was started ignoring stays ignored: under nohup, the terminal closing (SIGHUP)
// must not end it. SDL's own frames go on after the signal; SIGTERM then ends it as ever.
TEST_F(ProgramRun, ASignalItWasStartedIgnoringStaysIgnored)
{
	writePictureFile();
	const std::string data = m_folder.file("data");
	const std::string work = m_folder.file("work");
	int newest = 0;
	bool framesAfterHangUp = false;
	ChildResult result = run({"-force-software"},
		{{"SDL_VIDEODRIVER", "dummy"}, {"SDL_VIDEO_DUMMY_SAVE_FRAMES", "1"}, {"XDG_DATA_HOME", data}},
		data + "/Quellmark", {},
		[&](pid_t child) {
			kill(child, SIGHUP);
			const int atHangUp = newest = takeFramesShown(work, newest);
			const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(PATIENCE_MS);
			while(newest < atHangUp + 10 && isRunning(child) && std::chrono::steady_clock::now() < until)
			{
				std::this_thread::sleep_for(std::chrono::milliseconds(10));
				newest = takeFramesShown(work, newest);
			}
			framesAfterHangUp = newest >= atHangUp + 10 && isRunning(child);
			kill(child, SIGTERM);
		},
		[&] {
			newest = takeFramesShown(work, newest);
			return newest > 0;
		},
		"/usr/bin/nohup");
	EXPECT_TRUE(framesAfterHangUp) << "the frames ended with SIGHUP at frame " << newest;
	EXPECT_TRUE(result.exited);
	EXPECT_EQ(result.status, 0) << result.errors;
	expectSettingsWrittenWhole(data + "/Quellmark");
}

// A shutdown on a disk that does not answer (a hung network folder, a dying disk): the program gives
// up on the settings after waiting its time for them, says so, and ends by itself, the old settings
// kept. On a disk that still moves, slow as it is, the settings are written whole, the same bytes as
// on a quick disk.
TEST_F(ProgramRun, OnADiskThatDoesNotAnswerItEndsAndNamesWhatWasNotWritten)
{
	// The slow disk serves the process that makes it and what that starts, for good: a process of
	// its own, which starts the program on a quick disk first.
	if(!isTestAnew())
	{
		const TestAnewEnd end = runTestAnew();
		if(end.m_told == "no slow disk")
			GTEST_SKIP() << "the system cannot slow the file calls";
		EXPECT_EQ(end.m_status, 0) << end.m_printed;
		EXPECT_NE(end.m_printed.find("[  PASSED  ] 1 test."), std::string::npos) << end.m_printed;
		return;
	}
	writePictureFile();
	const std::string old = "ConsoleHeight = 300\r\n";
	auto runOn = [this, &old](const std::string& name) {
		const std::string data = m_folder.file(name);
		std::filesystem::create_directories(data + "/Quellmark");
		writeWholeFile(data + "/Quellmark/config.cfg", old);
		return run({"-force-software"}, {{"SDL_VIDEODRIVER", "dummy"}, {"XDG_DATA_HOME", data}}, data + "/Quellmark");
	};
	const std::string notWritten = "Error: [PlayerFileWrites] The disk has not finished a write in 10 s; the program "
								   "ends without writing " +
		m_folder.file("stuck/Quellmark/config.cfg") + "\n";
	ChildResult quick = runOn("quick");
	EXPECT_EQ(quick.status, 0) << quick.errors;
	const std::string written = readWholeFile(m_folder.file("quick/Quellmark/config.cfg"));
	EXPECT_NE(written.find("\r\nConsoleHeight = 300\r\n"), std::string::npos) << written;
	{
		// A sync, a naming, a rename and the folder's sync for the settings: 4 s, well within the
		// time a write may take.
		SlowFileCalls slow(std::chrono::seconds(1));
		if(!slow.isReady())
		{
			tellParent("no slow disk");
			return;
		}
		ChildResult slowly = runOn("slow");
		EXPECT_TRUE(slowly.exited);
		EXPECT_EQ(slowly.status, 0) << slowly.errors;
		EXPECT_EQ(slowly.errors.find("[PlayerFileWrites]"), std::string::npos) << slowly.errors;
		EXPECT_EQ(readWholeFile(m_folder.file("slow/Quellmark/config.cfg")), written);
		expectSettingsWrittenWhole(m_folder.file("slow/Quellmark"));
	}
	SlowFileCalls stuck(std::chrono::hours(1));
	ChildResult given = runOn("stuck");
	EXPECT_TRUE(given.exited);
	EXPECT_EQ(given.status, 0) << given.errors;
	EXPECT_NE(given.errors.find(notWritten), std::string::npos) << given.errors;
	EXPECT_EQ(readWholeFile(m_folder.file("stuck/Quellmark/config.cfg")), old);
}

// The display lost while the end waits for a disk that does not answer (the session ends, its X
// server with it): the end that comes of it, as SDL quits, ends the program at once. It neither writes
// the settings again nor waits anew for the disk given up on, and what was not written is said once.
TEST_F(ProgramRun, TheDisplayLostAfterTheEndGaveUpOnTheDiskEndsItWithoutWaitingAgain)
{
	// The slow disk serves the process that makes it and what that starts, for good.
	if(!isTestAnew())
	{
		const TestAnewEnd end = runTestAnew();
		if(end.m_told == "no slow disk")
			GTEST_SKIP() << "the system cannot slow the file calls";
		if(end.m_told == "no X server")
			GTEST_SKIP() << "no X server of the test's own";
		EXPECT_EQ(end.m_status, 0) << end.m_printed;
		EXPECT_NE(end.m_printed.find("[  PASSED  ] 1 test."), std::string::npos) << end.m_printed;
		return;
	}
	writePictureFile();
	// Made before the disk is slowed, which would slow the server too.
	auto server = std::make_unique<PrivateXServer>();
	if(server->display().empty())
	{
		tellParent("no X server");
		return;
	}
	const std::string display = server->display();
	SlowFileCalls stuck(std::chrono::hours(1));
	if(!stuck.isReady())
	{
		tellParent("no slow disk");
		return;
	}
	const std::string data = m_folder.file("data");
	const std::string old = "ConsoleHeight = 300\r\n";
	std::filesystem::create_directories(data + "/Quellmark");
	writeWholeFile(data + "/Quellmark/config.cfg", old);
	bool windowGone = false;
	ChildResult result = run({"-force-software"},
		{{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", display}, {"XDG_DATA_HOME", data}}, data + "/Quellmark",
		{"WAYLAND_DISPLAY"},
		[&](pid_t child) {
			kill(child, SIGTERM);
			// The window goes first; the end then waits for the disk.
			const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(PATIENCE_MS);
			while(!(windowGone = !showsWindow(display, "Quellmark")) && std::chrono::steady_clock::now() < until)
				std::this_thread::sleep_for(std::chrono::milliseconds(10));
			server.reset();
		},
		[&display] { return showsWindow(display, "Quellmark"); });
	EXPECT_TRUE(windowGone);
	EXPECT_TRUE(result.exited) << result.errors;
	EXPECT_NE(result.errors.find("[ProgramEnd] The connection to the display is lost"), std::string::npos)
		<< result.errors;
	const std::string givenUp = "[PlayerFileWrites] The disk has not finished a write in 10 s";
	const std::size_t first = result.errors.find(givenUp);
	EXPECT_NE(first, std::string::npos) << result.errors;
	EXPECT_EQ(result.errors.find(givenUp, first + 1), std::string::npos) << "said twice:\n" << result.errors;
	EXPECT_EQ(result.errors.find("did not finish"), std::string::npos) << result.errors;
	EXPECT_EQ(readWholeFile(data + "/Quellmark/config.cfg"), old);
}
