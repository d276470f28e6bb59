#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The packets that tests/servers/message_floods.py writes into a folder, and the client's main loop
// that takes them: the worlds they build and the packets that land in those worlds.

// One line of the folder's rows.tsv. A row without a world file is a login server's reply, taken on
// the start screen.
struct FloodRow
{
	std::uint32_t version = 0;
	std::string world;
	std::string worldFile;
	std::string message;
	std::string form;
	std::string file;
	std::string messages;
};

// The rows whose world, message or form contains the filter (every row for an empty one).
std::vector<FloodRow> readFloodRows(const std::string& folder, const std::string& filter);
std::vector<std::uint8_t> readFloodFile(const std::string& path);

// A frame as the main loop makes it: the clock moves on, the events queued since the last frame are
// handled, the world updates, the screen is drawn and the dialogs closed during the frame go.
void mainLoopFrame();

// The world's packets, each behind its u32 length, through the receive path, with the battle list
// and the VIP window open; then settlingFrames frames, which lay out, build and make what the world
// shows. Without packets (an empty path) it is the start screen as the login server finds it, with
// the notice the login dialog leaves while the reply is awaited. The frames draw on this thread
// alone, so that its processor time is the whole frame's, and a copy made by fork has no worker
// threads to wait for.
void buildFloodWorld(const std::string& path, std::size_t settlingFrames);
