// make_assets <folder>: writes the demo asset set that lets the client start without game data.

#include "DemoAssets.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
	if(argc != 2)
	{
		std::fprintf(stderr, "Usage: make_assets <folder>\nWrites the demo asset set (Data2.bin) into the folder.\n");
		return 2;
	}
	std::string folder = argv[1];
	if(!folder.empty() && folder.back() != '/')
		folder += '/';
	std::string error;
	if(!writeDemoAssets(folder, error))
	{
		std::fprintf(stderr, "make_assets: %s.\n", error.c_str());
		return 1;
	}
	return 0;
}
