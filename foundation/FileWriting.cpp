#include "foundation/FileWriting.h"

#include <cerrno>
#include <chrono>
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
// A save writes its new file beside the one it replaces, under the name "<name>.saving-<number>",
// and renames it over that file. Several clients may save one file at one moment: each takes the
// lowest number free.
const char TEMPORARY_MARK[] = ".saving-";
// A save marks its new file, so that a leftover of a stopped save is told apart from a file of the
// player's that has such a name: that one is never taken away. The mark is a bit of the file's mode
// that means nothing for a regular file here (the sticky bit). It comes with the file in the call
// that makes it, so that no stop leaves a save's file unmarked, and file systems without user
// attributes keep it too; the file loses it once it has the target's name. Where the file system
// keeps no such bit (FAT), leftovers stay as the player's files do.
const mode_t SAVING_MARK = S_ISVTX;
// Leftovers are looked for from number 0 on, until this many numbers in a row are free: more than
// clients of one player ever save one file at once. The folder itself is not read, as it may hold
// thousands of files.
const int FREE_NUMBERS_SEEN = 8;
// Names taken by files that are not a save's (the player's, or leftovers that carry no mark) are
// passed over, up to this many.
const int TEMPORARY_NAMES = 1000;
// How long an append waits for another client's append of the same file to end. Appends take a
// moment; a lock held longer is another program's, and the append is not made then. Time, not a
// count of tries: on a busy machine each try and each pause between them may take far longer than
// it asks for.
const std::chrono::milliseconds APPEND_LOCK_PATIENCE(1000);
// How often an append starts over when the file it opened was taken away before it had the lock.
const int APPEND_ATTEMPTS = 8;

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
	return target + TEMPORARY_MARK + std::to_string(number);
}

// A save stopped half way (the client killed, the machine off) may leave its new file beside the
// target; the next save of that target takes it away. Only this user's regular files that a save
// marked go, and only once their lock is had: a save holds it until its file is renamed, and another
// client may be saving the same file at this moment. The name must still name the locked file then:
// the file opened may have been another save's, renamed into place since, and the name now another
// save's new file. Saves rename and clearings remove a temporary name only while they hold the lock
// of the file it names, so the name cannot change between that look and the removal.
void clearLeftovers(const std::string& target)
{
	for(int number = 0, freeInARow = 0; freeInARow < FREE_NUMBERS_SEEN && number < TEMPORARY_NAMES; ++number)
	{
		const std::string leftover = temporaryName(target, number);
		const int descriptor = open(leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
		freeInARow = descriptor < 0 && errno == ENOENT ? freeInARow + 1 : 0;
		if(descriptor < 0)
			continue;
		// Where the file system has no locks, nothing tells a stopped save's file from one another
		// client is writing this moment: it stays.
		struct stat status;
		if(fstat(descriptor, &status) == 0 && (status.st_mode & SAVING_MARK) != 0 &&
			isUnheldLeftover(leftover, descriptor, status, WithoutLocks::HELD))
			unlink(leftover.c_str());
		close(descriptor);
	}
}

// The path through which an open file without a name is given one.
std::string openFilePath(int descriptor)
{
	return "/proc/self/fd/" + std::to_string(descriptor);
}

// A new file without a name in the target's folder, marked and locked before anyone can see it; -1
// where the file system cannot make one, or where it could never be named: that is done through its
// entry in /proc.
int createUnnamed(const std::string& target)
{
	const int descriptor =
		open(folderName(folderOf(target)), O_WRONLY | O_TMPFILE | O_CLOEXEC, PLAYER_FILE_MODE | SAVING_MARK);
	if(descriptor < 0)
		return -1;
	if(access(openFilePath(descriptor).c_str(), F_OK) != 0)
	{
		close(descriptor);
		return -1;
	}
	flock(descriptor, LOCK_EX | LOCK_NB);
	return descriptor;
}

// A new file at the first free temporary name, marked as it is made, and locked once it is sure to be
// there.
int createNamed(const std::string& target, std::string& temporary)
{
	for(int number = 0; number < TEMPORARY_NAMES; ++number)
	{
		temporary = temporaryName(target, number);
		const int descriptor =
			open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, PLAYER_FILE_MODE | SAVING_MARK);
		if(descriptor < 0 && errno != EEXIST)
			break;
		if(descriptor < 0)
			continue;
		// Another save's clearing may hold the lock of a file just made, and take the file away: the
		// next name is tried then. Where the file system has no locks, no clearing takes a file.
		if(lockNow(descriptor, WithoutLocks::HAD) && namesOpenFile(temporary, descriptor))
			return descriptor;
		close(descriptor);
	}
	temporary.clear();
	return -1;
}

// A new file for a save to write. Where the file system can, it has no name until its bytes are on
// the disk (nameTemporary gives it one), so that a save stopped while writing leaves nothing;
// `temporary` is empty then. It is made for the player alone; the umask or the folder's default
// access list may narrow that further.
int createTemporary(const std::string& target, std::string& temporary)
{
	temporary.clear();
	const int descriptor = createUnnamed(target);
	return descriptor >= 0 ? descriptor : createNamed(target, temporary);
}

