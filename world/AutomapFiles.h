#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

// The area files of the automap folder, by area key, in the order they were last written. A server
// that moves the player through ever new areas would have the client write a file of 128 KB for each
// (the whole world would take 128 GB): past MAX_AREA_FILES, a new file takes the place of the file
// written longest ago that holds no marks, since a file's marks may be the player's own; when every
// file holds marks, the new file is written only when it holds marks the player made. A folder that
// holds more already (written before there was a ceiling) keeps its count. The folder is looked at
// once, before the first area is read from it; every client of the player writes it, so a file is
// looked at again just before it makes way, and stays when it holds marks by then (the next new
// file then makes room for both). A file makes way off the main loop, in order with the writes of the
// player's files (PlayerFileWrites), so that a save of it handed over before is judged with the file;
// it is first taken aside. What a client stopped meanwhile left aside is put back or removed off the
// main loop too, handed over when the folder is looked at, once that client's process is gone: before
// any save of its area, and read where it lies until it is back, so that the area is read with it.
// Without a preference folder the files go to the working folder, which may hold anything of the
// player's: it is never read, and nothing in it is removed. There the ceiling counts the files of
// this run, and past it a new area is written only with marks the player made.
class AutomapFiles
{
public:
	// Explored map for 134 million squares (areas of 256 x 256), far more than a world of the game has.
	static constexpr std::size_t MAX_AREA_FILES = 2048;

	// Looks at the folder, unless it is the one looked at last: the files are counted, and what stopped
	// clients left aside is handed over to go back or go. Before the first area is read from the
	// folder.
	void lookAt(const std::string& folder);
	// Whether the area file at the path may be written: a file that is there may; a new one when
	// there is room or room is being made, or when it must be kept (it holds the player's marks).
	// inUse(key) tells the areas whose files must stay (those in memory).
	template<typename InUse>
	bool mayWrite(const std::string& path, bool mustKeep, InUse inUse);
	// The area file at the path was written, or handed over to be written, with or without marks:
	// it is the newest now.
	void noteWritten(const std::string& path, bool hasMarks);
	// Whether a file was removed or refused since the last call.
	bool takeLimitReached() { return std::exchange(m_limitReached, false); }
	// Whether the files go to the working folder, where none is ever removed.
	bool inWorkingFolder() const { return m_folder.empty(); }

private:
	struct File
	{
		std::uint64_t written;
		bool hasMarks;
	};
	// Looks at the folder of the path, and gives the key of the file.
	std::uint32_t look(const std::string& path);
	void track(std::uint32_t key, std::uint64_t written, bool hasMarks);
	void untrack(std::uint32_t key);
	// Hands over the removal of the file of the key, which no longer counts; where it holds marks by
	// then it stays, and counts again as a file with marks for the rest of the run.
	void makeWay(std::uint32_t key);

	std::string m_folder;
	bool m_looked = false;
	std::unordered_map<std::uint32_t, File> m_files;
	// The files without marks, the one written longest ago first.
	std::set<std::pair<std::uint64_t, std::uint32_t>> m_withoutMarks;
	std::uint64_t m_nextWrite = 0;
	bool m_limitReached = false;
};

template<typename InUse>
bool AutomapFiles::mayWrite(const std::string& path, bool mustKeep, InUse inUse)
{
	const std::uint32_t key = look(path);
	if(m_files.count(key) != 0 || m_files.size() < MAX_AREA_FILES)
		return true;
	m_limitReached = true;
	if(inWorkingFolder())
		return mustKeep;
	for(auto oldest = m_withoutMarks.begin(); oldest != m_withoutMarks.end() && m_files.size() >= MAX_AREA_FILES;)
	{
		// A file that makes way leaves the set.
		const std::uint32_t candidate = (oldest++)->second;
		if(!inUse(candidate))
			makeWay(candidate);
	}
	return m_files.size() < MAX_AREA_FILES || mustKeep;
}
