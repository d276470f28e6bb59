#include "foundation/ConfigFile.h"

#include <cstdint>
#include <cstdlib>

namespace
{
const std::uint8_t* g_data;
size_t g_size;

// Serves the fuzzer's bytes as the file, whatever path is asked for.
SDL_RWops* openInput(const char*, FileRead&)
{
	return g_size ? SDL_RWFromConstMem(g_data, int(g_size)) : nullptr;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
	g_data = data;
	g_size = size;
	ConfigFile::setStreamOpener(openInput);
	ConfigFile config;
	config.load("config.cfg");
	// The first value of a key is the first of its values.
	for(const char* key : {"Renderer", "Hotkey", "k"})
	{
		std::vector<std::string> values = config.getValues(key);
		if(config.getValue(key) != (values.empty() ? std::string() : values.front()))
			std::abort();
	}
	return 0;
}
