#include "world/AutomapFiles.h"

#include "world/AutomapAreaFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <tuple>
#include <vector>

namespace
{
// "%03d%03d%02d.map": area column, area row, floor.
const std::size_t AREA_NAME_LENGTH = 12;
// The two arrays and a mark count of 0; a file no longer than that holds no marks.
const std::uintmax_t FILE_WITHOUT_MARKS = 2 * std::uintmax_t(AUTOMAP_AREA_SQUARES) + 4;

// The area key of a file name "%03d%03d%02d.map" that this program writes; false for any other name.
bool keyOfName(const std::string& name, std::uint32_t& key)
{
	if(name.size() != AREA_NAME_LENGTH || name.compare(8, 4, ".map") != 0 ||
		!std::all_of(name.begin(), name.begin() + 8, [](char c) { return c >= '0' && c <= '9'; }))
		return false;
	const std::uint32_t column = std::uint32_t(std::stoul(name.substr(0, 3)));
	const std::uint32_t row = std::uint32_t(std::stoul(name.substr(3, 3)));
	const std::uint32_t floor = std::uint32_t(std::stoul(name.substr(6, 2)));
	if(column > 255 || row > 255 || floor > 15)
		return false;
	key = column << 24 | row << 16 | floor;
	return true;
}

std::string nameOfKey(std::uint32_t key)
{
	char name[16];
	std::snprintf(name, sizeof(name), "%03u%03u%02u.map", key >> 24, (key >> 16) & 255, key & 255);
	return name;
}
}

std::uint32_t AutomapFiles::look(const std::string& path)
{
	// The area's path is the folder, which ends with its separator, and the name.
	const std::string folder = path.substr(0, path.size() - std::min(AREA_NAME_LENGTH, path.size()));
	std::uint32_t key = 0;
	keyOfName(path.substr(folder.size()), key);
	if(!m_looked || m_folder != folder)
		readFolder(folder);
	return key;
}

void AutomapFiles::readFolder(const std::string& folder)
{
	*this = AutomapFiles();
	m_folder = folder;
	m_looked = true;
	std::vector<std::tuple<std::filesystem::file_time_type, std::uint32_t, bool>> found;
	std::error_code error;
	for(std::filesystem::directory_iterator entry(m_folder.empty() ? "." : m_folder, error), end;
		!error && entry != end; entry.increment(error))
	{
		std::uint32_t key = 0;
		std::error_code fileError;
		if(!keyOfName(entry->path().filename().string(), key) || !entry->is_regular_file(fileError))
			continue;
		const std::uintmax_t size = entry->file_size(fileError);
		const auto written = entry->last_write_time(fileError);
		if(!fileError)
			found.emplace_back(written, key, size > FILE_WITHOUT_MARKS);
	}
	std::sort(found.begin(), found.end());
	for(const auto& [written, key, hasMarks] : found)
		track(key, m_nextWrite++, hasMarks);
}

void AutomapFiles::noteWritten(const std::string& path, bool hasMarks)
{
	const std::uint32_t key = look(path);
	untrack(key);
	track(key, m_nextWrite++, hasMarks);
}

void AutomapFiles::track(std::uint32_t key, std::uint64_t written, bool hasMarks)
{
	m_files[key] = File{written, hasMarks};
	if(!hasMarks)
		m_withoutMarks.emplace(written, key);
}

void AutomapFiles::untrack(std::uint32_t key)
{
	auto found = m_files.find(key);
	if(found == m_files.end())
		return;
	m_withoutMarks.erase({found->second.written, key});
	m_files.erase(found);
}

bool AutomapFiles::removeFile(std::uint32_t key)
{
	std::error_code error;
	std::filesystem::remove(m_folder + nameOfKey(key), error);
	if(error)
		return false;
	untrack(key);
	return true;
}
