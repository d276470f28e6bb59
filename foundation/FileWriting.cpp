#include "foundation/FileWriting.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// As many links as the system itself follows in one path.
const int MAX_LINKS = 40;
const mode_t NEW_FILE_MODE = 0644;
// A save writes "<name>.saving-<digit>" beside the file it replaces: names nobody else gives a
// file, so that a leftover of a stopped save is told apart from the player's own files
// ("config.cfg.backup" among them) and found without reading the folder. A few of them, so that
// clients saving the same file at one moment each have one.
const char TEMPORARY_MARK[] = ".saving-";
const int TEMPORARY_NAMES = 8;

std::string folderOf(const std::string& path)
{
	const size_t slash = path.rfind('/');
	return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

const char* folderName(const std::string& folder)
{
	return folder.empty() ? "." : folder.c_str();
}

// A folder this user may make files in: every write below makes one there, a new file beside
// the one it replaces among them.
bool isWritableFolder(const std::string& path)
{
	const char* folder = folderName(path);
	struct stat status;
	return stat(folder, &status) == 0 && S_ISDIR(status.st_mode) && access(folder, W_OK | X_OK) == 0;
}

// The text of a symbolic link; empty when it cannot be read.
std::string linkText(const std::string& path, const struct stat& status)
{
	std::vector<char> text(size_t(status.st_size > 0 ? status.st_size : PATH_MAX) + 1);
	const ssize_t length = readlink(path.c_str(), text.data(), text.size());
	if(length <= 0 || size_t(length) >= text.size())
		return std::string();
	return std::string(text.data(), size_t(length));
}

// The kernel's rule for links in a folder that everyone may write and only owners may clear (as
// /tmp): such a link is followed only when the player or the folder's owner made it. Anyone could
// have put it there to lead the player's write into a private file of the player's, and the kernel's
// own guard never sees the links that this code follows itself.
bool mayFollowLink(const std::string& link, const struct stat& status)
{
	struct stat folder;
	if(stat(folderName(folderOf(link)), &folder) != 0)
		return false;
	const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
	return !shared || status.st_uid == geteuid() || status.st_uid == folder.st_uid;
}

std::string temporaryName(const std::string& target, int number)
{
	return target + TEMPORARY_MARK + char('0' + number);
}

// A save stopped half way (the client killed, the machine off) leaves its new file beside the
// target; the next save of that target takes it away. Only this user's regular files go, and only
// those no save is writing: a save holds a lock on its file until it is renamed, and another client
// may be saving the same file at this moment.
void clearLeftovers(const std::string& target)
{
	for(int number = 0; number < TEMPORARY_NAMES; ++number)
	{
		const std::string leftover = temporaryName(target, number);
		const int descriptor = open(leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
		if(descriptor < 0)
			continue;
		struct stat status;
		if(fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
			flock(descriptor, LOCK_EX | LOCK_NB) == 0)
			unlink(leftover.c_str());
		close(descriptor);
	}
}

// A new file of a temporary name beside the target, locked while it is open. It is made as any new
// file is, so the umask (or the folder's default access list) decides who may read it. Another
// save's clearing may hold the lock of a file just made, and take the file away: the next name is
// tried then.
int createTemporary(const std::string& target, std::string& temporary)
{
	for(int number = 0; number < TEMPORARY_NAMES; ++number)
	{
		temporary = temporaryName(target, number);
		const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NEW_FILE_MODE);
		if(descriptor < 0 && errno != EEXIST)
			return -1;
		if(descriptor < 0)
			continue;
		struct stat made;
		struct stat named;
		const bool locked = flock(descriptor, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
		if(locked && fstat(descriptor, &made) == 0 && lstat(temporary.c_str(), &named) == 0 &&
			made.st_dev == named.st_dev && made.st_ino == named.st_ino)
			return descriptor;
		close(descriptor);
	}
	return -1;
}

// After a rename the new name is only as lasting as the folder that holds it. The file is in place
// whatever this says, and some file systems cannot sync a folder at all, so it is not asked.
void syncFolder(const std::string& folder)
{
	const int descriptor = open(folderName(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if(descriptor < 0)
		return;
	fsync(descriptor);
	close(descriptor);
}

bool writeAll(int descriptor, std::string_view bytes)
{
	while(!bytes.empty())
	{
		const ssize_t written = write(descriptor, bytes.data(), bytes.size());
		if(written < 0 && errno == EINTR)
			continue;
		if(written <= 0)
			return false;
		bytes.remove_prefix(size_t(written));
	}
	return true;
}
}

FileWrite findWriteTarget(const std::string& path, std::string& target)
{
	target = path;
	for(int links = 0; links <= MAX_LINKS; ++links)
	{
		struct stat status;
		if(lstat(target.c_str(), &status) != 0)
		{
			if(links > 0)
				return errno == ENOENT || errno == ENOTDIR ? FileWrite::DANGLING_LINK : FileWrite::NOT_OPENED;
			return errno == ENOENT && isWritableFolder(folderOf(target)) ? FileWrite::WRITTEN : FileWrite::NOT_OPENED;
		}
		if(S_ISREG(status.st_mode))
			return isWritableFolder(folderOf(target)) ? FileWrite::WRITTEN : FileWrite::NOT_OPENED;
		if(!S_ISLNK(status.st_mode))
			return FileWrite::NOT_REGULAR;
		if(!mayFollowLink(target, status))
			return FileWrite::FOREIGN_LINK;
		// A relative link names its file from the link's own folder.
		const std::string linked = linkText(target, status);
		if(linked.empty())
			return FileWrite::NOT_OPENED;
		target = linked[0] == '/' ? linked : folderOf(target) + linked;
	}
	return FileWrite::ENDLESS_LINK;
}

FileWrite replaceFile(const std::string& path, std::string_view bytes)
{
	std::string target;
	const FileWrite found = findWriteTarget(path, target);
	if(found != FileWrite::WRITTEN)
		return found;
	clearLeftovers(target);
	struct stat status;
	const bool replacing = stat(target.c_str(), &status) == 0;
	std::string temporary;
	const int descriptor = createTemporary(target, temporary);
	if(descriptor < 0)
		return FileWrite::NOT_OPENED;
	// The bytes reach the disk before the rename: else a crash soon after a save could leave the
	// file empty or cut where the old one was whole. The rename comes before the close, while the
	// lock still keeps other saves' clearing away from the file.
	bool written = (!replacing || fchmod(descriptor, status.st_mode & 0777) == 0) && writeAll(descriptor, bytes) &&
		fsync(descriptor) == 0;
	written = written && std::rename(temporary.c_str(), target.c_str()) == 0;
	if(!written)
		unlink(temporary.c_str());
	close(descriptor);
	if(!written)
		return FileWrite::NOT_WRITTEN;
	syncFolder(folderOf(target));
	return FileWrite::WRITTEN;
}

FileWrite appendToFile(const std::string& path, std::string_view bytes)
{
	std::string target;
	const FileWrite found = findWriteTarget(path, target);
	if(found != FileWrite::WRITTEN)
		return found;
	// A link put there since the look is not followed; a pipe without a reader fails at once
	// (ENXIO) instead of waiting for one. Writes to a regular file never wait, whatever the flag.
	// A missing file is made here, so that a failed first append can take it away again.
	const int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
	int descriptor = open(target.c_str(), flags);
	const bool made = descriptor < 0 && errno == ENOENT;
	if(made)
		descriptor = open(target.c_str(), flags | O_CREAT | O_EXCL, NEW_FILE_MODE);
	if(descriptor < 0)
		return errno == ENXIO ? FileWrite::NOT_REGULAR : FileWrite::NOT_OPENED;
	struct stat status;
	FileWrite result = FileWrite::WRITTEN;
	if(fstat(descriptor, &status) != 0)
		result = FileWrite::NOT_OPENED;
	else if(!S_ISREG(status.st_mode))
		result = FileWrite::NOT_REGULAR;
	else if(!writeAll(descriptor, bytes))
	{
		// A part of the bytes would read later as the whole of them: the file goes, or is cut back
		// to what it held. Whether or not that works, the player hears that the write failed.
		[[maybe_unused]] const int undone = made ? unlink(target.c_str()) : ftruncate(descriptor, status.st_size);
		result = FileWrite::NOT_WRITTEN;
	}
	if(close(descriptor) != 0 && result == FileWrite::WRITTEN)
		result = FileWrite::NOT_WRITTEN;
	return result;
}

SDL_RWops* createNewFile(const std::string& path, FileWrite& result)
{
	result = FileWrite::WRITTEN;
	// O_EXCL creates the file or fails: it follows no link and opens no pipe that is there.
	const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NEW_FILE_MODE);
	if(descriptor < 0)
	{
		result = errno == EEXIST ? FileWrite::EXISTS : FileWrite::NOT_OPENED;
		return nullptr;
	}
	FILE* file = fdopen(descriptor, "wb");
	SDL_RWops* stream = file ? SDL_RWFromFP(file, SDL_TRUE) : nullptr;
	if(!stream)
	{
		if(file)
			std::fclose(file);
		else
			close(descriptor);
		unlink(path.c_str());
		result = FileWrite::NOT_OPENED;
	}
	return stream;
}

std::string unwrittenReason(FileWrite result)
{
	switch(result)
	{
		case FileWrite::NOT_REGULAR:
			return "is not a regular file";
		case FileWrite::DANGLING_LINK:
			return "is a symbolic link to nothing";
		case FileWrite::ENDLESS_LINK:
			return "is a symbolic link that never reaches a file";
		case FileWrite::FOREIGN_LINK:
			return "is a symbolic link that another user made in a shared folder";
		case FileWrite::EXISTS:
			return "exists already";
		case FileWrite::NOT_OPENED:
			return "cannot be created or opened for writing";
		default:
			return "could not be written whole";
	}
}

std::string describeUnwrittenFile(const std::string& path, FileWrite result)
{
	return path + " " + unwrittenReason(result);
}
