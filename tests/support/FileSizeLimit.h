#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, no file this process writes may grow past `bytes`: a write that would is cut
// short and the next fails, as on a full disk. The signal the system would send instead is ignored.
class FileSizeLimit
{
public:
	explicit FileSizeLimit(rlim_t bytes);
	~FileSizeLimit();
	FileSizeLimit(const FileSizeLimit&) = delete;
	FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
	rlimit m_saved{};
	void (*m_savedSignal)(int) = SIG_DFL;
};
