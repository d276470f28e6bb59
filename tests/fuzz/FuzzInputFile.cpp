/*
 * Keeps fuzz input in a memory file and hands out its path. The constructor proves the path
 * readable with one byte, and each later hold() replaces the contents.
 */
#include "FuzzInputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
[[noreturn]] void stop(const char* what)
{
	std::fprintf(stderr, "FuzzInputFile: %s: %s\n", what, std::strerror(errno));
	std::abort();
}
}

FuzzInputFile::FuzzInputFile(const char* name) : m_descriptor(memfd_create(name, MFD_CLOEXEC))
{
	if(m_descriptor < 0)
		stop("no file in memory");
	m_path = "/proc/self/fd/" + std::to_string(m_descriptor);
	// Where /proc is hidden (a sandbox) the loaders could not open the path, and would read nothing.
	const char written = 'q';
	hold(&written, 1);
	// Opening the path gives a reader with its own offset, starting at 0, as a loader would get.
	const int reader = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
	char read = 0;
	if(reader < 0 || ::read(reader, &read, 1) != 1 || read != written)
		stop("the file cannot be read through its path");
	close(reader);
}

FuzzInputFile::~FuzzInputFile()
{
	close(m_descriptor);
}

const std::string& FuzzInputFile::hold(const void* data, size_t size)
{
	// Emptying first keeps the tail of a longer earlier input from following a shorter one.
	if(ftruncate(m_descriptor, 0) != 0)
		stop("the file cannot be emptied");
	const char* bytes = static_cast<const char*>(data);
	for(off_t written = 0; size_t(written) < size;)
	{
		const ssize_t step = pwrite(m_descriptor, bytes + written, size - size_t(written), written);
		if(step < 0 && errno == EINTR)
			continue;
		// A write of 0 bytes also stops, since the loop would otherwise never advance.
		if(step <= 0)
			stop("the input cannot be written");
		written += step;
	}
	return m_path;
}
