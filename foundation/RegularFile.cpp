/*
 * Opens files that must be regular ones, reads them whole and words the failures. Both openers
 * start from openRegularDescriptor, whose descriptor is wrapped in a FILE and then in an SDL
 * stream. Each layer owns the one beneath, so a failure closes only the outermost layer made so
 * far. Reading takes the stream over and closes it on success and failure alike.
 */
#include "foundation/RegularFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int openRegularDescriptor(const char* path, FileRead& result)
{
	result = FileRead::READ;
	int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	if(descriptor < 0)
	{
		result = errno == ENOENT || errno == ENOTDIR ? FileRead::MISSING : FileRead::UNREADABLE;
		return -1;
	}
	struct stat status;
	if(fstat(descriptor, &status) != 0)
		result = FileRead::UNREADABLE;
	else if(!S_ISREG(status.st_mode))
		result = FileRead::NOT_REGULAR;
	if(result == FileRead::READ)
		return descriptor;
	close(descriptor);
	return -1;
}

SDL_RWops* openRegularFile(const char* path, FileRead& result)
{
	const int descriptor = openRegularDescriptor(path, result);
	if(descriptor < 0)
		return nullptr;
	FILE* file = fdopen(descriptor, "rb");
	if(!file)
	{
		// fdopen takes the descriptor over only when it succeeds, so here it is still ours to
		// close.
		close(descriptor);
		result = FileRead::UNREADABLE;
		return nullptr;
	}
	// SDL_TRUE hands the FILE to the stream: closing the stream closes the FILE and its
	// descriptor.
	SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
	if(!stream)
	{
		std::fclose(file);
		result = FileRead::UNREADABLE;
	}
	return stream;
}

SDL_RWops* openRegularFile(const char* path)
{
	FileRead notNeeded = FileRead::READ;
	return openRegularFile(path, notNeeded);
}

FileRead readWholeStream(SDL_RWops* stream, std::size_t maximumSize, std::string& bytes)
{
	bytes.clear();
	const Sint64 size = SDL_RWsize(stream);
	FileRead result = FileRead::READ;
	if(size < 0)
		result = FileRead::UNREADABLE;
	else if(std::uint64_t(size) > maximumSize)
		result = FileRead::TOO_LARGE;
	else if(size > 0)
	{
		bytes.resize(std::size_t(size));
		SDL_RWseek(stream, 0, RW_SEEK_SET);
		if(SDL_RWread(stream, &bytes[0], 1, bytes.size()) != bytes.size())
			result = FileRead::UNREADABLE;
	}
	SDL_RWclose(stream);
	// A short read leaves the string at full size with a partly filled content, which no caller
	// may take for the file.
	if(result != FileRead::READ)
		bytes.clear();
	return result;
}

FileRead readRegularFile(const std::string& path, std::size_t maximumSize, std::string& bytes)
{
	bytes.clear();
	FileRead result = FileRead::READ;
	SDL_RWops* stream = openRegularFile(path.c_str(), result);
	// With no stream, result still holds the reason the opening failed.
	return stream ? readWholeStream(stream, maximumSize, bytes) : result;
}

std::string describeUnreadFile(const std::string& path, FileRead result, std::size_t maximumSize)
{
	switch(result)
	{
		case FileRead::NOT_REGULAR:
			return path + " is not a regular file";
		case FileRead::TOO_LARGE:
			return path + " is larger than " + std::to_string(maximumSize) + " bytes";
		default:
			return path + " cannot be read";
	}
}
