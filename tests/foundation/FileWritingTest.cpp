#include "foundation/FileWriting.h"

#include "support/ClientsAtOnce.h"
#include "support/FileCallStops.h"
#include "support/FileSizeLimit.h"
#include "support/FolderLacks.h"
#include "support/Sandbox.h"
#include "support/OtherUser.h"
#include "support/TempFolder.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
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

std::string resultText(FileWrite result)
{
	return std::to_string(int(result));
}

// A fresh folder by the path the system gives its files, as the stopped calls name them.
std::string realFolder(const TempFolder& folder)
{
	return fs::canonical(folder.path()).string() + "/";
}

std::set<std::string> namesIn(const std::string& folder)
{
	std::set<std::string> names;
	for(const auto& entry : fs::directory_iterator(folder))
		names.insert(entry.path().filename().string());
	return names;
}

// A stopped call with the names of a file that has none yet (its entry in /proc, or what the
// system shows for it) as "<unnamed>". The folder it would be in may have spaces in its path.
std::string withUnnamed(const std::string& call)
{
	static const std::regex unnamed(R"(/proc/self/fd/\d+|/.*?/#\d+ \(deleted\))");
	return std::regex_replace(call, unnamed, "<unnamed>");
}

// How a stopped rename that fails where a file has the new name ends.
const std::string NO_REPLACE = " replacing nothing";

bool endsWith(const std::string& text, const std::string& end)
{
	return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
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
		EXPECT_EQ(createNewFile(folder + "file", "new"), scene.m_created);
		if(scene.m_created != FileWrite::WRITTEN)
		{
			EXPECT_EQ(lookAtFolder(folder) + lookAtFolder(other), before);
			return;
		}
		EXPECT_EQ(readWholeFile(folder + "file"), "new");
		EXPECT_EQ(namesIn(folder), std::set<std::string>{"file"});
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
	EXPECT_EQ(createNewFile(path, "new"), FileWrite::NOT_OPENED);
	EXPECT_TRUE(fs::is_empty(folder.path()));

	// A folder that may be read and entered but not written, with a file in it anyone may write.
	const std::string kept = folder.file("kept");
	writeWholeFile(kept, "old");
	fs::permissions(kept, fs::perms::all);
	fs::permissions(folder.path(), fs::perms(0555));
	const std::string seen = runBoundByPermissions([&folder, &kept] {
		std::string found;
		return std::to_string(int(findWriteTarget(kept, found))) + " " +
			std::to_string(int(findWriteTarget(folder.file("new"), found))) + " " +
			std::to_string(int(replaceFile(kept, "new"))) + " " +
			std::to_string(int(createNewFile(folder.file("new"), "new")));
	});
	const std::string refused = std::to_string(int(FileWrite::NOT_OPENED));
	EXPECT_EQ(seen, refused + " " + refused + " " + refused + " " + refused);
	EXPECT_EQ(readWholeFile(kept), "old");
}

// A file the client makes is the player's alone, whichever way it is written: the umask may take
// more away, never give more. A file that is there keeps its own permissions, replaced or appended to.
TEST(FileWriting, NewFilesAreTheOwnersAloneUnderAnyUmaskAndAFileThereKeepsItsPermissions)
{
	const struct
	{
		mode_t m_umask;
		mode_t m_new;
	} cases[] = {{077, 0600}, {022, 0600}, {0, 0600}, {0277, 0400}};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "umask 0" << std::oct << c.m_umask);
		TempFolder folder;
		for(const char* name : {"kept replaced", "kept appended"})
		{
			writeWholeFile(folder.file(name), OLD);
			chmod(folder.file(name).c_str(), 0640);
		}
		const mode_t saved = umask(c.m_umask);
		EXPECT_EQ(replaceFile(folder.file("replaced"), "new"), FileWrite::WRITTEN);
		EXPECT_EQ(appendToFile(folder.file("appended"), "new"), FileWrite::WRITTEN);
		EXPECT_EQ(createNewFile(folder.file("created"), "new"), FileWrite::WRITTEN);
		EXPECT_EQ(replaceFile(folder.file("kept replaced"), "new"), FileWrite::WRITTEN);
		EXPECT_EQ(appendToFile(folder.file("kept appended"), "new"), FileWrite::WRITTEN);
		umask(saved);
		const auto permissions = [&folder](const char* name) { return int(fs::status(folder.file(name)).permissions()); };
		for(const char* name : {"replaced", "appended", "created"})
			EXPECT_EQ(permissions(name), int(c.m_new)) << name;
		for(const char* name : {"kept replaced", "kept appended"})
			EXPECT_EQ(permissions(name), 0640) << name;
	}
}

