#pragma once

#include "foundation/FileWriting.h"
#include "foundation/RegularFile.h"

#include <SDL.h>
#include <string>
#include <vector>

// One line of the configuration file: the bytes before the first " = " and the bytes after it.
struct ConfigKey
{
	std::string m_key;
	std::string m_value;
};

// Settings files are small; a larger one is refused whole, and the writer never makes one.
const size_t CONFIG_FILE_MAX_BYTES = 4 * 1024 * 1024;

// Opens the stream a ConfigFile reads from; when none opens, `result` says why. Tests replace it to
// feed bytes from memory.
typedef SDL_RWops* (*ConfigStreamOpener)(const char* path, FileRead& result);

// The configuration-file syntax: a two-line comment header, then one "key = value" per line. Bytes
// are kept as they are (no trimming, quoting or encoding); keys are case-sensitive.
//
// Reading: load, then query. Lines of 4 bytes or fewer and lines that begin with "#" are ignored; one
// trailing CR is dropped; a line splits at its first " = " (hotkey texts may hold " = " themselves),
// and a line without one is ignored.
//
// Writing: openForWrite, addValue per line in order, then destroy: the destructor hands the entries
// over to be put in place of the file off the main loop (PlayerFileWrites), with replaceFile,
// through a symbolic link to the file the link names, so a stop or a failed write never leaves an
// empty or half file; a failed save keeps the old file and logs a warning once it is told. A load
// finds what the last save of its file handed over holds, written or not. Entries that would take
// the file above CONFIG_FILE_MAX_BYTES are left out, the largest first, each with a warning, so that
// one oversized value costs itself and not every setting.
class ConfigFile
{
public:
	ConfigFile() = default;
	~ConfigFile();
	ConfigFile(const ConfigFile&) = delete;
	ConfigFile& operator=(const ConfigFile&) = delete;

	// READ when the whole file was read; an empty file loads with no entries. Anything else loads
	// nothing: MISSING, or a file that is there but is no regular file, is above
	// CONFIG_FILE_MAX_BYTES or does not open or read whole. The caller tells the player.
	FileRead load(const std::string& path);
	// WRITTEN when a file can be written at the path (findWriteTarget), else why not; nothing will
	// be written then. The file is not touched before destruction.
	FileWrite openForWrite(const std::string& path);

	// The value of the first entry with the key; empty when there is none.
	std::string getValue(const std::string& key) const;
	// The values of all entries with the key, in file order.
	std::vector<std::string> getValues(const std::string& key) const;
	// Appends an entry, never replacing one with the same key. Line breaks in either text become
	// spaces, since they would cut the line.
	void addValue(const std::string& key, const std::string& value);

	static ConfigStreamOpener setStreamOpener(ConfigStreamOpener opener);

private:
	void dropEntriesOverTheCap();
	void save();

	std::vector<ConfigKey> m_entries;
	bool m_writing = false;
	std::string m_path;
};
