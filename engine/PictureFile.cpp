/*
 * Checks a picture file as a whole and decodes single pictures from it into 32-bit pixels. A
 * 4-byte signature and a 2-byte count come first, then one record per picture: columns, rows,
 * three bytes unused here and a 4-byte offset per cell, leading to a 2-byte length and the cell's
 * runs. openPictureFile sets the global signature and count only once cellsInsideFile has passed;
 * loadPictureFromFile opens the file anew for each picture and lets decodePicture find and build
 * it.
 */
#include "engine/PictureFile.h"

#include "engine/Globals.h"
#include "foundation/RegularFile.h"

#include <vector>

namespace
{
const std::uint32_t CELL_SIZE = 32;
const std::uint32_t CELL_PIXELS = CELL_SIZE * CELL_SIZE;

// Decodes the runs of one cell into the picture whose top-left pixel of the cell is at `origin`.
void decodeCell(const std::uint8_t* runs, size_t length, std::uint8_t* origin, size_t rowBytes, bool bgra)
{
	size_t consumed = 0;
	std::uint32_t pixel = 0;
	// Each run is a skip count, a colour count and the colours: counts 3 and 2 skip three pixels,
	// copy 8 bytes and leave pixel at 5.
	while(consumed + 4 <= length && pixel < CELL_PIXELS)
	{
		const std::uint8_t* header = runs + consumed;
		std::uint32_t transparent = header[0] | (header[1] << 8);
		std::uint32_t colored = header[2] | (header[3] << 8);
		consumed += 4;
		// consumed is at most length here, so the subtraction cannot wrap; a run claiming more
		// than is left ends the cell.
		if(size_t(colored) * 4 > length - consumed)
			return;
		pixel += transparent;
		// The skip may already have carried pixel past the cell, so the bound is tested again
		// before each write.
		for(std::uint32_t i = 0; i < colored && pixel < CELL_PIXELS; ++i, ++pixel)
		{
			const std::uint8_t* source = runs + consumed + size_t(i) * 4;
			// Rows are a whole picture apart: pixel 70 lands two rowBytes down and 24 bytes in.
			std::uint8_t* target = origin + (pixel / CELL_SIZE) * rowBytes + (pixel % CELL_SIZE) * 4;
			target[0] = bgra ? source[2] : source[0];
			target[1] = source[1];
			target[2] = bgra ? source[0] : source[2];
			target[3] = source[3];
		}
		consumed += size_t(colored) * 4;
	}
}

// Whether every picture record and the data of every cell lie inside the file. Pictures are
// decoded long after start-up, and a cell past the end would only come out transparent: a file cut
// short would bring up an interface without text or buttons instead of a word.
bool cellsInsideFile(SDL_RWops* file, std::uint16_t count)
{
	const Sint64 size = SDL_RWsize(file);
	Sint64 recordStart = 6;
	std::vector<std::uint8_t> offsets;
	for(std::uint32_t picture = 0; picture < count; ++picture)
	{
		std::uint8_t record[5];
		// Checking the cells moves the file position, so each record is sought afresh.
		if(SDL_RWseek(file, recordStart, RW_SEEK_SET) != recordStart || SDL_RWread(file, record, 1, sizeof(record)) != sizeof(record))
			return false;
		offsets.resize(size_t(4) * record[0] * record[1]);
		if(!offsets.empty() && SDL_RWread(file, offsets.data(), offsets.size(), 1) != 1)
			return false;
		recordStart += Sint64(sizeof(record) + offsets.size());
		for(size_t entry = 0; entry < offsets.size(); entry += 4)
		{
			// Widened before shifting, so a top byte of 128 or more cannot turn the offset
			// negative.
			const Sint64 offset = Sint64(offsets[entry]) | (Sint64(offsets[entry + 1]) << 8) |
				(Sint64(offsets[entry + 2]) << 16) | (Sint64(offsets[entry + 3]) << 24);
			std::uint8_t length[2];
			if(offset + 2 > size || SDL_RWseek(file, offset, RW_SEEK_SET) != offset || SDL_RWread(file, length, 1, 2) != 2)
				return false;
			if(offset + 2 + (length[0] | (length[1] << 8)) > size)
				return false;
		}
	}
	return true;
}
}