// A file's bytes reach the disk before the file takes its name, and the name after: a crash soon
// after a save or a screenshot leaves the old file or the new one (or none), never an empty or a cut
// one. Where the file system can, the new file has no name at all until its bytes are on the disk; a
// new file takes its name only where nothing is. Where the disk does not take the bytes, what was
// there stays and the write says it failed.
TEST(FileWriting, AWrittenFileReachesTheDiskBeforeItTakesItsNameAndTheNameAfter)
{
	TempFolder temporary;
	const std::string folder = realFolder(temporary);
	const std::string path = folder + "file";
	const std::string saving = path + ".saving-0";
	const std::string syncedFolder = "fsync " + folder.substr(0, folder.size() - 1);
	const struct
	{
		const char* m_what;
		FileWrite (*m_write)(const std::string& path, std::string_view bytes);
		// Whether a file is there before.
		bool m_replacing;
		// The calls that make, bring to the disk and name the new file, where it is made without a name
		// and where at one.
		std::vector<std::string> m_unnamed;
		std::vector<std::string> m_named;
	} operations[] = {
		{"replacing a file", replaceFile, true,
			{"fsync <unnamed>", "link <unnamed> " + saving, "rename " + saving + " " + path, syncedFolder},
			{"create " + saving, "fsync " + saving, "rename " + saving + " " + path, syncedFolder}},
		{"making a new file", createNewFile, false, {"fsync <unnamed>", "link <unnamed> " + path, syncedFolder},
			{"create " + saving, "fsync " + saving, "rename " + saving + " " + path + NO_REPLACE,
				syncedFolder}},
	};
	for(const auto& operation : operations)
		for(Making making : MAKINGS)
		{
			SCOPED_TRACE(std::string(operation.m_what) + ", " + makingName(making));
			const auto before = [&] {
				fs::remove(path);
				if(operation.m_replacing)
					writeWholeFile(path, OLD);
			};
			before();
			const FileCalls calls = stopAtFileCalls([making](const std::string& call) { return failForMaking(making, call); },
				[&] { return resultText(operation.m_write(path, "new")); });
			if(!calls.m_unavailable.empty())
				GTEST_SKIP() << calls.m_unavailable;
			ASSERT_TRUE(calls.m_ended);
			EXPECT_EQ(calls.m_result, resultText(FileWrite::WRITTEN));
			std::vector<std::string> namings;
			for(const std::string& call : calls.m_calls)
				for(const char* kind : {"create ", "fsync ", "link ", "rename "})
					if(call.rfind(kind, 0) == 0)
						namings.push_back(withUnnamed(call));
			EXPECT_EQ(namings, making == Making::UNNAMED ? operation.m_unnamed : operation.m_named);
			EXPECT_EQ(readWholeFile(path), "new");
			// Nothing of the save's own is left on the file: a copy the player keeps with its mode (cp -a)
			// at a name like a save's new file's would be taken for a leftover.
			EXPECT_EQ(fs::status(path).permissions() & fs::perms::sticky_bit, fs::perms::none);

			before();
			const std::string unchanged = lookAtFolder(folder);
			const FileCalls failed = stopAtFileCalls(
				[making](const std::string& call) {
					return call.rfind("fsync ", 0) == 0 ? EIO : failForMaking(making, call);
				},
				[&] { return resultText(operation.m_write(path, "newer")); });
			ASSERT_TRUE(failed.m_ended);
			EXPECT_EQ(failed.m_result, resultText(FileWrite::NOT_WRITTEN));
			EXPECT_EQ(lookAtFolder(folder), unchanged);
		}
}

