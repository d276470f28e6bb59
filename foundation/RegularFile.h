#pragma once

#include <SDL.h>
#include <cstddef>
#include <string>

// What reading a file the player keeps (settings, explored map, the deployment file) came to. A
// missing file is no fault; any other outcome but READ means a file is there that this run did
// not read whole, so its owner must not write over it.
enum class FileRead
{
	READ,
	MISSING,
	NOT_REGULAR,
	UNREADABLE,
	TOO_LARGE,
};

// Opens a file for reading only when it is a regular file. Opening a named pipe would wait for a
// writer forever, so the file is opened without waiting and checked on the opened descriptor, which
// no rename can swap. Null when it cannot be opened; `result` then tells MISSING (nothing at the
// path, or a file where a folder of the path should be), NOT_REGULAR or UNREADABLE.
SDL_RWops* openRegularFile(const char* path, FileRead& result);
// The same as a descriptor, closed on exec, for reads at an offset of their own (pread) from any
// thread; -1 when it cannot be opened.
int openRegularDescriptor(const char* path, FileRead& result);
// The same for a reader that need not know why a file did not open.
SDL_RWops* openRegularFile(const char* path);

// Reads what the stream holds, all of it, and closes the stream: READ, TOO_LARGE above
// maximumSize, or UNREADABLE when its size is unknown or a read stops short.
FileRead readWholeStream(SDL_RWops* stream, std::size_t maximumSize, std::string& bytes);

// openRegularFile, then readWholeStream. `bytes` is empty unless the result is READ.
FileRead readRegularFile(const std::string& path, std::size_t maximumSize, std::string& bytes);

// The words for a file that was not read: "<path> is not a regular file", "... cannot be read" or
// "... is larger than <maximumSize> bytes".
std::string describeUnreadFile(const std::string& path, FileRead result, std::size_t maximumSize);
