#pragma once

#include <functional>
#include <string>

// The player's files (settings, explored-map files, saved chat tabs, screenshots) are written off
// the main loop: a sync, a rename or another program's lock may take seconds on a slow or busy disk,
// and a frame that waited for them would hold the game. A frame hands the work over, its bytes made,
// and goes on; one thread writes, in the order handed over, so that writes to one file land in the
// order they were asked for. What the player is told of a write is told on the main thread, in that
// order too, once a frame.
namespace PlayerFileWrites
{
// Runs on the writing thread; what it returns, if anything, runs on the main thread once it is done.
using Work = std::function<std::function<void()>()>;

// Hands over work that writes the file at `path`, and may make or remove names beside it. With an
// empty path, work that writes no file: what it returns is told after the writes handed over before.
void handOver(const std::string& path, Work work);
// Returns once no write of the file at `path` is pending, so that a read of it finds what was
// handed over.
void waitFor(const std::string& path);
// On the main thread, once a frame: tells what was written since.
void tellWritten();
// Returns once everything handed over is written, and tells it.
void writeAll();
// At the program's end: writes what was handed over and stops the writing thread. Work handed over
// later (what globals save as they go) is done at once, as no frame is left to hold. Once the
// program's globals go, nothing more is told: whom it would tell may be gone.
void finish();
}