// A new file (a screenshot) never takes the place of a file that another client makes at its name
// while it is written, up to the moment it takes the name: it is not written, and the other file
// stays whole, however the file system makes and names new files. (Where it has neither a rename that
// replaces nothing nor hard links, a file made just before the name is taken is replaced: a window of
// one call, not looked at here.)
TEST(FileWriting, ANewFileTakesItsNameOnlyWhereNothingIsAtThatMoment)
{
	const struct
	{
		const char* m_what;
		Making m_making;
		unsigned m_lacks;
	} fileSystems[] = {
		{"files made without a name", Making::UNNAMED, LACKS_NOTHING},
		{"files made at a name", Making::NAMED, LACKS_NOTHING},
		{"without a rename that replaces nothing", Making::NAMED, LACKS_RENAME_NOREPLACE},
	};
	for(const auto& fileSystem : fileSystems)
	{
		SCOPED_TRACE(fileSystem.m_what);
		TempFolder temporary;
		const std::string folder = realFolder(temporary);
		const std::string path = folder + "file";
		const std::string theirs = "their picture";
		const FileCalls calls = stopAtFileCalls(
			[&](const std::string& call) {
				const int made = failForMaking(fileSystem.m_making, call);
				const int error = made ? made : failWhatFolderLacks(fileSystem.m_lacks, call);
				// The other file is made just before the call by which this file system gives the new
				// file the name.
				const bool naming = (call.rfind("link ", 0) == 0 || call.rfind("rename ", 0) == 0) &&
					(endsWith(call, " " + path) || endsWith(call, " " + path + NO_REPLACE));
				if(naming && error == 0 && !fs::exists(path))
					writeWholeFile(path, theirs);
				return error;
			},
			[&path] { return resultText(createNewFile(path, "my picture")); });
		if(!calls.m_unavailable.empty())
			GTEST_SKIP() << calls.m_unavailable;
		ASSERT_TRUE(calls.m_ended);
		EXPECT_EQ(calls.m_result, resultText(FileWrite::EXISTS));
		EXPECT_EQ(readWholeFile(path), theirs);
		EXPECT_EQ(namesIn(folder), std::set<std::string>{"file"});
	}
}

// A folder whose file system has neither files without a name nor a rename that replaces nothing, and
// refuses hard links, by whichever error its kind refuses them with: a new file (a screenshot) lands
// all the same, whole, and a second one at its name is refused.
TEST(FileWriting, ANewFileLandsWhereTheFolderRefusesHardLinksByAnyError)
{
	const struct
	{
		const char* m_what;
		int m_error;
	} refusals[] = {
		{"FAT", EPERM},
		{"network and FUSE file systems", EOPNOTSUPP},
		{"FUSE file systems without the call", ENOSYS},
	};
	for(const auto& refusal : refusals)
	{
		SCOPED_TRACE(refusal.m_what);
		TempFolder temporary;
		const std::string folder = realFolder(temporary);
		const std::string path = folder + "file";
		const auto fileSystem = [&refusal](const std::string& call) {
			if(call.rfind("link ", 0) == 0)
				return refusal.m_error;
			return failWhatFolderLacks(LACKS_UNNAMED_FILES | LACKS_RENAME_NOREPLACE, call);
		};
		for(const char* picture : {"the first picture", "the second picture"})
		{
			SCOPED_TRACE(picture);
			const FileCalls calls = stopAtFileCalls(fileSystem, [&] { return resultText(createNewFile(path, picture)); });
			if(!calls.m_unavailable.empty())
				GTEST_SKIP() << calls.m_unavailable;
			ASSERT_TRUE(calls.m_ended);
			EXPECT_EQ(calls.m_result,
				resultText(picture == std::string("the first picture") ? FileWrite::WRITTEN : FileWrite::EXISTS));
			EXPECT_EQ(readWholeFile(path), "the first picture");
			EXPECT_EQ(namesIn(folder), std::set<std::string>{"file"});
		}
	}
}

// FAT keeps no mark on a save's new file: a save over a file that is there lands all the same, the
// file keeping its permissions, save after save.
TEST(FileWriting, SavesOverAFileLandWhereTheFileSystemKeepsNoMark)
{
	TempFolder temporary;
	const std::string folder = realFolder(temporary);
	const std::string path = folder + "file";
	writeWholeFile(path, OLD);
	chmod(path.c_str(), 0640);
	for(const char* bytes : {"first", "second"})
	{
		SCOPED_TRACE(bytes);
		const FileCalls calls = stopAtFileCalls([](const std::string& call) { return failWhatFolderLacks(FAT, call); },
			[&] { return resultText(replaceFile(path, bytes)); });
		if(!calls.m_unavailable.empty())
			GTEST_SKIP() << calls.m_unavailable;
		ASSERT_TRUE(calls.m_ended);
		EXPECT_EQ(calls.m_result, resultText(FileWrite::WRITTEN));
		EXPECT_EQ(readWholeFile(path), bytes);
		EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
		EXPECT_EQ(namesIn(folder), std::set<std::string>{"file"});
	}
}

