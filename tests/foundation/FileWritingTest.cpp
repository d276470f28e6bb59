#include "foundation/FileWriting.h"

#include "support/AsNobody.h"
#include "support/TempFolder.h"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// What may be at the path a file is written to. The path is "file" in a folder; what a link leads
// to lies in another folder, as in a dotfiles folder.
struct Scene
{
	const char* m_what;
	std::function<void(const std::string& folder, const std::string& other)> m_make;
	// What replacing or appending comes to; the name of the file the bytes land in, if any, with
	// "other/" for the other folder.
	FileWrite m_result;
	const char* m_lands;
	// What creating a new file there comes to.
	FileWrite m_created;
};

const std::string OLD = "old bytes\n";

void linkTo(const std::string& target, const std::string& link)
{
	fs::create_symlink(target, link);
}

const Scene SCENES[] = {
	{"nothing there yet", [](const std::string&, const std::string&) {}, FileWrite::WRITTEN, "file",
		FileWrite::WRITTEN},
	{"a regular file only its owner may read",
		[](const std::string& folder, const std::string&) {
			writeWholeFile(folder + "file", OLD);
			chmod((folder + "file").c_str(), 0600);
		},
		FileWrite::WRITTEN, "file", FileWrite::EXISTS},
	{"a link to a file in the other folder",
		[](const std::string& folder, const std::string& other) {
			writeWholeFile(other + "kept", OLD);
			linkTo(other + "kept", folder + "file");
		},
		FileWrite::WRITTEN, "other/kept", FileWrite::EXISTS},
	{"a relative link to a relative link to a file",
		[](const std::string& folder, const std::string& other) {
			writeWholeFile(other + "kept", OLD);
			linkTo("kept", other + "hop");
			linkTo("../" + fs::path(other).parent_path().filename().string() + "/hop", folder + "file");
		},
		FileWrite::WRITTEN, "other/kept", FileWrite::EXISTS},
	{"a link to nothing",
		[](const std::string& folder, const std::string& other) { linkTo(other + "gone", folder + "file"); },
		FileWrite::DANGLING_LINK, nullptr, FileWrite::EXISTS},
	{"a link into a folder that is not there",
		[](const std::string& folder, const std::string& other) { linkTo(other + "gone/file", folder + "file"); },
		FileWrite::DANGLING_LINK, nullptr, FileWrite::EXISTS},
	{"a link to itself", [](const std::string& folder, const std::string&) { linkTo("file", folder + "file"); },
		FileWrite::ENDLESS_LINK, nullptr, FileWrite::EXISTS},
	{"two links in a circle",
		[](const std::string& folder, const std::string& other) {
			linkTo(folder + "file", other + "back");
			linkTo(other + "back", folder + "file");
		},
		FileWrite::ENDLESS_LINK, nullptr, FileWrite::EXISTS},
	{"a named pipe", [](const std::string& folder, const std::string&) { mkfifo((folder + "file").c_str(), 0644); },
		FileWrite::NOT_REGULAR, nullptr, FileWrite::EXISTS},
	{"a link to a named pipe",
		[](const std::string& folder, const std::string& other) {
			mkfifo((other + "pipe").c_str(), 0644);
			linkTo(other + "pipe", folder + "file");
		},
		FileWrite::NOT_REGULAR, nullptr, FileWrite::EXISTS},
	{"a folder", [](const std::string& folder, const std::string&) { fs::create_directory(folder + "file"); },
		FileWrite::NOT_REGULAR, nullptr, FileWrite::EXISTS},
};

// Whether a pipe in the folders, read without waiting, holds anything.
bool anyPipeHoldsBytes(const std::vector<std::string>& folders)
{
	for(const std::string& folder : folders)
		for(const auto& entry : fs::directory_iterator(folder))
		{
			if(!fs::is_fifo(fs::symlink_status(entry.path())))
				continue;
			const int reader = open(entry.path().c_str(), O_RDONLY | O_NONBLOCK);
			char byte = 0;
			const bool holds = reader >= 0 && read(reader, &byte, 1) == 1;
			if(reader >= 0)
				close(reader);
			if(holds)
				return true;
		}
	return false;
}

// Each operation in each scene, in fresh folders. A pipe has a reader open all along, so that a
// write that should not have opened it does not wait but leaves its bytes in it.
void forEachScene(const std::function<void(const Scene&, const std::string& folder, const std::string& other)>& run)
{
	for(const Scene& scene : SCENES)
	{
		SCOPED_TRACE(scene.m_what);
		TempFolder folder;
		TempFolder other;
		scene.m_make(folder.path(), other.path());
		std::vector<int> readers;
		for(const std::string& place : {folder.path(), other.path()})
			for(const auto& entry : fs::directory_iterator(place))
				if(fs::is_fifo(fs::symlink_status(entry.path())))
					readers.push_back(open(entry.path().c_str(), O_RDONLY | O_NONBLOCK));
		run(scene, folder.path(), other.path());
		EXPECT_FALSE(anyPipeHoldsBytes({folder.path(), other.path()}));
		for(int reader : readers)
			close(reader);
	}
}

