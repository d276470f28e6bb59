// make_assets <folder> [client version] [--sprites N] [--items N] [--sheets N]: writes the demo
// asset set that lets the client start without game data, its sprite and thing-type files in the
// layout of the client version; the counts make a set of the size players have.

#include "DemoAssets.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// The client's default version, which the demo is started with unless told otherwise.
const std::uint32_t DEFAULT_VERSION = 772;

bool readNumber(const char* text, unsigned long lowest, unsigned long highest, std::uint32_t& number)
{
	char* end = nullptr;
	errno = 0;
	unsigned long read = std::strtoul(text, &end, 10);
	if(*text == '\0' || *end != '\0' || *text == '-' || errno != 0 || read < lowest || read > highest)
		return false;
	number = std::uint32_t(read);
	return true;
}

// The arguments after the folder; false when one cannot be read.
bool readArguments(int argc, char** argv, std::uint32_t& version, AssetScale& scale)
{
	int next = 2;
	if(next < argc && std::strncmp(argv[next], "--", 2) != 0 && !readNumber(argv[next++], 700, 1250, version))
		return false;
	for(; next < argc; next += 2)
	{
		std::uint32_t* count = std::strcmp(argv[next], "--sprites") == 0 ? &scale.m_sprites
			: std::strcmp(argv[next], "--items") == 0                  ? &scale.m_items
			: std::strcmp(argv[next], "--sheets") == 0                 ? &scale.m_sheets
																	   : nullptr;
		if(!count || next + 1 >= argc || !readNumber(argv[next + 1], 1, 0xFFFFFFFF, *count))
			return false;
	}
	return true;
}
}

int main(int argc, char** argv)
{
	std::uint32_t version = DEFAULT_VERSION;
	AssetScale scale;
	if(argc < 2 || !readArguments(argc, argv, version, scale))
	{
		std::fprintf(stderr, "Usage: make_assets <folder> [client version, 700 to 1250; default %u]\n"
			"                   [--sprites N] [--items N] [--sheets N]\n"
			"Writes the demo asset set (Data.bin, Data2.bin, Data3.bin, and the asset catalog with its\n"
			"appearances file and sprite sheets) into the folder. --items adds N item types after the\n"
			"demo's; --sprites makes the sprite file hold N sprites and --sheets the catalog N sprite\n"
			"sheets, the ones beyond the demo's shared out among the added items as their phases.\n"
			"A set of the size players have: 1098 --sprites 250277 --items 35000; 772 --sprites 65535\n"
			"--items 35000; 1250 --items 35000 --sheets 3003.\n", DEFAULT_VERSION);
		return 2;
	}
	std::string folder = argv[1];
	if(!folder.empty() && folder.back() != '/')
		folder += '/';
	std::string error;
	if(!writeDemoAssets(folder, version, error, scale))
	{
		std::fprintf(stderr, "make_assets: %s.\n", error.c_str());
		return 1;
	}
	return 0;
}