// Clients of one player save one file at one moment, or a save is stopped half way (the client
// killed) and leaves its new file beside the one it replaces. Every save that is not stopped lands
// whole, the last one staying; the next save of a file takes away what a stopped save of it left,
// and nothing else: not another client's new file, not what another file's save left, not a file of
// the player's that only has the name a save gives its new file. In a folder without locks, nothing
// tells a stopped save's file from another client's save under way: it stays.
TEST(FileWriting, SavesOfOneFileByClientsAtOnceAllLandAndOnlyStoppedSavesLeftoversGo)
{
	const bool NAMED_ONLY = true;
	const struct
	{
		const char* m_what;
		// What each client saves, and to which file of the folder ("file" or "other", both there).
		std::vector<std::pair<const char*, const char*>> m_saves;
		std::vector<Step> m_steps;
		// What "file" holds at the end, and what the folder.
		const char* m_final;
		std::set<std::string> m_names;
		// Files of the player's at the first temporary names, made before.
		int m_playersFiles = 0;
		// Where new files are made without a name, they are locked before anyone can see them.
		bool m_namedOnly = false;
		unsigned m_lacks = LACKS_NOTHING;
	} cases[] = {
		{"a save's new file renamed into place while another client clears leftovers and a third makes its own",
			{{"file", "first"}, {"file", "clearing"}, {"file", "third"}},
			{{0, "rename @file.saving-0"}, {1, "lock @file.saving-0"}, {0, TO_ITS_END},
				{2, "rename @file.saving-0"}, {1, TO_ITS_END}, {2, TO_ITS_END}},
			"third", {"file", "other"}},
		{"a save's new file made and not yet locked while another client clears leftovers",
			{{"file", "first"}, {"file", "clearing"}}, {{0, "lock @file.saving-0"}, {1, TO_ITS_END}, {0, TO_ITS_END}},
			"first", {"file", "other"}, 0, NAMED_ONLY},
		{"another client's save held before its rename", {{"file", "theirs"}, {"file", "mine"}},
			{{0, "rename"}, {1, TO_ITS_END}, {0, TO_ITS_END}}, "theirs", {"file", "other"}},
		{"another client's save held before its rename, in a folder without locks",
			{{"file", "theirs"}, {"file", "mine"}}, {{0, "rename"}, {1, TO_ITS_END}, {0, TO_ITS_END}}, "theirs",
			{"file", "other"}, 0, false, LACKS_LOCKS},
		{"a save killed before its rename, in a folder without locks", {{"file", "lost"}, {"file", "next"}},
			{{0, "rename", KILL}, {1, TO_ITS_END}}, "next", {"file", "other", "file.saving-0"}, 0, false, LACKS_LOCKS},
		{"a save killed while writing", {{"file", "lost"}, {"file", "next"}}, {{0, "fsync", KILL}, {1, TO_ITS_END}},
			"next", {"file", "other"}},
		{"a save killed before its rename", {{"file", "lost"}, {"file", "next"}},
			{{0, "rename", KILL}, {1, TO_ITS_END}}, "next", {"file", "other"}},
		{"a save of another file killed before its rename", {{"other", "lost"}, {"file", "next"}},
			{{0, "rename", KILL}, {1, TO_ITS_END}}, "next", {"file", "other", "other.saving-0"}},
		{"the player's files at the first eight temporary names, and a save killed before its rename",
			{{"file", "lost"}, {"file", "next"}}, {{0, "rename", KILL}, {1, TO_ITS_END}}, "next",
			{"file", "other", "file.saving-0", "file.saving-1", "file.saving-2", "file.saving-3", "file.saving-4",
				"file.saving-5", "file.saving-6", "file.saving-7"},
			8},
	};
	for(const auto& c : cases)
	{
		for(Making making : MAKINGS)
		{
			if(c.m_namedOnly && making == Making::UNNAMED)
				continue;
			SCOPED_TRACE(std::string(c.m_what) + ", " + makingName(making));
			TempFolder temporary;
			const std::string folder = realFolder(temporary);
			writeWholeFile(folder + "file", OLD);
			writeWholeFile(folder + "other", OLD);
			std::vector<std::string> playersFiles;
			for(int number = 0; number < c.m_playersFiles; ++number)
			{
				playersFiles.push_back(folder + "file.saving-" + std::to_string(number));
				writeWholeFile(playersFiles.back(), "the player's own " + std::to_string(number));
			}
			std::vector<std::unique_ptr<Client>> clients;
			for(const auto& [file, bytes] : c.m_saves)
			{
				const std::string path = folder + file;
				const std::string saved = bytes;
				clients.push_back(std::make_unique<Client>(
					[path, saved] { return resultText(replaceFile(path, saved)); }, making, c.m_lacks));
			}
			const std::vector<std::string> results = play(clients, c.m_steps, folder);
			if(clients.front()->unavailable())
				GTEST_SKIP() << results.front();
			const std::vector<std::string> written(clients.size(), resultText(FileWrite::WRITTEN));
			EXPECT_EQ(results, withKills(written, c.m_steps));
			EXPECT_EQ(readWholeFile(folder + "file"), c.m_final);
			EXPECT_EQ(namesIn(folder), c.m_names);
			for(int number = 0; number < c.m_playersFiles; ++number)
				EXPECT_EQ(readWholeFile(playersFiles[size_t(number)]), "the player's own " + std::to_string(number));
		}
	}
}

