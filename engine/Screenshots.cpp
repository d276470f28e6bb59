#include "engine/Screenshots.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/DebugLog.h"
#include "foundation/FileWriting.h"
#include "foundation/ShownPath.h"
#include "foundation/PlayerFileWrites.h"
#include "foundation/UserEvents.h"
#include "ui/dialogs/FileNotice.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string_view>
#include <sys/stat.h>

// Taking a screenshot has three steps: the name is made at once; when the loop dispatches the
// screenshot event the name waits for the next frame; that frame is kept as it is presented (a
// back end may not be able to read its screen later), and its pixels are handed over to be made
// into a bitmap and written off the main loop, as the folder is made. A screenshot that cannot be
// written (no folder, no file, no pixels, too many pictures waiting) is told to the player and the
// program goes on.

namespace
{
const char SCREENSHOT_FOLDER_NAME[] = "Screenshots/";
const char* const MONTH_NAMES[12] = {
	"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Pictures of one second share a name: the second is numbered "-2", the third "-3" and so on.
const std::int32_t MOST_PICTURES_OF_A_NAME = 1000;

// Room for every header SDL may write before a bitmap's rows: the file header, the largest info
// header and a palette of 256 colours.
const size_t BITMAP_HEADERS_MOST = 14 + 124 + 256 * 4;

// The surface as the bytes of a bitmap file; empty when it could not be encoded, SDL's error then
// says why. Its rows are at most four bytes a pixel, padded to four bytes.
std::string encodeBitmap(SDL_Surface* surface)
{
	std::string bytes(BITMAP_HEADERS_MOST + size_t(surface->h) * size_t(surface->w) * 4, '\0');
	SDL_RWops* memory = SDL_RWFromMem(bytes.data(), int(std::min<size_t>(bytes.size(), INT_MAX)));
	if(!memory)
		return std::string();
	const bool encoded = SDL_SaveBMP_RW(surface, memory, 0) == 0;
	const Sint64 size = SDL_RWtell(memory);
	SDL_RWclose(memory);
	bytes.resize(encoded && size > 0 ? size_t(size) : 0);
	return bytes;
}

// Writes the picture at the first of the name and its numbered forms at which nothing is there: a
// screenshot never replaces a file, be it an earlier picture, a link or a named pipe. Empty when it
// was written, else why not.
std::string writePictureFile(const std::string& fileName, std::string_view bytes)
{
	const size_t extension = fileName.size() - std::min(fileName.size(), sizeof(".bmp") - 1);
	for(std::int32_t number = 1; number <= MOST_PICTURES_OF_A_NAME; ++number)
	{
		const std::string path = number == 1 ? fileName :
			fileName.substr(0, extension) + "-" + std::to_string(number) + fileName.substr(extension);
		const FileWrite result = createNewFile(path, bytes);
		if(result == FileWrite::WRITTEN)
			return std::string();
		if(result != FileWrite::EXISTS)
			return describeUnwrittenFile(path, result);
	}
	return std::to_string(MOST_PICTURES_OF_A_NAME) + " pictures of that name exist already";
}

// The pixels as the bytes of a bitmap file without an alpha mask, so the file has no alpha channel
// either. The bitmap is made whole in memory and written as one file, so that a client stopped
// meanwhile leaves no picture cut short. Empty when it could not be made; SDL's error then says why.
std::string encodeScreen(std::uint8_t* pixels, std::int32_t width, std::int32_t height, bool bgra)
{
	if(width <= 0 || height <= 0 || width > INT32_MAX / 4)
	{
		SDL_SetError("the screen is %dx%d pixels", width, height);
		return std::string();
	}
	std::uint32_t red = bgra ? 0x00FF0000 : 0x000000FF;
	std::uint32_t blue = bgra ? 0x000000FF : 0x00FF0000;
	SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(pixels, width, height, 32, width * 4, red, 0x0000FF00, blue, 0);
	if(!surface)
		return std::string();
	const std::string bytes = encodeBitmap(surface);
	SDL_FreeSurface(surface);
	return bytes;
}

// The player asked for a picture and has none: told where the player looks by then.
void tellUnwritten(const std::string& fileName, const std::string& reason)
{
	const std::string told = "The screenshot " + fileName + " could not be written: " + reason;
	DebugLog::addLogLineAndPrint(DEBUG_LOG_ERROR, "[Engine::presentFrame] " + told);
	tellOfFile("Screenshot", shownText(told) + ".");
}
}

std::string screenshotFolder(const std::string& programFolder)
{
	size_t end = programFolder.find_last_not_of('/');
	if(end == std::string::npos)
		return programFolder;
	size_t start = programFolder.find_last_of('/', end);
	start = start == std::string::npos ? 0 : start + 1;
	if(programFolder.compare(start, end + 1 - start, "Data") == 0)
		return programFolder.substr(0, start) + SCREENSHOT_FOLDER_NAME;
	return programFolder.substr(0, end + 1) + "/";
}

std::string screenshotFileName(const std::string& folder, const std::tm& time)
{
	const char* month = time.tm_mon >= 0 && time.tm_mon < 12 ? MONTH_NAMES[time.tm_mon] : "";
	return folder + std::to_string(time.tm_mday) + "_" + month + "_" + std::to_string(time.tm_year + 1900) + "__" +
		std::to_string(time.tm_hour) + "_" + std::to_string(time.tm_min) + "_" + std::to_string(time.tm_sec) + ".bmp";
}

void Engine::takeScreenshot()
{
	std::time_t now = std::time(nullptr);
	std::tm local;
	if(!localtime_r(&now, &local))
		return;
	const std::string folder = screenshotFolder(g_programFolder);
	// Usually there already; when it cannot be made, writing the file fails and says so. Made before
	// the picture is written, as the writes go in order.
	PlayerFileWrites::handOver({folder, [folder] {
		mkdir(folder.c_str(), PLAYER_FOLDER_MODE);
		return PlayerFileWrites::Tell();
	}});
	pushScreenshotEvent(screenshotFileName(folder, local).c_str(), SCREENSHOT_KIND_BITMAP);
}

void Engine::saveScreenshot(char* fileName, std::uint32_t kind)
{
	if(fileName && kind == SCREENSHOT_KIND_BITMAP)
		m_pendingScreenshots.push_back(fileName);
	SDL_free(fileName);
}

void Engine::presentFrame()
{
	if(m_pendingScreenshots.empty())
	{
		m_surface->endFrame();
		return;
	}
	m_surface->keepPresentedFrames(true);
	m_surface->endFrame();
	m_surface->keepPresentedFrames(false);
	std::int32_t width = 0;
	std::int32_t height = 0;
	bool bgra = false;
	// The pixels are the frame's to copy; the bitmap is made off the main loop, as a large screen
	// takes a while to encode.
	const std::shared_ptr<std::uint8_t> screen(m_surface->readScreenPixels(width, height, bgra), SDL_free);
	for(const std::string& fileName : m_pendingScreenshots)
	{
		if(!screen)
		{
			tellUnwritten(fileName, "the screen could not be read");
			continue;
		}
		const bool handedOver = PlayerFileWrites::handOver({fileName,
			[fileName, screen, width, height, bgra] {
				const std::string bytes = encodeScreen(screen.get(), width, height, bgra);
				const std::string failure = bytes.empty() ? SDL_GetError() : writePictureFile(fileName, bytes);
				return failure.empty() ? PlayerFileWrites::Tell() : [fileName, failure] { tellUnwritten(fileName, failure); };
			},
			[fileName](const std::string& reason) { tellUnwritten(fileName, reason); },
			std::size_t(width) * std::size_t(height) * 4, true});
		if(!handedOver)
			tellUnwritten(fileName, "the pictures taken before it are still being written");
	}
	m_pendingScreenshots.clear();
}