std::string landing(const char* lands, const std::string& folder, const std::string& other)
{
	const std::string name = lands;
	return name.rfind("other/", 0) == 0 ? other + name.substr(6) : folder + name;
}
}

// The bytes land in the file the path names, through every link, and everything else stays as it
// was: the links, the permissions of a replaced file, and no temporary file is left. Where the
// write is refused, nothing at all changes.
TEST(FileWriting, ReplacingAndAppendingWriteThroughLinksAndRefuseAnythingButARegularFile)
{
	const struct
	{
		const char* m_what;
		FileWrite (*m_write)(const std::string& path, std::string_view bytes);
		bool m_appends;
	} operations[] = {{"replacing", replaceFile, false}, {"appending", appendToFile, true}};
	for(const auto& operation : operations)
	{
		SCOPED_TRACE(operation.m_what);
		forEachScene([&operation](const Scene& scene, const std::string& folder, const std::string& other) {
			const std::string before = lookAtFolder(folder) + lookAtFolder(other);
			const std::string lands = scene.m_lands ? landing(scene.m_lands, folder, other) : std::string();
			const bool existed = scene.m_lands && fs::exists(lands);
			std::string target;
			EXPECT_EQ(findWriteTarget(folder + "file", target), scene.m_result);
			EXPECT_EQ(operation.m_write(folder + "file", "new bytes\n"), scene.m_result);
			if(scene.m_lands)
			{
				EXPECT_TRUE(fs::equivalent(target, lands)) << target;
				EXPECT_EQ(readWholeFile(lands), (operation.m_appends && existed ? OLD : "") + "new bytes\n");
				if(existed)
					writeWholeFile(lands, OLD);
				else
					fs::remove(lands);
			}
			EXPECT_EQ(lookAtFolder(folder) + lookAtFolder(other), before);
		});
	}
}

// A new file is made only where nothing at all is: no file, link or pipe there is opened or
// replaced.
TEST(FileWriting, ANewFileIsMadeOnlyWhereNothingIs)
{
	forEachScene([](const Scene& scene, const std::string& folder, const std::string& other) {
		const std::string before = lookAtFolder(folder) + lookAtFolder(other);
		FileWrite result = FileWrite::NOT_WRITTEN;
		SDL_RWops* file = createNewFile(folder + "file", result);
		EXPECT_EQ(result, scene.m_created);
		EXPECT_EQ(file != nullptr, scene.m_created == FileWrite::WRITTEN);
		if(!file)
		{
			EXPECT_EQ(lookAtFolder(folder) + lookAtFolder(other), before);
			return;
		}
		EXPECT_EQ(SDL_RWwrite(file, "new", 1, 3), 3u);
		EXPECT_EQ(SDL_RWclose(file), 0);
		EXPECT_EQ(readWholeFile(folder + "file"), "new");
	});
}

// A folder that is not there, or one this user may not make files in (a preference folder left
// to root by a run with sudo, say): nothing is written, and the look before a write says so, so that
// the player can be told before anything is lost.
TEST(FileWriting, NothingIsWrittenInAFolderThatIsNotThereOrNotTheUsers)
{
	TempFolder folder;
	const std::string path = folder.file("missing/file");
	std::string target;
	EXPECT_EQ(findWriteTarget(path, target), FileWrite::NOT_OPENED);
	EXPECT_EQ(replaceFile(path, "new"), FileWrite::NOT_OPENED);
	EXPECT_EQ(appendToFile(path, "new"), FileWrite::NOT_OPENED);
	FileWrite result = FileWrite::WRITTEN;
	EXPECT_EQ(createNewFile(path, result), nullptr);
	EXPECT_EQ(result, FileWrite::NOT_OPENED);
	EXPECT_TRUE(fs::is_empty(folder.path()));

	// Root makes files anywhere: the folder's owner's own look is taken by "nobody".
	const std::string kept = folder.file("kept");
	writeWholeFile(kept, "old");
	fs::permissions(kept, fs::perms::all);
	fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
	const std::string seen = runAsNobody([&folder, &kept] {
		std::string found;
		return std::to_string(int(findWriteTarget(kept, found))) + " " +
			std::to_string(int(findWriteTarget(folder.file("new"), found))) + " " +
			std::to_string(int(replaceFile(kept, "new")));
	});
	const std::string refused = std::to_string(int(FileWrite::NOT_OPENED));
	EXPECT_EQ(seen, refused + " " + refused + " " + refused);
	EXPECT_EQ(readWholeFile(kept), "old");
}