// A save killed at any of its calls (the client killed, the machine off) leaves nothing beside the
// file that the next save of it does not take away, whether the file system makes new files without
// a name or only at one, and whether the file was there or is saved for the first time. The file then
// holds the next save, with its own permissions or a new file's, and nothing of the saves' own.
TEST(FileWriting, WhatASaveKilledAtAnyCallLeftGoesWithTheNextSave)
{
	const struct
	{
		const char* m_what;
		bool m_there;
		fs::perms m_permissions;
	} files[] = {{"a file there", true, fs::perms(0640)}, {"the first save", false, fs::perms(0600)}};
	for(const auto& file : files)
	{
		for(Making making : MAKINGS)
		{
			SCOPED_TRACE(std::string(file.m_what) + ", " + makingName(making));
			const auto fileSystem = [making](const std::string& call) { return failForMaking(making, call); };
			// Far more calls than a save makes: a save that never ends fails past them.
			const size_t MOST_CALLS = 200;
			size_t stop = 0;
			for(; stop < MOST_CALLS; ++stop)
			{
				SCOPED_TRACE("killed before call " + std::to_string(stop));
				TempFolder temporary;
				const std::string folder = realFolder(temporary);
				const std::string path = folder + "file";
				if(file.m_there)
				{
					writeWholeFile(path, OLD);
					chmod(path.c_str(), 0640);
				}
				size_t seen = 0;
				const FileCalls killed = stopAtFileCalls(
					[&](const std::string& call) {
						if(seen++ == stop)
							::kill(getpid(), SIGKILL);
						return fileSystem(call);
					},
					[&path] { return resultText(replaceFile(path, "lost")); });
				if(!killed.m_unavailable.empty())
					GTEST_SKIP() << killed.m_unavailable;
				if(killed.m_ended)
					break;
				const FileCalls next = stopAtFileCalls(fileSystem, [&path] { return resultText(replaceFile(path, "next")); });
				EXPECT_EQ(next.m_result, resultText(FileWrite::WRITTEN));
				EXPECT_EQ(readWholeFile(path), "next");
				EXPECT_EQ(namesIn(folder), std::set<std::string>{"file"});
				EXPECT_EQ(fs::status(path).permissions(), file.m_permissions);
			}
			if(stop == MOST_CALLS)
				ADD_FAILURE() << "the save never ran to its end";
		}
	}
}

// A new file killed at any of its calls (the client killed while it writes a screenshot, the machine
// off) leaves at its name nothing or the whole file, however the file system makes and names new
// files; the next write there finds the file there whole, or makes it, and takes away what the stopped
// one left beside it.
TEST(FileWriting, ANewFileKilledAtAnyCallIsNothingOrWholeAtItsName)
{
	const struct
	{
		const char* m_what;
		Making m_making;
		unsigned m_lacks;
	} fileSystems[] = {
		{"files made without a name", Making::UNNAMED, LACKS_NOTHING},
		{"files made at a name", Making::NAMED, LACKS_NOTHING},
		{"without a rename that replaces nothing", Making::NAMED, LACKS_RENAME_NOREPLACE},
		{"without either", Making::NAMED, LACKS_HARD_LINKS | LACKS_RENAME_NOREPLACE},
	};
	const std::string whole = "the whole picture";
	for(const auto& fileSystem : fileSystems)
	{
		SCOPED_TRACE(fileSystem.m_what);
		const auto lacking = [&fileSystem](const std::string& call) {
			const int error = failForMaking(fileSystem.m_making, call);
			return error ? error : failWhatFolderLacks(fileSystem.m_lacks, call);
		};
		for(size_t stop = 0;; ++stop)
		{
			SCOPED_TRACE("killed before call " + std::to_string(stop));
			TempFolder temporary;
			const std::string folder = realFolder(temporary);
			const std::string path = folder + "file";
			size_t seen = 0;
			const FileCalls killed = stopAtFileCalls(
				[&](const std::string& call) {
					if(seen++ == stop)
						::kill(getpid(), SIGKILL);
					return lacking(call);
				},
				[&path, &whole] { return resultText(createNewFile(path, whole)); });
			if(!killed.m_unavailable.empty())
				GTEST_SKIP() << killed.m_unavailable;
			const bool there = fs::exists(fs::symlink_status(path));
			if(there)
			{
				EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
				EXPECT_EQ(readWholeFile(path), whole);
				EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0600));
			}
			if(killed.m_ended)
			{
				EXPECT_EQ(killed.m_result, resultText(FileWrite::WRITTEN));
				EXPECT_TRUE(there);
				break;
			}
			const FileCalls next = stopAtFileCalls(lacking, [&path] { return resultText(createNewFile(path, "next")); });
			EXPECT_EQ(next.m_result, resultText(there ? FileWrite::EXISTS : FileWrite::WRITTEN));
			EXPECT_EQ(readWholeFile(path), there ? whole : "next");
			EXPECT_EQ(namesIn(folder), std::set<std::string>{"file"});
		}
	}
}

