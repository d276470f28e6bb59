#include "world/AutomapFiles.h"

#include "world/AutomapAreaFile.h"

#include "foundation/FileWriting.h"
#include "foundation/PlayerFileWrites.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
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

// A file that makes way is first taken aside, to "<area name>.removing-<process id>", so that only the
// file judged goes (see removeWithoutMarks).
const char ASIDE_MARK[] = ".removing-";

// Puts a file taken aside back at its name, unless a newer file has taken the name meanwhile: that one
// stays, as it would have replaced this file all the same, and the file aside goes. A hard link, or
// where there are none a rename that replaces nothing, puts it back only where no file is.
void putBack(const std::string& aside, const std::string& path)
{
	struct stat status;
	bool asideGoes = false;
	if(link(aside.c_str(), path.c_str()) == 0 || errno == EEXIST)
		asideGoes = true;
	else if(renameat2(AT_FDCWD, aside.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
		asideGoes = false;
	else if(errno != EINVAL)
		asideGoes = errno == EEXIST;
	// The file system has neither (some FUSE file systems, a virtual machine's shared folders): a
	// plain rename puts the file back once the name is seen free. A newer file that another client
	// saves between that look and the rename is replaced by this older one: a window of one system
	// call.
	else if(lstat(path.c_str(), &status) == 0)
		asideGoes = true;
	else if(errno == ENOENT)
		rename(aside.c_str(), path.c_str());
	if(asideGoes)
		unlink(aside.c_str());
}

// Other clients of the player save into the same folder at any moment, each putting a whole new
// file in place of an area's file by a rename. So the file is judged as it is now, not as the
// folder showed it; a rename then takes whatever the name holds at that instant aside, to a name of
// this client's own, and only what was taken, judged again there, is removed. A file put in place
// between the look and the rename goes back, unless a newer file has taken the name meanwhile. True
// when the name is free.
bool removeWithoutMarks(const std::string& path)
{
	const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
	if(descriptor < 0)
		return errno == ENOENT;
	struct stat status;
	bool removed = false;
	// A file another client holds locked is being saved, taken aside or put back this moment: it stays. The
	// lock is held until the file is removed or back, so that another client reading the folder
	// meanwhile leaves it alone; the system lets it go when the process ends, however it ends.
	// Where the file system has no locks, two clients that judge one file both remove it or both put
	// it back, since a file aside never changes.
	if(fstat(descriptor, &status) == 0 && holdsNoMarks(status) && lockNow(descriptor, WithoutLocks::HAD))
	{
		const std::string aside = path + ASIDE_MARK + std::to_string(getpid());
		if(rename(path.c_str(), aside.c_str()) != 0)
			removed = errno == ENOENT;
		else if(lstat(aside.c_str(), &status) == 0 && holdsNoMarks(status))
		{
			unlink(aside.c_str());
			removed = true;
		}
		else
			putBack(aside, path);
	}
	close(descriptor);
	return removed;
}

// The process id of a name "<area name>.removing-<process id>"; false for any other name.
bool asideOwner(const std::string& name, pid_t& owner)
{
	const std::size_t digitsAt = AREA_NAME_LENGTH + std::strlen(ASIDE_MARK);
	std::uint32_t key = 0;
	if(name.size() <= digitsAt || name.size() > digitsAt + 9 || !keyOfName(name.substr(0, AREA_NAME_LENGTH), key) ||
		name.compare(AREA_NAME_LENGTH, digitsAt - AREA_NAME_LENGTH, ASIDE_MARK) != 0 ||
		!std::all_of(name.begin() + std::ptrdiff_t(digitsAt), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
		return false;
	owner = pid_t(std::stol(name.substr(digitsAt)));
	return true;
}

// Whether the client whose process id names a file aside is gone. A process id is used again by later
// processes: a file named with this process's own id is an earlier process's, and one named with
// another live process's id stays until that one ends.
bool isGone(pid_t owner)
{
	return owner == getpid() || (kill(owner, 0) != 0 && errno == ESRCH);
}

// A client stopped while it had a file aside (killed, the machine off) left it there. Once its process
// is gone, the file is put back where it holds marks (they may have been saved into it just before it
// was taken) and no newer file has the name; else it goes. The lock tells what the id cannot: that no
// client has the file in hand this moment, be it one that took it under a reused id or one whose
// process ids this one does not see (in another process namespace); where the file system has no
// locks, such a client does with the file what this one does. Only this user's files are looked at.
void settleAside(const std::string& folder, const std::string& name, pid_t owner)
{
	if(!isGone(owner))
		return;
	const std::string path = folder + name;
	const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
	if(descriptor < 0)
		return;
	struct stat status;
	if(fstat(descriptor, &status) == 0 && isUnheldLeftover(path, descriptor, status, WithoutLocks::HAD))
	{
		if(holdsNoMarks(status))
			unlink(path.c_str());
		else
			putBack(path, folder + name.substr(0, AREA_NAME_LENGTH));
	}
	close(descriptor);
}

// Whether the file a gone client left aside goes back to the area's name: it holds marks, and no file
// has the name. `status` is then the file aside's.
bool goesBack(const std::string& aside, const std::string& path, struct stat& status)
{
	struct stat atTheName;
	return lstat(aside.c_str(), &status) == 0 && S_ISREG(status.st_mode) && !holdsNoMarks(status) &&
		lstat(path.c_str(), &atTheName) != 0 && errno == ENOENT;
}

// Putting back or removing the file the gone client left aside under the name in the folder. Where it
// goes back (m_putBackFrom), a read of the area finds it where it lies until it is back.
PlayerFileWrites::Write settling(const std::string& folder, const std::string& name, pid_t owner, bool goesBack)
{
	const std::string area = folder + name.substr(0, AREA_NAME_LENGTH);
	PlayerFileWrites::Write settle{area,
		[folder, name, owner] {
			settleAside(folder, name, owner);
			return PlayerFileWrites::Tell();
		},
		nullptr};
	if(goesBack)
		settle.m_putBackFrom = folder + name;
	return settle;
}
}

std::uint32_t AutomapFiles::look(const std::string& path)
{
	// The area's path is the folder, which ends with its separator, and the name.
	const std::string folder = path.substr(0, path.size() - std::min(AREA_NAME_LENGTH, path.size()));
	std::uint32_t key = 0;
	keyOfName(path.substr(folder.size()), key);
	lookAt(folder);
	return key;
}

void AutomapFiles::lookAt(const std::string& folder)
{
	if(m_looked && m_folder == folder)
		return;
	*this = AutomapFiles();
	m_folder = folder;
	m_looked = true;
	if(inWorkingFolder())
		return;
	std::vector<std::tuple<std::int64_t, std::uint32_t, bool>> found;
	std::vector<PlayerFileWrites::Write> settlings;
	std::error_code error;
	for(std::filesystem::directory_iterator entry(m_folder, error), end;
		!error && entry != end; entry.increment(error))
	{
		// What a stopped client left aside is settled after the folder is read. Where it goes back it
		// counts for its area as this one look found it, wherever it lies by the count (another client
		// may put it back meanwhile); else the file at the area's name counts.
		std::string name = entry->path().filename().string();
		struct stat status;
		bool goingBack = false;
		pid_t owner = 0;
		if(asideOwner(name, owner))
		{
			const std::string aside = name;
			name.resize(AREA_NAME_LENGTH);
			if(isGone(owner))
			{
				goingBack = goesBack(m_folder + aside, m_folder + name, status);
				settlings.push_back(settling(m_folder, aside, owner, goingBack));
			}
		}
		std::uint32_t key = 0;
		if(!keyOfName(name, key) || (!goingBack && stat((m_folder + name).c_str(), &status) != 0) ||
			!S_ISREG(status.st_mode))
			continue;
		const std::int64_t writtenNanoseconds = std::int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
		found.emplace_back(writtenNanoseconds, key, std::uintmax_t(status.st_size) > FILE_WITHOUT_MARKS);
	}
	// Once the folder is read: nothing of this client's moves in it while it is listed.
	for(PlayerFileWrites::Write& settle : settlings)
		PlayerFileWrites::handOver(std::move(settle));
	std::sort(found.begin(), found.end());
	// An area's file may show in the listing at its name and aside too.
	for(const auto& [written, key, hasMarks] : found)
	{
		untrack(key);
		track(key, m_nextWrite++, hasMarks);
	}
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

void AutomapFiles::makeWay(std::uint32_t key)
{
	const std::string folder = m_folder;
	const std::uint64_t written = m_files[key].written;
	untrack(key);
	PlayerFileWrites::handOver({folder + nameOfKey(key), [this, folder, key, written] {
		if(removeWithoutMarks(folder + nameOfKey(key)))
			return PlayerFileWrites::Tell();
		return PlayerFileWrites::Tell([this, folder, key, written] {
			// Unless the folder was left meanwhile, or the area saved again.
			if(m_folder == folder && m_files.count(key) == 0)
				track(key, written, true);
		});
	}});
}
