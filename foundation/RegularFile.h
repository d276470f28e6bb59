#pragma once

#include <SDL.h>

// Opens a file for reading only when it is a regular file. Opening a named pipe would wait for a
// writer forever, so the file is opened without waiting and checked on the opened descriptor, which
// no rename can swap. Null when it cannot be opened (errno tells why) or is something else than a
// regular file (then notRegular is set).
SDL_RWops* openRegularFile(const char* path, bool& notRegular);
