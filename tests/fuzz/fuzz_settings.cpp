#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/ConfigFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// The settings loader over arbitrary bytes. Whatever the file held, what the engine writes back is
// settled: loading that and writing again gives the same bytes.

namespace
{
std::string g_input;
std::string g_output;

size_t captureWrite(SDL_RWops*, const void* bytes, size_t size, size_t count)
{
	g_output.append(static_cast<const char*>(bytes), size * count);
	return count;
}

int closeCapture(SDL_RWops* stream)
{
	SDL_FreeRW(stream);
	return 0;
}

// Reads serve the current input; writes are captured in memory, so no file is ever made (the
// final rename fails and is only logged).
SDL_RWops* openInMemory(const char*, const char* mode, FileRead&)
{
	if(mode[0] == 'r')
		return g_input.empty() ? nullptr : SDL_RWFromConstMem(g_input.data(), int(g_input.size()));
	SDL_RWops* stream = SDL_AllocRW();
	if(stream)
	{
		stream->write = captureWrite;
		stream->close = closeCapture;
	}
	return stream;
}

std::string loadAndSave(const std::string& input)
{
	g_input = input;
	g_output.clear();
	Engine engine;
	engine.loadConfig();
	engine.saveConfig();
	return g_output;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
	ConfigFile::setStreamOpener(openInMemory);
	g_preferencePath = "/nonexistent-quellmark-fuzz/";
	std::string once = loadAndSave(std::string(reinterpret_cast<const char*>(data), size));
	if(loadAndSave(once) != once)
		std::abort();
	return 0;
}
