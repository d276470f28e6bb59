#include "foundation/WholeFile.h"

#include "foundation/RegularFile.h"

SDL_RWops* openWholeFile(const std::string& path, void*& buffer)
{
	buffer = nullptr;
	SDL_RWops* file = openRegularFile(path.c_str());
	if(!file)
		return nullptr;
	Sint64 size = SDL_RWsize(file);
	if(size <= 0 || size > 0x7FFFFFFF || !(buffer = SDL_malloc(std::size_t(size))))
		return file;
	if(SDL_RWread(file, buffer, 1, std::size_t(size)) != std::size_t(size))
	{
		SDL_free(buffer);
		buffer = nullptr;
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
	bytes.clear();
	SDL_RWops* file = openRegularFile(path.c_str());
	if(!file)
		return false;
	Sint64 size = SDL_RWsize(file);
	bool read = size >= 0 && std::uint64_t(size) <= maximumSize;
	if(read)
	{
		bytes.resize(std::size_t(size));
		read = size == 0 || SDL_RWread(file, bytes.data(), 1, bytes.size()) == bytes.size();
	}
	SDL_RWclose(file);
	if(!read)
		bytes.clear();
	return read;
}
