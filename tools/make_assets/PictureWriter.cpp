/*
 * Turns pictures into one file string of header, records and cells. The size of the records is
 * worked out first, because they hold cell positions counted from the start of the file and the
 * cells come after them. Each cell is coded on its own, and a map from coded bytes to position
 * lets equal cells share one copy, even between pictures.
 */
#include "PictureWriter.h"

#include "Bytes.h"

#include <map>

namespace
{
const int CELL_SIZE = 32;

int cellsFor(int pixels)
{
	// Rounds up: 32 pixels take one cell, 33 take two.
	return (pixels + CELL_SIZE - 1) / CELL_SIZE;
}

// The length and runs of one cell. Each run skips the transparent pixels before the next coloured
// one and then carries every coloured pixel up to the next transparent one.
std::string encodeCell(const Canvas& picture, int cellX, int cellY)
{
	std::string runs;
	int pixel = 0;
	auto colorAt = [&](int number) { return picture.get(cellX + number % CELL_SIZE, cellY + number / CELL_SIZE); };
	auto transparent = [&](int number)
	{
		Rgba color = colorAt(number);
		// A pixel with alpha 0 but some colour counts as coloured and is written.
		return color.r == 0 && color.g == 0 && color.b == 0 && color.a == 0;
	};
	while(true)
	{
		int skipped = 0;
		while(pixel < CELL_SIZE * CELL_SIZE && transparent(pixel))
			++skipped, ++pixel;
		// Transparent pixels at the end get no run, so an empty cell consists of its length, 0,
		// alone.
		if(pixel == CELL_SIZE * CELL_SIZE)
			break;
		int first = pixel;
		while(pixel < CELL_SIZE * CELL_SIZE && !transparent(pixel))
			++pixel;
		// Runs go on across row ends: a lone pixel at x = 1, y = 1 is number 33 and gives skip 33,
		// count 1. A full cell takes 4 + 4096 = 4100 bytes, which fits the 16-bit length.
		appendU16(runs, skipped);
		appendU16(runs, pixel - first);
		for(int number = first; number < pixel; ++number)
		{
			Rgba color = colorAt(number);
			runs.append({static_cast<char>(color.r), static_cast<char>(color.g), static_cast<char>(color.b),
				static_cast<char>(color.a)});
		}
	}
	std::string cell;
	appendU16(cell, static_cast<std::uint32_t>(runs.size()));
	return cell + runs;
}
}

std::string writePictureFile(std::uint32_t signature, const std::vector<Canvas>& pictures)
{
	std::string header;
	appendU32(header, signature);
	appendU16(header, static_cast<std::uint32_t>(pictures.size()));
	size_t recordBytes = 0;
	// A picture of 40 x 32 pixels has two cells and a record of 13 bytes. This sum must match what
	// the loop below appends, or the cell positions shift.
	for(const Canvas& picture : pictures)
		recordBytes += 5 + 4 * size_t(cellsFor(picture.width())) * cellsFor(picture.height());

	std::string records;
	std::string cells;
	std::map<std::string, std::uint32_t> storedCells;
	const size_t cellBase = header.size() + recordBytes;
	for(const Canvas& picture : pictures)
	{
		int columns = cellsFor(picture.width());
		int rows = cellsFor(picture.height());
		records.push_back(static_cast<char>(columns));
		records.push_back(static_cast<char>(rows));
		records.append(3, '\0');
		for(int row = 0; row < rows; ++row)
			for(int column = 0; column < columns; ++column)
			{
				std::string cell = encodeCell(picture, column * CELL_SIZE, row * CELL_SIZE);
				auto stored = storedCells.find(cell);
				if(stored == storedCells.end())
				{
					stored = storedCells.emplace(cell, static_cast<std::uint32_t>(cellBase + cells.size())).first;
					cells += cell;
				}
				appendU32(records, stored->second);
			}
	}
	return header + records + cells;
}