// A sandbox may hide /proc, through which a file made without a name is given one: saves then make
// their new file at a name, and land.
TEST(FileWriting, SavesLandWhereProcIsHidden)
{
	TempFolder temporary;
	const std::string folder = realFolder(temporary);
	const std::string path = folder + "file";
	writeWholeFile(path, OLD);
	std::string unavailable;
	const std::string result = runInSandbox(Sandbox::HIDDEN_PROC, [&path] { return resultText(replaceFile(path, "new")); }, unavailable);
	if(!unavailable.empty())
		GTEST_SKIP() << unavailable;
	EXPECT_EQ(result, resultText(FileWrite::WRITTEN));
	EXPECT_EQ(readWholeFile(path), "new");
	EXPECT_EQ(namesIn(folder), std::set<std::string>{"file"});
}

// Two clients append to a file that is not there yet (a chat tab saved by two clients at once), and
// both make it at one moment: each append lands.
TEST(FileWriting, AppendsOfClientsMakingTheFileAtOnceBothLand)
{
	TempFolder temporary;
	const std::string folder = realFolder(temporary);
	const std::string path = folder + "file";
	std::vector<std::unique_ptr<Client>> clients;
	for(const char* tab : {"my tab\n", "their tab\n"})
	{
		const std::string bytes = tab;
		clients.push_back(
			std::make_unique<Client>([&path, bytes] { return resultText(appendToFile(path, bytes)); }, Making::UNNAMED));
	}
	const std::vector<std::string> results = play(clients, {{0, "create @file"}, {1, TO_ITS_END}, {0, TO_ITS_END}}, folder);
	if(clients.front()->unavailable())
		GTEST_SKIP() << results.front();
	EXPECT_EQ(results, std::vector<std::string>(2, resultText(FileWrite::WRITTEN)));
	EXPECT_EQ(readWholeFile(path), "their tab\nmy tab\n");
}

