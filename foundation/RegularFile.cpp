#include "foundation/RegularFile.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

SDL_RWops* openRegularFile(const char* path, bool& notRegular)
{
	notRegular = false;
	int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	if(descriptor < 0)
		return nullptr;
	struct stat status;
	FILE* file = nullptr;
	if(fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
		file = fdopen(descriptor, "rb");
	else
		notRegular = true;
	if(!file)
	{
		close(descriptor);
		return nullptr;
	}
	SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
	if(!stream)
		std::fclose(file);
	return stream;
}
