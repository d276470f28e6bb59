#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

TempFolder::TempFolder()
{
	std::string pattern = (std::filesystem::temp_directory_path() / "quellmark-test-XXXXXX").string();
	char* made = mkdtemp(pattern.data());
	m_path = std::string(made ? made : pattern.c_str()) + "/";
}

TempFolder::~TempFolder()
{
	std::error_code ignored;
	std::filesystem::remove_all(m_path, ignored);
}

std::string readWholeFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeWholeFile(const std::string& path, const std::string& bytes)
{
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string noiseBytes(size_t size, std::uint32_t seed)
{
	std::string bytes(size, '\0');
	for(char& byte : bytes)
	{
		seed = seed * 1103515245u + 12345u;
		byte = char(seed >> 16);
	}
	return bytes;
}
