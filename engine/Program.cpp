#include "engine/Program.h"

#include "engine/Cursors.h"
#include "engine/DisplayPacing.h"
#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/FrameLimiter.h"
#include "engine/Globals.h"
#include "engine/KeyRepeat.h"
#include "engine/PictureFile.h"
#include "engine/ProgramEnd.h"
#include "engine/SdlHints.h"
#include "engine/Timers.h"
#include "foundation/CpuDispatch.h"
#include "foundation/DebugLog.h"
#include "foundation/DeploymentSettings.h"
#include "foundation/MessageBox.h"
#include "foundation/PlayerFileWrites.h"
#include "net/Connection.h"
#include "net/HttpManager.h"
#include "net/RsaKey.h"
#include "world/GameDataLoading.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <curl/curl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

std::uint32_t g_frameDelta = 0;
std::uint16_t g_framesPerSecond = 0;

namespace
{
const std::uint32_t FIVE_SECOND_TICK_MS = 5000;
const std::uint32_t SECOND_TICK_MS = 1000;
const std::uint32_t KEY_REPEAT_DELAY_MS = 200;
const std::uint32_t KEY_REPEAT_INTERVAL_MS = 50;
const std::uint32_t HIDDEN_WINDOW_SLEEP_MS = 100;

std::uint16_t g_frameCounter = 0;
TickStamp g_lastSecondUpdate = 0;

// Copies a path SDL allocated and frees SDL's copy; empty when SDL has none.
std::string takeSdlPath(char* path)
{
	if(!path)
		return std::string();
	std::string copy(path);
	SDL_free(path);
	return copy;
}

// A preference folder SDL cannot make leaves the path empty, and SDL takes a file of that name
// for the folder: either way its files then go to the working folder, which whoever starts the
// program must hear of at once, not when the settings fail to save at exit.
std::string takePreferencePath(const char* organisation, const char* application)
{
	std::string path = takeSdlPath(SDL_GetPrefPath(organisation, application));
	struct stat status;
	std::string problem;
	if(path.empty())
		problem = SDL_GetError();
	else if(stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
		problem = path + " is not a folder";
	if(!problem.empty())
	{
		char* workingFolder = getcwd(nullptr, 0);
		DebugLog::addLogLineAndPrint(DEBUG_LOG_WARNING, "[takeFolders] " + problem +
			"; the files go to the working folder " + (workingFolder ? workingFolder : "") + " instead");
		std::free(workingFolder);
		path.clear();
	}
	return path;
}

void takeFolders()
{
	g_programFolder = takeSdlPath(SDL_GetBasePath());
	// An empty or relative XDG_DATA_HOME would make SDL put the folders below the working folder; by
	// the convention such a value is ignored, as if it were not set.
	const char* dataHome = std::getenv("XDG_DATA_HOME");
	if(dataHome && *dataHome != '/')
		unsetenv("XDG_DATA_HOME");
	g_preferencePath = takePreferencePath(nullptr, "Quellmark");
	g_withoutPreferenceFolder = g_preferencePath.empty();
	g_automapFolder = takePreferencePath("Quellmark", "Automap");
}

// Before the configuration is read: its absence leaves the deployment's defaults in force.
void applyDeploymentSettings()
{
	loadDeploymentSettings(g_preferencePath + "deployment.cfg");
	const DeploymentSettings& settings = getDeploymentSettings();
	if(settings.m_rsaModulusChosen)
		g_rsaKey.setModulus(settings.m_rsaModulus);
	g_engine.setLoginHost(settings.m_loginHost);
	g_engine.setLoginPort(std::to_string(settings.m_loginPort));
	g_clientVersion = settings.m_clientVersion;
}

bool startUp(int argc, char** argv)
{
	catchEndingSignals();
	g_frameLimiter.init();
	setSdlHints();
	if(SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) < 0)
	{
		std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "Couldn't initialize SDL: %s", SDL_GetError());
		showErrorMessageBox(true, g_formatBuffer);
		return false;
	}
	catchLostDisplay();
	if(curl_global_init(CURL_GLOBAL_ALL) != CURLE_OK)
	{
		showErrorMessageBox(true, "Couldn't initialize CURL");
		SDL_Quit();
		return false;
	}
	takeFolders();
	applyDeploymentSettings();
	createCursors();

