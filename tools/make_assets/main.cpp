// make_assets <folder> [client version]: writes the demo asset set that lets the client start
// without game data, its sprite and thing-type files in the layout of the client version.

#include "DemoAssets.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// The client's default version, which the demo is started with unless told otherwise.
const std::uint32_t DEFAULT_VERSION = 772;
}

int main(int argc, char** argv)
{
	std::uint32_t version = DEFAULT_VERSION;
	if(argc == 3)
	{
		char* end = nullptr;
		unsigned long number = std::strtoul(argv[2], &end, 10);
		if(*end != '\0' || number < 700 || number > 1250)
			argc = 0;
		version = std::uint32_t(number);
	}
	if(argc != 2 && argc != 3)
	{
		std::fprintf(stderr, "Usage: make_assets <folder> [client version, 700 to 1250; default %u]\n"
			"Writes the demo asset set (Data.bin, Data2.bin, Data3.bin, and the asset catalog with its\n"
			"appearances file and sprite sheets) into the folder.\n", DEFAULT_VERSION);
		return 2;
	}
	std::string folder = argv[1];
	if(!folder.empty() && folder.back() != '/')
		folder += '/';
	std::string error;
	if(!writeDemoAssets(folder, version, error))
	{
		std::fprintf(stderr, "make_assets: %s.\n", error.c_str());
		return 1;
	}
	return 0;
}
