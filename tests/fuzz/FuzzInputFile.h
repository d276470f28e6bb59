#pragma once

#include <cstddef>
#include <string>

// The input of a target whose loader reads only from a path. The bytes are held in a file that has no
// name in any folder (a file in memory), which the loader opens through the process's own entry in
// /proc: no other user can put a link or a file of their own where the input goes, and nothing of
// a run stays behind, however it ends.
class FuzzInputFile
{
public:
	// `name` labels the file in the process's list of open files. A run that cannot make the file,
	// fill it or read it back through its path stops with a crash: a target that read nothing would
	// pass without testing anything.
	explicit FuzzInputFile(const char* name);
	~FuzzInputFile();
	FuzzInputFile(const FuzzInputFile&) = delete;
	FuzzInputFile& operator=(const FuzzInputFile&) = delete;

	// Puts `size` bytes in the file in place of what it held, and gives the path that reads them.
	const std::string& hold(const void* data, size_t size);

private:
	int m_descriptor;
	std::string m_path;
};
