/*
 * Feeds stored packets to the game and runs main loop frames over the world they make. A
 * tab-separated table names the files, and buildFloodWorld resets the game, parses one file's
 * packets in order and then lets the world settle. Time is the global tick stamp, set to a fixed
 * start and moved a fixed step per frame, so it advances the same however long a frame takes.
 */
#include "BenchFloods.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "render/SoftwareRasterizer.h"
#include "support/GameInput.h"
#include "ui/dialogs/MessageWindow.h"
#include "ui/panels/SidebarWindows.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace
{
const std::uint32_t FRAME_MILLISECONDS = 16;
}

std::vector<FloodRow> readFloodRows(const std::string& folder, const std::string& filter)
{
	std::ifstream table(folder + "/rows.tsv");
	std::vector<FloodRow> rows;
	// A table that cannot be opened gives no lines, and so an empty result.
	for(std::string line; std::getline(table, line);)
	{
		std::stringstream fields(line);
		FloodRow row;
		std::string version;
		std::getline(fields, version, '\t');
		std::getline(fields, row.world, '\t');
		std::getline(fields, row.worldFile, '\t');
		std::getline(fields, row.message, '\t');
		std::getline(fields, row.form, '\t');
		std::getline(fields, row.file, '\t');
		std::getline(fields, row.messages, '\t');
		row.version = std::uint32_t(std::strtoul(version.c_str(), nullptr, 10));
		// The three columns are joined with tabs, so a filter can also span neighbouring columns
		// when it contains the tab between them.
		if(filter.empty() || (row.world + '\t' + row.message + '\t' + row.form).find(filter) != std::string::npos)
			rows.push_back(row);
	}
	return rows;
}

std::vector<std::uint8_t> readFloodFile(const std::string& path)
{
	std::ifstream file(path, std::ios::binary);
	return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void mainLoopFrame()
{
	g_tickStamp += FRAME_MILLISECONDS;
	drainEvents();
	g_engine.update();
	g_engine.renderFrame();
	g_engine.deleteClosedWindows();
}

void buildFloodWorld(const std::string& path, std::size_t settlingFrames)
{
	resetAfterGameInput();
	g_engine.setReopenWindows({PANEL_WINDOW_BATTLE_LIST, PANEL_WINDOW_VIP_LIST});
	g_tickStamp = 1000000;
	if(path.empty())
		showConnectingNotice("Your character list is being loaded. Please wait.");
	const std::vector<std::uint8_t> data = path.empty() ? std::vector<std::uint8_t>() : readFloodFile(path);
	for(std::size_t at = 0; at + 4 <= data.size();)
	{
		// The length is little-endian: the bytes 2C 01 00 00 give 44 + 256 = 300.
		const std::size_t length =
			std::size_t(data[at]) | std::size_t(data[at + 1]) << 8 | std::size_t(data[at + 2]) << 16 | std::size_t(data[at + 3]) << 24;
		at += 4;
		// The loop condition keeps at within the data, so the subtraction cannot wrap; a last
		// packet that is cut short ends the reading unparsed.
		if(length > data.size() - at)
			break;
		parseGameInput(data.data() + at, length);
		at += length;
	}
	stopRasterizerThreads();
	for(std::size_t settling = 0; settling < settlingFrames; ++settling)
		mainLoopFrame();
}
