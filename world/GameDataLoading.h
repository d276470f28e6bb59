#pragma once

#include "world/GameDataFiles.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

// The client version's sprites and thing types, read for the login on a thread of their own: data
// files of the size players have take seconds to read, check and index, and a frame that did it
// would hold the window that long. What was read becomes the program's in the first frame after the
// reading ended, on the main thread. Everything here is for the main thread.
namespace GameDataLoading
{
enum class Outcome
{
	// Everything asked for is loaded.
	LOADED,
	// A file could not be read: what was read before it is loaded.
	FAILED,
	// The read no longer counts, and nothing of it is loaded: the version or the program folder
	// changed while it went on, or the program ends.
	DROPPED,
};
// Told once per load, on the main thread, with the full path of the file that failed.
using Done = std::function<void(Outcome outcome, const std::string& failedPath)>;

// Whether the client version's sprites and thing types are both loaded.
bool isLoaded();
// Starts reading, from the program folder, what of the client version's sprites and thing types is
// not loaded, the sprites first; `done` is told in a later frame (tellLoaded). A read of the same
// files under way goes on and keeps its `done`; one of other files is dropped. Without a thread to
// read on, the files are read at once and told in the next frame all the same.
void load(const Done& done);
// Whether a read is under way.
bool isLoading();
// Once a frame: makes an ended read's files the program's (the sprites first, the caches of the
// back end emptied of the old ones) and tells it.
void tellLoaded();
// At the program's end, before the window goes: stops the read under way and tells it dropped, without
// waiting for its thread (finish does).
void stop();
// Stops the read under way as stop does, then waits for the threads of stopped reads until `deadline`:
// a read stuck in the system (a data file on a hung network folder) must not keep the program. Those
// still reading then are let go to end with the process; each touches nothing but its own job, which
// stays.
void finish(std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());

// What reads the files on the loading thread: readGameData, unless a test holds the reading.
using Reader = std::function<void(const GameDataRequest& request, GameDataRead& read, const std::atomic<bool>& stop)>;
// Replaces the reader for the reads started from now on; returns the one it replaces.
Reader setReader(Reader reader);
}