// Two clients append to one file at one moment (saved chat tabs), and one append fails: the disk is
// full, here a file-size limit. The failed append is cut back to what the file held before it or
// goes with the file it made, and what the other client appended meanwhile stays.
TEST(FileWriting, AFailedAppendCutsNoAppendOfAnotherClient)
{
	const std::string theirs = "their tab\n";
	const struct
	{
		const char* m_what;
		bool m_existing;
		std::vector<Step> m_steps;
	} cases[] = {
		{"another client appends while the failing append writes", true,
			{{0, "write @file"}, {1, "lock @file"}, {0, TO_ITS_END}, {1, TO_ITS_END}}},
		{"another client appends while the failing first append writes the file it made", false,
			{{0, "write @file"}, {1, "lock @file"}, {0, TO_ITS_END}, {1, TO_ITS_END}}},
		{"another client appends to the file the failing append made before it has the lock", false,
			{{0, "lock @file"}, {1, TO_ITS_END}, {0, TO_ITS_END}}},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.m_what);
		TempFolder temporary;
		const std::string folder = realFolder(temporary);
		const std::string path = folder + "file";
		const std::string before = c.m_existing ? OLD : "";
		if(c.m_existing)
			writeWholeFile(path, OLD);
		std::vector<std::unique_ptr<Client>> clients;
		// The failing append reaches the disk with a few of its bytes, no more.
		const rlim_t room = before.size() + 3;
		clients.push_back(std::make_unique<Client>(
			[&path, room] {
				FileSizeLimit full(room);
				return resultText(appendToFile(path, "my tab, longer than the room left\n"));
			},
			Making::UNNAMED));
		clients.push_back(
			std::make_unique<Client>([&path, &theirs] { return resultText(appendToFile(path, theirs)); }, Making::UNNAMED));
		const std::vector<std::string> results = play(clients, c.m_steps, folder);
		if(clients.front()->unavailable())
			GTEST_SKIP() << results.front();
		EXPECT_EQ(results,
			(std::vector<std::string>{resultText(FileWrite::NOT_WRITTEN), resultText(FileWrite::WRITTEN)}));
		EXPECT_EQ(readWholeFile(path), before + theirs);
	}

	// Another program holding the file locked for longer than an append takes does not keep the
	// client waiting: the append is not made, and says so, after about a second however long each
	// look at the lock takes (a busy machine).
	const struct
	{
		const char* m_what;
		std::chrono::milliseconds m_lockCall;
	} machines[] = {
		{"a quiet machine", std::chrono::milliseconds(0)},
		{"a busy machine", std::chrono::milliseconds(10)},
	};
	for(const auto& machine : machines)
	{
		SCOPED_TRACE(machine.m_what);
		TempFolder folder;
		const std::string path = folder.file("file");
		writeWholeFile(path, OLD);
		const int holder = open(path.c_str(), O_RDONLY | O_CLOEXEC);
		ASSERT_EQ(flock(holder, LOCK_EX), 0);
		const FileCalls held = stopAtFileCalls(
			[&machine](const std::string& call) {
				if(call.rfind("lock ", 0) == 0)
					std::this_thread::sleep_for(machine.m_lockCall);
				return 0;
			},
			[&path] {
				const auto start = std::chrono::steady_clock::now();
				const std::string result = resultText(appendToFile(path, "new bytes\n"));
				const auto waited = std::chrono::steady_clock::now() - start;
				return result + (waited < std::chrono::seconds(2) ? "" : " after 2 s and more");
			});
		close(holder);
		if(!held.m_unavailable.empty())
			GTEST_SKIP() << held.m_unavailable;
		EXPECT_TRUE(held.m_ended) << "the append waited for the lock";
		EXPECT_EQ(held.m_result, resultText(FileWrite::NOT_OPENED));
		EXPECT_EQ(readWholeFile(path), OLD);
	}
}

// Several clients save one file many times at once, while it is read: every save lands, and every
// read finds one save whole.
TEST(FileWriting, ManyClientsSavingOneFileManyTimesEachLandWhole)
{
	const int CLIENTS = 8;
	const int SAVES = 200;
	TempFolder folder;
	const std::string path = folder.file("file");
	// Save `save` of client `client`: its letter, as many times as its number says, and a line end.
	const auto saved = [](int client, int save) { return std::string(size_t(200 + save % 40 * 50), char('a' + client)) + "\n"; };
	writeWholeFile(path, saved(0, 0));
	std::vector<pid_t> children;
	for(int client = 0; client < CLIENTS; ++client)
	{
		const pid_t child = fork();
		ASSERT_GE(child, 0);
		if(child == 0)
		{
			int failed = 0;
			for(int save = 0; save < SAVES; ++save)
				failed += replaceFile(path, saved(client, save)) != FileWrite::WRITTEN;
			_exit(failed > 100 ? 100 : failed);
		}
		children.push_back(child);
	}
	int failed = 0;
	int reads = 0;
	int torn = 0;
	for(size_t running = children.size(); running > 0;)
	{
		const std::string bytes = readWholeFile(path);
		++reads;
		const size_t letters = bytes.size() - 1;
		torn += !(bytes.size() > 1 && bytes.back() == '\n' && letters >= 200 && (letters - 200) % 50 == 0 &&
			bytes.find_first_not_of(bytes[0]) == letters);
		for(pid_t& child : children)
		{
			int status = 0;
			if(child <= 0 || waitpid(child, &status, WNOHANG) != child)
				continue;
			failed += WIFEXITED(status) ? WEXITSTATUS(status) : SAVES;
			child = -1;
			--running;
		}
	}
	EXPECT_EQ(failed, 0);
	EXPECT_EQ(torn, 0) << "of " << reads << " reads";
	EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"file"});
}

