#pragma once

#include "support/TempFolder.h"
#include "tools/make_assets/Canvas.h"

#include <cstdint>
#include <string>
#include <vector>

// A picture file written into a temporary folder and opened as the program's picture file, so
// that the engine can load pictures and build its fonts from it: the demo set of the asset tool,
// or pictures a test draws. The previous picture file is restored when the object goes away.
class TestPictureFile
{
public:
	TestPictureFile();
	explicit TestPictureFile(const std::vector<Canvas>& pictures);
	~TestPictureFile();
	TestPictureFile(const TestPictureFile&) = delete;
	TestPictureFile& operator=(const TestPictureFile&) = delete;

	const std::string& path() const { return m_path; }

private:
	void open();

	TempFolder m_folder;
	std::string m_path;
	std::string m_savedPath;
	std::uint32_t m_savedSignature;
	std::uint16_t m_savedCount;
};