bool openPictureFile()
{
	SDL_RWops* file = openRegularFile(g_pictureFile.c_str());
	if(!file)
		return false;
	std::uint32_t signature = SDL_ReadLE32(file);
	std::uint16_t count = SDL_ReadLE16(file);
	// SDL's readers give 0 on a short file, so the position is what proves that all six header
	// bytes were there.
	bool complete = SDL_RWtell(file) == 6 && cellsInsideFile(file, count);
	SDL_RWclose(file);
	if(!complete)
		return false;
	g_pictureSignature = signature;
	g_pictureCount = count;
	return true;
}

std::uint8_t* decodePicture(SDL_RWops* file, std::uint16_t index, bool bgra, std::uint32_t& width,
	std::uint32_t& height)
{
	if(SDL_RWseek(file, 6, RW_SEEK_SET) != 6)
		return nullptr;
	std::uint8_t record[5];
	// Records differ in length with their cell count, so the wanted one is reached by walking from
	// the first.
	for(std::uint32_t picture = 0; ; ++picture)
	{
		if(SDL_RWread(file, record, 1, sizeof(record)) != sizeof(record))
			return nullptr;
		Sint64 offsetBytes = Sint64(4) * record[0] * record[1];
		if(picture == index)
			break;
		if(SDL_RWseek(file, offsetBytes, RW_SEEK_CUR) < 0)
			return nullptr;
	}
	std::uint32_t columns = record[0];
	std::uint32_t rows = record[1];
	std::vector<std::uint8_t> offsets(size_t(4) * columns * rows);
	if(!offsets.empty() && SDL_RWread(file, offsets.data(), offsets.size(), 1) != 1)
		return nullptr;

	width = columns * CELL_SIZE;
	height = rows * CELL_SIZE;
	size_t rowBytes = size_t(width) * 4;
	// Zeroed memory makes skipped pixels transparent; the caller owns the buffer and releases it
	// with SDL_free.
	std::uint8_t* pixels = static_cast<std::uint8_t*>(SDL_calloc(size_t(height) * rowBytes, 1));
	if(!pixels)
		return nullptr;
	std::vector<std::uint8_t> runs;
	for(std::uint32_t cell = 0; cell < columns * rows; ++cell)
	{
		const std::uint8_t* entry = &offsets[size_t(cell) * 4];
		Sint64 offset = Sint64(entry[0]) | (Sint64(entry[1]) << 8) | (Sint64(entry[2]) << 16) |
			(Sint64(entry[3]) << 24);
		std::uint8_t lengthBytes[2];
		// An unreadable cell stays transparent while the others are still decoded.
		if(SDL_RWseek(file, offset, RW_SEEK_SET) != offset || SDL_RWread(file, lengthBytes, 1, 2) != 2)
			continue;
		runs.resize(lengthBytes[0] | (lengthBytes[1] << 8));
		size_t length = runs.empty() ? 0 : SDL_RWread(file, runs.data(), 1, runs.size());
		// With 3 columns, cell 4 starts 32 rows down and 128 bytes in.
		std::uint8_t* origin = pixels + size_t(cell / columns) * CELL_SIZE * rowBytes +
			size_t(cell % columns) * CELL_SIZE * 4;
		decodeCell(runs.data(), length, origin, rowBytes, bgra);
	}
	return pixels;
}

std::uint8_t* loadPictureFromFile(const std::string& path, std::uint16_t pictureCount,
	std::uint16_t index, bool bgra, std::uint32_t& width, std::uint32_t& height)
{
	// Walking past the last record would take other data for records.
	if(index >= pictureCount)
		return nullptr;
	SDL_RWops* file = openRegularFile(path.c_str());
	if(!file)
		return nullptr;
	std::uint8_t* pixels = decodePicture(file, index, bgra, width, height);
	SDL_RWclose(file);
	return pixels;
}
