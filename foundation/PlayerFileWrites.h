#pragma once

#include "foundation/FileWriting.h"
#include "foundation/RegularFile.h"

#include <SDL.h>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

// The player's files (settings, explored-map files, saved chat tabs, screenshots) are written off
// the main loop: a sync, a rename or another program's lock may take seconds on a slow or busy disk,
// and a frame that waited for them would hold the game. A frame hands the work over, its bytes made,
// and goes on; one thread writes, in the order handed over, so that writes to one file land in the
// order they were asked for. A read of a file whose new bytes are still waiting gets those bytes,
// without waiting for the disk. What the player is told of a write is told on the main thread, in
// that order too, once a frame; a write that fails in any way, one that throws included, is told,
// and the next is written.
namespace PlayerFileWrites
{
// Pictures are refused while the writes waiting hold this much memory, unless nothing waits: a
// screenshot key pressed on and on over a slow disk would otherwise fill the memory with copies of
// the screen. The player's settings, explored map and saved chat are never refused.
const std::size_t MOST_WAITING_BYTES = std::size_t(64) << 20;
// At the program's end the settings, the explored map and the chat saves are written first; the
// pictures still waiting then follow until this long after the end began, and the rest are told as
// not written. A shutdown waits seconds for a program, and a window closed should not leave the
// program behind it for minutes.
constexpr std::chrono::seconds PICTURES_AT_THE_END(5);

// Runs on the main thread.
using Tell = std::function<void()>;
// Runs on the writing thread; what it returns, if anything, is told once it is done.
using Work = std::function<Tell()>;
// Told in place of what the work would tell when it could not finish (it threw: no memory for a
// large picture, say) or was never run (the program ended first), with why.
using Unfinished = std::function<void(const std::string& reason)>;

struct Write
{
	// The file written, which the work may make or remove names beside. Empty for work that writes
	// no file: what it tells is told after the writes handed over before.
	std::string m_path;
	Work m_work;
	// None: a line of the log tells it.
	Unfinished m_unfinished{};
	// Memory the work holds until it is done.
	std::size_t m_heldBytes = 0;
	// A screenshot: refused past MOST_WAITING_BYTES, and written last at the program's end.
	bool m_picture = false;
	// The file that the work puts back at m_path where no file is (one taken aside), empty for none:
	// until the work is done, a read of m_path that finds no file there reads this one.
	std::string m_putBackFrom{};
};

// Hands the write over; false when it was refused, nothing then being written or told.
bool handOver(Write write);
// Puts `contents` in place of the file at `path` (replaceFile); `told` hears what came of it, on the
// main thread (NOT_WRITTEN where the write could not finish). Until the bytes are written, a read of
// the path (openForReading) gets them. Never refused.
void replaceLater(const std::string& path, std::string contents, std::function<void(FileWrite)> told);
// Opens the file at `path` for reading with `open`, unless bytes to take its place were handed over
// and are not written yet: then a stream over those, which `held` keeps until the stream is closed.
// Where the last write of the path handed over puts a file back there and is not done, and no file
// is at the path, the file being put back is read.
SDL_RWops* openForReading(const std::string& path, FileRead& result, std::shared_ptr<const std::string>& held,
	SDL_RWops* (*open)(const char* path, FileRead& result) = openRegularFile);
// On the main thread, once a frame: tells what was written since.
void tellWritten();
// Returns once everything handed over is written (or the end gave up on the disk), and tells it.
void writeAll();
// At the program's end: writes what was handed over, the pictures last and only for
// PICTURES_AT_THE_END, and stops the writing thread. A write the disk has not finished `longestWrite`
// after the end began to wait for it (a sync or a rename that never returns, on a hung network folder
// or a dying disk), or any still waiting `longestEnd` after the end began (a disk that moves, but too
// slowly for all of them), is waited for no longer: the write under way and those after it are told
// as not written, one line of the log naming them, and the writing thread is let go to end with the
// process; nothing handed over later is written then, and a second end waits for nothing. Otherwise
// work handed over later (what globals save as they go) is done at once, as no frame is left to hold.
// Once the program's globals go, nothing more is told: whom it would tell may be gone.
void finish(std::chrono::milliseconds longestWrite, std::chrono::milliseconds longestEnd);
}
