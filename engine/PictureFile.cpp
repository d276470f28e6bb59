#include "engine/PictureFile.h"

#include "engine/Globals.h"

#include <SDL.h>

bool openPictureFile()
{
	SDL_RWops* file = SDL_RWFromFile(g_pictureFile.c_str(), "rb");
	if(!file)
		return false;
	std::uint32_t signature = SDL_ReadLE32(file);
	std::uint16_t count = SDL_ReadLE16(file);
	bool complete = SDL_RWtell(file) == 6;
	SDL_RWclose(file);
	if(!complete)
		return false;
	g_pictureSignature = signature;
	g_pictureCount = count;
	return true;
}