	std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "%s%s", g_programFolder.c_str(), "Data2.bin");
	g_pictureFile = g_formatBuffer;
	if(!openPictureFile())
	{
		std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "Cannot open file '%s'.\n\nPlease re-install the program.",
			g_pictureFile.c_str());
		showErrorMessageBox(true, g_formatBuffer);
		return false;
	}
	if(!SDL_AddTimer(FIVE_SECOND_TICK_MS, pushFiveSecondTick, nullptr) ||
		!SDL_AddTimer(SECOND_TICK_MS, pushSecondTick, nullptr))
	{
		std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "Couldn't initialize SDL Timer: %s", SDL_GetError());
		showErrorMessageBox(false, g_formatBuffer);
		return false;
	}
	initCpuDispatch();
	g_engine.leaveOutAbsentBackEnds();
	g_engine.createWindow();
	g_engine.parseCommandLine(argc, argv);
	g_keyRepeat.setTiming(KEY_REPEAT_DELAY_MS, KEY_REPEAT_INTERVAL_MS);
	return true;
}

// The refresh rate of the display showing the window; 0 when SDL does not know it.
std::int32_t displayRefreshRate()
{
	SDL_DisplayMode mode;
	const int display = SDL_GetWindowDisplayIndex(g_engine.getWindow());
	if(display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0)
		return 0;
	return mode.refresh_rate;
}

}

void shutDown()
{
	// Stopped, not waited for: the window goes at once, whatever the reading thread is doing.
	GameDataLoading::stop();
	g_engine.closeConnection();
	g_httpManager.shutdown();
	g_engine.shutdown();
	// The window is gone: what is left to finish holds no frame.
	finishHandedOverWork();
	curl_global_cleanup();
	SDL_Quit();
}

void runFrame()
{
	if(g_engine.isFrameLimiterOn())
		g_frameLimiter.waitFrame();
	else if(g_displayPacing.isOn())
		g_displayPacing.waitFrame();
	const TickStamp now = SDL_GetTicks64();
	g_frameDelta = std::uint32_t(now - g_tickStamp);
	g_tickStamp = now;
	tickKeyRepeat();
	drainEvents();
	quitOnEndingSignal();
	if(g_tickStamp - g_lastSecondUpdate >= 1000)
	{
		SDL_SetWindowTitle(g_engine.getWindow(), "Quellmark");
		g_lastSecondUpdate = g_tickStamp;
		g_framesPerSecond = g_frameCounter;
		g_frameCounter = 0;
		g_displayPacing.countFrames(g_framesPerSecond);
	}
	g_engine.update();
	PlayerFileWrites::tellWritten();
	GameDataLoading::tellLoaded();
	g_httpManager.pumpRequests();
	if(g_connection)
		g_connection->poll();
	if(isWindowVisible())
		g_engine.renderFrame();
	else
		SDL_Delay(HIDDEN_WINDOW_SLEEP_MS);
	// Dialogs closed during the frame go now: a server may open and close thousands in a frame.
	g_engine.deleteClosedWindows();
	++g_frameCounter;
}

void runMainLoop()
{
	while(g_running)
	{
		// A failed creation has already chosen the next back end, or cleared g_running.
		if(!g_engine.createSurface())
			continue;
		// The software back end only copies its frame into the window: it never waits.
		g_displayPacing.start(g_engine.getVerticalSync(), g_engine.getRendererId() != RENDERER_SOFTWARE,
			displayRefreshRate());
		g_surfaceLoopActive = true;
		while(g_surfaceLoopActive)
			runFrame();
	}
}

int runProgram(int argc, char** argv)
{
	if(!startUp(argc, argv))
		return -1;
	runMainLoop();
	shutDown();
	return 0;
}
