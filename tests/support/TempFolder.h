#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A fresh folder below the system's temporary folder, removed with everything in it when the
// object goes away. The path ends with a slash, like the program's own folder paths.
class TempFolder
{
public:
	TempFolder();
	~TempFolder();
	TempFolder(const TempFolder&) = delete;
	TempFolder& operator=(const TempFolder&) = delete;

	const std::string& path() const { return m_path; }
	std::string file(const std::string& name) const { return m_path + name; }

private:
	std::string m_path;
};

// Whole-file helpers for fixtures.
std::string readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::string& bytes);
// `size` bytes of noise, the same for the same seed: a data file overwritten with garbage.
std::string noiseBytes(size_t size, std::uint32_t seed);
