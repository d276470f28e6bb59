/*
 * Lends a sheet's pixels to a callback for the length of one call, and ends the program when the
 * slot table cannot be allocated.
 */
#include "render/PictureTable.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/ProgramEnd.h"
#include "foundation/MessageBox.h"

#include <SDL.h>
#include <cstdio>

void failPictureTableMemory()
{
	// Sets the error text that SDL_GetError reads below, so it must come first.
	SDL_OutOfMemory();
	std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "Surface::Init() Failed: %s", SDL_GetError());
	showErrorMessageBox(true, g_formatBuffer);
	endProgramNow(-1);
}

bool makeFromPicture(std::uint16_t sheet, bool bgra,
	const std::function<bool(std::int32_t width, std::int32_t height, const std::uint8_t* pixels)>& make)
{
	std::uint32_t width = 0;
	std::uint32_t height = 0;
	std::uint8_t* pixels = Engine::loadPicture(sheet, bgra, width, height);
	if(!pixels)
		return false;
	bool made = make(std::int32_t(width), std::int32_t(height), pixels);
	SDL_free(pixels);
	return made;
}
