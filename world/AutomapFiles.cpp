#include "world/AutomapFiles.h"

#include "world/AutomapAreaFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <tuple>
#include <unistd.h>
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

bool holdsNoMarks(const struct stat& status)
{
	return S_ISREG(status.st_mode) && std::uintmax_t(status.st_size) <= FILE_WITHOUT_MARKS;
}

// Other clients of the player save into the same folder at any moment, each putting a whole new
// file in place of an area's file by a rename. So the file is judged as it is now, not as the
// folder showed it; a rename then takes whatever the name holds at that instant aside, to a name of
// this client's own, and only what was taken, judged again there, is removed. A file put in place
// between the look and the rename goes back, unless a newer file has taken the name meanwhile,
// which would have replaced it all the same. True when the name is free.
bool removeWithoutMarks(const std::string& path)
{
	const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
	if(descriptor < 0)
		return errno == ENOENT;
	struct stat status;
	const bool withoutMarks = fstat(descriptor, &status) == 0 && holdsNoMarks(status);
	close(descriptor);
	if(!withoutMarks)
		return false;
	const std::string aside = path + ".removing-" + std::to_string(getpid());
	if(rename(path.c_str(), aside.c_str()) != 0)
		return errno == ENOENT;
	if(lstat(aside.c_str(), &status) == 0 && holdsNoMarks(status))
	{
		unlink(aside.c_str());
		return true;
	}
	// A hard link puts it back only where no newer file is; a folder without hard links gets it back
	// by a rename.
	if(link(aside.c_str(), path.c_str()) == 0 || errno == EEXIST)
		unlink(aside.c_str());
	else
		rename(aside.c_str(), path.c_str());
	return false;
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
	if(inWorkingFolder())
		return;
	std::vector<std::tuple<std::filesystem::file_time_type, std::uint32_t, bool>> found;
	std::error_code error;
	for(std::filesystem::directory_iterator entry(m_folder, error), end;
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
	const bool removed = removeWithoutMarks(m_folder + nameOfKey(key));
	const std::uint64_t written = m_files[key].written;
	untrack(key);
	if(!removed)
		track(key, written, true);
	return removed;
}
