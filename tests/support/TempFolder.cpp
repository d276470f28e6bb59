#include "support/TempFolder.h"

#include "foundation/PlayerFileWrites.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A test may leave a folder its owner may not write (for a step that permissions must refuse, which
// runs as the owner where the caller is not root): the owner takes back its rights to clear it.
void letOwnerClear(const std::filesystem::path& folder)
{
	std::error_code ignored;
	std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
	for(const auto& entry : std::filesystem::directory_iterator(folder, ignored))
		if(std::filesystem::is_directory(entry.symlink_status(ignored)))
			letOwnerClear(entry.path());
}

void remove(const std::string& path)
{
	letOwnerClear(path);
	std::error_code ignored;
	std::filesystem::remove_all(path, ignored);
}

// The folders made and not yet removed, with the process that made them. A process may end inside a
// test, its folders still there: a death test's child, a program of its own that runs the test up to
// its end. Its folders go as it exits; a child copied from a process keeps that one's folders.
std::mutex g_liveLock;
std::map<std::string, pid_t>& liveFolders()
{
	// Never destroyed: folders of objects that outlive the program's globals still go.
	static auto* folders = new std::map<std::string, pid_t>;
	return *folders;
}

void removeAtExit()
{
	std::lock_guard<std::mutex> held(g_liveLock);
	for(const auto& [path, maker] : liveFolders())
		if(maker == getpid())
			remove(path);
}
}

TempFolder::TempFolder() : TempFolder(std::filesystem::temp_directory_path().string())
{
}

TempFolder::TempFolder(const std::string& parent)
{
	std::string pattern = (std::filesystem::path(parent) / "quellmark-test-XXXXXX").string();
	char* made = mkdtemp(pattern.data());
	m_path = std::string(made ? made : pattern.c_str()) + "/";
	static const int registered = std::atexit(removeAtExit);
	static_cast<void>(registered);
	std::lock_guard<std::mutex> held(g_liveLock);
	liveFolders()[m_path] = getpid();
}

// What a test handed over to be written in the folder (an area file of the explored map it cleared,
// the settings its engine saved as it shut down) is written before the folder goes: written after, it
// would make the folder again, and leave it in the temporary folder.
TempFolder::~TempFolder()
{
	PlayerFileWrites::writeAll();
	remove(m_path);
	std::lock_guard<std::mutex> held(g_liveLock);
	liveFolders().erase(m_path);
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

std::string lookAt(const std::string& path)
{
	namespace fs = std::filesystem;
	const fs::file_status status = fs::symlink_status(path);
	std::string seen = std::to_string(int(status.type())) + " " + std::to_string(int(status.permissions())) + " ";
	if(fs::is_symlink(status))
		return seen + fs::read_symlink(path).string();
	if(fs::is_regular_file(status))
	{
		// Root reads the file whatever its permissions; another user is lent the read permission.
		fs::permissions(path, fs::perms::owner_read, fs::perm_options::add);
		const std::string bytes = readWholeFile(path);
		fs::permissions(path, status.permissions());
		seen += std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>()(bytes));
	}
	return seen;
}

std::string permissionsOf(const std::string& path)
{
	struct stat status;
	if(lstat(path.c_str(), &status) != 0)
		return "nothing";
	char text[8];
	std::snprintf(text, sizeof(text), "%04o", unsigned(status.st_mode & 07777));
	return text;
}

std::string lookAtFolder(const std::string& folder)
{
	std::set<std::string> names;
	for(const auto& entry : std::filesystem::directory_iterator(folder))
		names.insert(entry.path().filename().string());
	std::string seen;
	for(const std::string& name : names)
		seen += name + ": " + lookAt(folder + name) + "\n";
	return seen;
}