// What is at the path may change between the look and the opening. An append then opens no link
// put there and does not wait at a named pipe, with or without a reader, nor writes into one.
TEST(FileWriting, AnAppendTakesNothingPutAtThePathAfterItsLook)
{
	const struct
	{
		const char* m_what;
		bool m_link;
		bool m_reader;
		FileWrite m_result;
	} cases[] = {
		{"a link to a file elsewhere", true, false, FileWrite::NOT_OPENED},
		{"a named pipe without a reader", false, false, FileWrite::NOT_REGULAR},
		{"a named pipe with a reader", false, true, FileWrite::NOT_REGULAR},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.m_what);
		TempFolder folder;
		TempFolder other;
		const std::string path = folder.file("file");
		const std::string kept = other.file("kept");
		writeWholeFile(path, OLD);
		writeWholeFile(kept, OLD);
		std::atomic<int> reader{-1};
		const FileCalls calls = stopAtFileCalls(
			[&](const std::string& call) {
				if(call != "open " + path)
					return 0;
				fs::remove(path);
				if(c.m_link)
					fs::create_symlink(kept, path);
				else
					mkfifo(path.c_str(), 0644);
				if(c.m_reader)
					reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
				return 0;
			},
			[&] {
				const FileWrite result = appendToFile(path, "new bytes\n");
				char byte = 0;
				const bool piped = reader >= 0 && read(reader, &byte, 1) == 1;
				return resultText(result) + (piped ? ", bytes in the pipe" : "");
			});
		if(!calls.m_unavailable.empty())
			GTEST_SKIP() << calls.m_unavailable;
		EXPECT_TRUE(calls.m_ended) << "the append waited at the pipe";
		EXPECT_EQ(calls.m_result, resultText(c.m_result));
		EXPECT_EQ(readWholeFile(kept), OLD);
	}
}

// In a folder that everyone may write and only owners may clear (as /tmp, or a shared install
// folder), a link is followed only when the player or the folder's owner made it; anyone else's
// could lead the player's write into a private file of the player's. Elsewhere links are followed.
TEST(FileWriting, InAFolderEveryoneMayWriteOnlyThePlayersAndTheOwnersLinksAreFollowed)
{
	if(const std::string unavailable = anotherUserUnavailable(); !unavailable.empty())
		GTEST_SKIP() << unavailable;
	const struct
	{
		const char* m_what;
		mode_t m_folderMode;
		uid_t m_folderOwner;
		uid_t m_linkOwner;
		// The path is the player's own link, in a folder of the player's, to the link.
		bool m_throughALink;
		FileWrite m_result;
	} cases[] = {
		{"another user's link", 01777, 0, ANOTHER_USER, false, FileWrite::FOREIGN_LINK},
		{"another user's link reached through the player's", 01777, 0, ANOTHER_USER, true, FileWrite::FOREIGN_LINK},
		{"the player's link", 01777, 0, 0, false, FileWrite::WRITTEN},
		{"the folder owner's link", 01777, ANOTHER_USER, ANOTHER_USER, false, FileWrite::WRITTEN},
		{"another user's link, the folder not sticky", 0777, 0, ANOTHER_USER, false, FileWrite::WRITTEN},
		{"another user's link, the folder its owner's alone", 01755, 0, ANOTHER_USER, false, FileWrite::WRITTEN},
	};
	const struct
	{
		const char* m_what;
		FileWrite (*m_write)(const std::string& path, std::string_view bytes);
	} operations[] = {{"replacing", replaceFile}, {"appending", appendToFile}};
	for(const auto& c : cases)
	{
		for(const auto& operation : operations)
		{
			SCOPED_TRACE(std::string(c.m_what) + ", " + operation.m_what);
			TempFolder shared;
			TempFolder own;
			const std::string link = shared.file("file");
			const std::string file = own.file("private");
			writeWholeFile(file, OLD);
			// The link is made by its owner, in the folder open to everyone; the folder then gets the
			// case's mode.
			ASSERT_EQ(chown(shared.path().c_str(), c.m_folderOwner, c.m_folderOwner), 0);
			ASSERT_EQ(chmod(shared.path().c_str(), 01777), 0);
			const auto makeLink = [&file, &link] {
				std::error_code error;
				fs::create_symlink(file, link, error);
				return error ? error.message() : std::string("made");
			};
			ASSERT_EQ(c.m_linkOwner == ANOTHER_USER ? runAsAnotherUser(makeLink) : makeLink(), "made");
			struct stat made;
			ASSERT_EQ(lstat(link.c_str(), &made), 0);
			ASSERT_EQ(made.st_uid, c.m_linkOwner);
			ASSERT_EQ(chmod(shared.path().c_str(), c.m_folderMode), 0);
			std::string path = link;
			if(c.m_throughALink)
			{
				path = own.file("link");
				fs::create_symlink(link, path);
			}
			std::string target;
			EXPECT_EQ(findWriteTarget(path, target), c.m_result);
			EXPECT_EQ(operation.m_write(path, "new bytes\n"), c.m_result);
			const bool written = c.m_result == FileWrite::WRITTEN;
			EXPECT_EQ(readWholeFile(file) != OLD, written);
			EXPECT_EQ(fs::is_symlink(link), true);
		}
	}
}
