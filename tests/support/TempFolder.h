#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A fresh folder below the system's temporary folder, or below `parent`, removed with everything in
// it when the object goes away, once what was handed over to be written is written. The path ends
// with a slash, like the program's own folder paths.
class TempFolder
{
public:
	TempFolder();
	explicit TempFolder(const std::string& parent);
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
// What the file system shows at a path, without following a link or opening a pipe: its kind and
// permissions, then a link's text, or a regular file's size and a hash of its bytes. Two looks
// differ when anything there changed.
std::string lookAt(const std::string& path);
// The permissions at a path, without following a link, in octal as chmod takes them ("0600");
// "nothing" when nothing is there.
std::string permissionsOf(const std::string& path);
// lookAt every name in the folder, in name order, each after its name.
std::string lookAtFolder(const std::string& folder);
