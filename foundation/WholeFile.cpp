/*
 * Reads whole files into memory, as an SDL stream or as a byte vector.
 */
#include "foundation/WholeFile.h"

#include "foundation/RegularFile.h"

SDL_RWops* openWholeFile(const std::string& path, void*& buffer)
{
	buffer = nullptr;
	SDL_RWops* file = openRegularFile(path.c_str());
	if(!file)
		return nullptr;
	Sint64 size = SDL_RWsize(file);
	// Without a usable size or memory the open file itself is returned and buffer stays null. The
	// upper limit is what SDL_RWFromConstMem's int size can hold.
	if(size <= 0 || size > 0x7FFFFFFF || !(buffer = SDL_malloc(std::size_t(size))))
		return file;
	if(SDL_RWread(file, buffer, 1, std::size_t(size)) != std::size_t(size))
	{
		SDL_free(buffer);
		buffer = nullptr;
		// A failed read may have moved the position; the caller expects the start.
		SDL_RWseek(file, 0, RW_SEEK_SET);
		return file;
	}
	SDL_RWclose(file);
	SDL_RWops* memory = SDL_RWFromConstMem(buffer, int(size));
	if(!memory)
	{
		SDL_free(buffer);
		buffer = nullptr;
	}
	return memory;
}

bool readWholeFile(const std::string& path, std::size_t maximumSize, std::vector<std::uint8_t>& bytes)
{
	std::string text;
	const bool read = readRegularFile(path, maximumSize, text) == FileRead::READ;
	bytes.assign(text.begin(), text.end());
	return read;
}