// Links a new file without a name at the first free temporary name, for the rename.
bool nameTemporary(int descriptor, const std::string& target, std::string& temporary)
{
	const std::string self = openFilePath(descriptor);
	for(int number = 0; number < TEMPORARY_NAMES; ++number)
	{
		temporary = temporaryName(target, number);
		if(linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
			return true;
		if(errno != EEXIST)
			break;
	}
	temporary.clear();
	return false;
}

// A replaced file's permissions, given to the new file before it takes the name, with the mark where
// the file system keeps it: FAT refuses it, and the file has none there.
bool keepPermissions(int descriptor, mode_t permissions)
{
	return fchmod(descriptor, permissions | SAVING_MARK) == 0 || fchmod(descriptor, permissions) == 0;
}

// The file in place is no save's leftover. Should this not last (a stop just before it), the mark does
// no harm: only files at a temporary name are looked at, and the next save of the file drops it.
void unmark(int descriptor)
{
	struct stat status;
	if(fstat(descriptor, &status) == 0 && (status.st_mode & SAVING_MARK) != 0)
		fchmod(descriptor, status.st_mode & 0777);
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

bool namesOpenFile(const std::string& name, int descriptor)
{
	struct stat opened;
	struct stat named;
	return fstat(descriptor, &opened) == 0 && opened.st_nlink > 0 && lstat(name.c_str(), &named) == 0 &&
		opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool lockNow(int descriptor, WithoutLocks withoutLocks)
{
	return flock(descriptor, LOCK_EX | LOCK_NB) == 0 || (errno != EWOULDBLOCK && withoutLocks == WithoutLocks::HAD);
}

bool isUnheldLeftover(const std::string& name, int descriptor, const struct stat& status, WithoutLocks withoutLocks)
{
	return S_ISREG(status.st_mode) && status.st_uid == geteuid() && lockNow(descriptor, withoutLocks) &&
		namesOpenFile(name, descriptor);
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

namespace
{
// How a new file, its bytes on the disk, takes the target's name.
enum class Naming
{
	// In place of whatever file is there.
	REPLACING,
	// Only where nothing at all is, a link or a named pipe included.
	WHERE_NOTHING_IS,
};

// Why a naming failed, by its error.
FileWrite namingFailure()
{
	return errno == EEXIST ? FileWrite::EXISTS : FileWrite::NOT_WRITTEN;
}

// Renames the new file over the target. `temporary` is empty once the file has left it.
FileWrite nameInPlace(int descriptor, const std::string& target, std::string& temporary)
{
	if((temporary.empty() && !nameTemporary(descriptor, target, temporary)) ||
		std::rename(temporary.c_str(), target.c_str()) != 0)
		return FileWrite::NOT_WRITTEN;
	temporary.clear();
	return FileWrite::WRITTEN;
}

// Gives the new file the target's name only where nothing is there, in one step that leaves at the
// name either nothing or the whole file: a file without a name is linked there; one at a temporary
// name is renamed there by a rename that replaces nothing or, where the file system has none, linked
// there, its temporary name left to the caller to remove. Where it has neither, a plain rename
// follows a look that the name is free: a file another client makes between the two is replaced, a
// window of one system call. File systems refuse hard links by different errors (EPERM on FAT,
// EOPNOTSUPP or ENOSYS on network and FUSE file systems): any error but a taken name moves on to the
// look and the rename. `temporary` is empty once the file has left it.
FileWrite nameWhereNothingIs(int descriptor, const std::string& target, std::string& temporary)
{
	// A file without a name never has a temporary one, and needs no mark: it goes before the file is
	// seen, so that no stop leaves it on the file.
	if(temporary.empty())
	{
		unmark(descriptor);
		return linkat(AT_FDCWD, openFilePath(descriptor).c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0
			? FileWrite::WRITTEN
			: namingFailure();
	}
	if(renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
	{
		temporary.clear();
		return FileWrite::WRITTEN;
	}
	if(errno != EINVAL)
		return namingFailure();
	if(link(temporary.c_str(), target.c_str()) == 0)
		return FileWrite::WRITTEN;
	if(errno == EEXIST)
		return FileWrite::EXISTS;
	struct stat status;
	if(lstat(target.c_str(), &status) == 0)
		return FileWrite::EXISTS;
	if(std::rename(temporary.c_str(), target.c_str()) != 0)
		return FileWrite::NOT_WRITTEN;
	temporary.clear();
	return FileWrite::WRITTEN;
}

// Writes `bytes` to a new file beside the target, brings them to the disk and only then gives the
// file the target's name, so that a stop at any moment leaves at the name what was there or the
// whole new file, and beside it nothing that the next write there does not take away.
FileWrite writeNewFile(const std::string& target, std::string_view bytes, Naming naming)
{
	clearLeftovers(target);
	struct stat status;
	// Where something is there, no file is written in vain; the naming looks again.
	if(naming == Naming::WHERE_NOTHING_IS && lstat(target.c_str(), &status) == 0)
		return FileWrite::EXISTS;
	const bool replacing = naming == Naming::REPLACING && stat(target.c_str(), &status) == 0;
	std::string temporary;
	const int descriptor = createTemporary(target, temporary);
	if(descriptor < 0)
		return FileWrite::NOT_OPENED;
	// The bytes reach the disk before the file takes the name: else a crash soon after a save could
	// leave the file empty or cut where the old one was whole. The naming comes before the close,
	// while the lock still keeps other saves' clearing away from the file.
	const bool written = (!replacing || keepPermissions(descriptor, status.st_mode & 0777)) &&
		writeAll(descriptor, bytes) && fsync(descriptor) == 0;
	FileWrite result = FileWrite::NOT_WRITTEN;
	if(written)
	{
		result = naming == Naming::REPLACING ? nameInPlace(descriptor, target, temporary)
											 : nameWhereNothingIs(descriptor, target, temporary);
	}
	if(!temporary.empty())
		unlink(temporary.c_str());
	if(result == FileWrite::WRITTEN)
		unmark(descriptor);
	close(descriptor);
	if(result == FileWrite::WRITTEN)
		syncFolder(folderOf(target));
	return result;
}
}

FileWrite replaceFile(const std::string& path, std::string_view bytes)
{
	std::string target;
	const FileWrite found = findWriteTarget(path, target);
	return found == FileWrite::WRITTEN ? writeNewFile(target, bytes, Naming::REPLACING) : found;
}

FileWrite createNewFile(const std::string& path, std::string_view bytes)
{
	// The path itself, whatever is there: no link is followed.
	return writeNewFile(path, bytes, Naming::WHERE_NOTHING_IS);
}

namespace
{
// The lock that this program's appends to a file hold from taking its size to the end, so that no
// append is cut back by another's. False when another program holds it for longer than an append
// takes; where the file system has no locks, appends go on without.
bool lockForAppend(int descriptor)
{
	const auto deadline = std::chrono::steady_clock::now() + APPEND_LOCK_PATIENCE;
	while(flock(descriptor, LOCK_EX | LOCK_NB) != 0)
	{
		if(errno != EWOULDBLOCK && errno != EINTR)
			return true;
		if(std::chrono::steady_clock::now() >= deadline)
			return false;
		usleep(1000);
	}
	return true;
}

// One try of appendToFile. False when it has to start over: the file was made by another client
// at the moment this one wanted to, or it was taken away before the lock was had (another client's
// failed first append removes the file it made).
bool tryAppend(const std::string& target, std::string_view bytes, FileWrite& result)
{
	// A link put there since the look is not followed; a pipe without a reader fails at once
	// (ENXIO) instead of waiting for one. Writes to a regular file never wait, whatever the flag.
	// A missing file is made here, so that a failed first append can take it away again.
	const int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
	int descriptor = open(target.c_str(), flags);
	const bool made = descriptor < 0 && errno == ENOENT;
	if(made)
		descriptor = open(target.c_str(), flags | O_CREAT | O_EXCL, PLAYER_FILE_MODE);
	if(descriptor < 0)
	{
		result = errno == ENXIO ? FileWrite::NOT_REGULAR : FileWrite::NOT_OPENED;
		return errno != EEXIST;
	}
	struct stat status;
	result = FileWrite::WRITTEN;
	if(fstat(descriptor, &status) != 0)
		result = FileWrite::NOT_OPENED;
	else if(!S_ISREG(status.st_mode))
		result = FileWrite::NOT_REGULAR;
	else if(!lockForAppend(descriptor))
		result = FileWrite::NOT_OPENED;
	else if(!namesOpenFile(target, descriptor))
	{
		close(descriptor);
		return false;
	}
	else if(fstat(descriptor, &status) != 0)
		result = FileWrite::NOT_OPENED;
	else if(!writeAll(descriptor, bytes))
	{
		// A part of the bytes would read later as the whole of them: the file is cut back to what it
		// held, or goes when this append made it and nothing else reached it. Whether or not that
		// works, the player hears that the write failed.
		[[maybe_unused]] const int undone =
			made && status.st_size == 0 ? unlink(target.c_str()) : ftruncate(descriptor, status.st_size);
		result = FileWrite::NOT_WRITTEN;
	}
	if(close(descriptor) != 0 && result == FileWrite::WRITTEN)
		result = FileWrite::NOT_WRITTEN;
	return true;
}
}

FileWrite appendToFile(const std::string& path, std::string_view bytes)
{
	std::string target;
	FileWrite result = findWriteTarget(path, target);
	if(result != FileWrite::WRITTEN)
		return result;
	for(int attempt = 0; attempt < APPEND_ATTEMPTS; ++attempt)
	{
		if(tryAppend(target, bytes, result))
			return result;
	}
	return FileWrite::NOT_OPENED;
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
