#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/ConfigFile.h"
#include "foundation/PlayerFileWrites.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// The settings loader over arbitrary bytes. Whatever the file held, what the engine writes back is
// settled: loading that and writing again gives the same bytes.

namespace
{
std::string g_input;

// Reads serve the current input.
SDL_RWops* openInput(const char*, FileRead&)
{
	return g_input.empty() ? nullptr : SDL_RWFromConstMem(g_input.data(), int(g_input.size()));
}

std::string loadAndSave(const std::string& input)
{
	g_input = input;
	Engine engine;
	engine.loadConfig();
	engine.saveConfig();
	PlayerFileWrites::writeAll();
	const std::string path = g_preferencePath + "config.cfg";
	std::string output;
	if(readRegularFile(path, CONFIG_FILE_MAX_BYTES, output) != FileRead::READ)
		std::abort();
	std::remove(path.c_str());
	return output;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
	// The engine writes into a folder of this run's own, from which the saved file is read back.
	static const TempFolder folder;
	ConfigFile::setStreamOpener(openInput);
	g_preferencePath = folder.path();
	std::string once = loadAndSave(std::string(reinterpret_cast<const char*>(data), size));
	if(loadAndSave(once) != once)
		std::abort();
	return 0;
}
