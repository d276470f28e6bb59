#include "foundation/FileWriting.h"
#include "foundation/PlayerFileWrites.h"
#include "support/BusyDisk.h"
#include "support/TempFolder.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

// The player's files are written off the main loop: the frame hands the bytes over and is told of
// the write once it is made, in a later frame.
namespace
{
// Work that puts `bytes` in place of the file, or appends them, and tells what came of it.
PlayerFileWrites::Work replacing(const std::string& path, const std::string& bytes, std::vector<std::string>& told)
{
	return [path, bytes, &told] {
		const FileWrite result = replaceFile(path, bytes);
		return [bytes, result, &told] { told.push_back(bytes + (result == FileWrite::WRITTEN ? "" : " failed")); };
	};
}

PlayerFileWrites::Work appending(const std::string& path, const std::string& bytes, std::vector<std::string>& told)
{
	return [path, bytes, &told] {
		const FileWrite result = appendToFile(path, bytes);
		return [bytes, result, &told] { told.push_back(bytes + (result == FileWrite::WRITTEN ? "" : " failed")); };
	};
}
}

// On a slow disk the frame goes on at once: the file is not written by the call that hands it over,
// and what came of it is told only when the main thread looks, after the write.
TEST(PlayerFileWrites, AFrameHandsTheBytesOverAndIsToldWhenTheyAreWritten)
{
	TempFolder folder;
	const std::string path = folder.file("settings file");
	std::vector<std::string> told;
	BusyDisk disk;
	PlayerFileWrites::handOver(path, replacing(path, "saved", told));
	EXPECT_FALSE(std::filesystem::exists(path));
	PlayerFileWrites::tellWritten();
	EXPECT_TRUE(told.empty());
	disk.free();
	PlayerFileWrites::waitFor(path);
	EXPECT_EQ(readWholeFile(path), "saved");
	EXPECT_TRUE(told.empty()) << "told off the main thread";
	PlayerFileWrites::tellWritten();
	EXPECT_EQ(told, (std::vector<std::string>{"saved"}));
}

// Writes of one file land in the order they were handed over, replacements and appends alike, and
// are told in that order.
TEST(PlayerFileWrites, WritesOfOneFileLandAndAreToldInTheirOrder)
{
	TempFolder folder;
	const std::string path = folder.file("tab.txt");
	const std::string other = folder.file("other.txt");
	std::vector<std::string> told;
	{
		BusyDisk disk;
		PlayerFileWrites::handOver(path, replacing(path, "a", told));
		PlayerFileWrites::handOver(path, appending(path, "b", told));
		PlayerFileWrites::handOver(other, replacing(other, "x", told));
		PlayerFileWrites::handOver(path, replacing(path, "c", told));
		PlayerFileWrites::handOver(path, appending(path, "d", told));
		PlayerFileWrites::handOver(path, appending(path, "e", told));
	}
	EXPECT_EQ(readWholeFile(path), "cde");
	EXPECT_EQ(readWholeFile(other), "x");
	EXPECT_EQ(told, (std::vector<std::string>{"a", "b", "x", "c", "d", "e"}));
}

// A read of a file waits for the write of it handed over before, and finds its bytes; a read of
// another file does not wait behind it.
TEST(PlayerFileWrites, AReadWaitsForItsFilesPendingWriteAndForNoOther)
{
	TempFolder folder;
	const std::string path = folder.file("00000007.map");
	const std::string other = folder.file("00100007.map");
	writeWholeFile(path, "old");
	std::vector<std::string> told;
	BusyDisk disk;
	PlayerFileWrites::handOver(path, replacing(path, "new", told));
	std::atomic<bool> freed{false};
	std::thread freeing([&disk, &freed] {
		std::this_thread::sleep_for(std::chrono::seconds(3));
		freed = true;
		disk.free();
	});
	PlayerFileWrites::waitFor(other);
	EXPECT_FALSE(freed) << "the read of another file waited";
	PlayerFileWrites::waitFor(path);
	EXPECT_TRUE(freed);
	EXPECT_EQ(readWholeFile(path), "new");
	freeing.join();
	PlayerFileWrites::writeAll();
}

// The program's end writes what was handed over, however slow the disk; what is handed over after
// it (what globals save as they go) is written at once. The end stops the writing thread for good,
// so it ends a program of its own: a death test's, which starts afresh.
TEST(PlayerFileWritesDeathTest, TheProgramsEndWritesWhatWasHandedOver)
{
	EXPECT_EXIT(
		{
			std::string seen;
			{
				TempFolder folder;
				const std::string path = folder.file("config.cfg");
				const std::string later = folder.file("00000007.map");
				std::vector<std::string> told;
				PlayerFileWrites::handOver(path, [&path, &told] {
					std::this_thread::sleep_for(std::chrono::milliseconds(500));
					return replacing(path, "settings", told)();
				});
				PlayerFileWrites::finish();
				PlayerFileWrites::handOver(later, replacing(later, "area", told));
				seen = std::string(readWholeFile(later) == "area" ? "at once" : "later") + ", told " +
					std::to_string(told.size()) + ", " + readWholeFile(path);
			}
			std::fprintf(stderr, "%s\n", seen.c_str());
			std::exit(0);
		},
		::testing::ExitedWithCode(0), "at once, told 2, settings\n");
}
