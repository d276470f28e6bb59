#pragma once

#include <SDL.h>
#include <cstdint>
#include <string>

// The interface pictures in "Data2.bin" (g_pictureFile). The header is read once at start-up;
// pictures are decoded on demand, each time from the file.
//
// A decoded picture is width x height pixels of 4 bytes, rows top to bottom without padding,
// allocated with SDL_calloc (pixels no run writes stay 0); the caller frees it with SDL_free.
// The bytes of a pixel are blue, green, red, alpha with the BGRA flag, else red, green, blue, alpha.

// Reads the signature and picture count into g_pictureSignature and g_pictureCount.
// False when the file is missing or too short, or when a picture record or a cell's data lies
// outside the file: such a file is as unusable as a missing one.
bool openPictureFile();

// Decodes picture `index` from an open picture file, walking the records from the start. Null when
// the wanted record or its cell offsets are cut short. Damaged cell data never leads outside the
// picture: a cell ends at its 1024th pixel, at a run that would overrun the cell's length, or at
// the end of the file, and a cell whose offset lies past the end stays transparent.
std::uint8_t* decodePicture(SDL_RWops* file, std::uint16_t index, bool bgra, std::uint32_t& width,
	std::uint32_t& height);

// Opens the file at `path`, decodes picture `index` and closes the file again. Null when the index
// is at or above `pictureCount` (the count read at start-up) or the file cannot be opened.
std::uint8_t* loadPictureFromFile(const std::string& path, std::uint16_t pictureCount,
	std::uint16_t index, bool bgra, std::uint32_t& width, std::uint32_t& height);
