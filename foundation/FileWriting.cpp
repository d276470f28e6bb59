#include "foundation/FileWriting.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// As many links as the system itself follows in one path.
const int MAX_LINKS = 40;
const mode_t NEW_FILE_MODE = 0644;

std::string folderOf(const std::string& path)
{
	const size_t slash = path.rfind('/');
	return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A folder this user may make files in: every write below makes one there, a new file beside
// the one it replaces among them.
bool isWritableFolder(const std::string& path)
{
	const char* folder = path.empty() ? "." : path.c_str();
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
	struct stat status;
	const mode_t mode = stat(target.c_str(), &status) == 0 ? status.st_mode & 0777 : NEW_FILE_MODE;
	// A name of its own, so that neither a leftover of a stopped save nor another client's save in
	// the same moment is taken for it.
	std::string temporary = target + ".XXXXXX";
	const int descriptor = mkostemp(&temporary[0], O_CLOEXEC);
	if(descriptor < 0)
		return FileWrite::NOT_OPENED;
	bool written = fchmod(descriptor, mode) == 0 && writeAll(descriptor, bytes);
	written = close(descriptor) == 0 && written;
	if(written && std::rename(temporary.c_str(), target.c_str()) == 0)
		return FileWrite::WRITTEN;
	unlink(temporary.c_str());
	return FileWrite::NOT_WRITTEN;
}

FileWrite appendToFile(const std::string& path, std::string_view bytes)
{
	std::string target;
	const FileWrite found = findWriteTarget(path, target);
	if(found != FileWrite::WRITTEN)
		return found;
	// A link put there since the look is not followed; a pipe without a reader fails at once
	// (ENXIO) instead of waiting for one. Writes to a regular file never wait, whatever the flag.
	const int descriptor =
		open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, NEW_FILE_MODE);
	if(descriptor < 0)
		return errno == ENXIO ? FileWrite::NOT_REGULAR : FileWrite::NOT_OPENED;
	struct stat status;
	FileWrite result = FileWrite::WRITTEN;
	if(fstat(descriptor, &status) != 0)
		result = FileWrite::NOT_OPENED;
	else if(!S_ISREG(status.st_mode))
		result = FileWrite::NOT_REGULAR;
	else if(!writeAll(descriptor, bytes))
		result = FileWrite::NOT_WRITTEN;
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
