#pragma once

#include "WorldFixture.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <string>

// The automap writing its area files into a folder of the test's own, empty before and after each
// test, with the zoom and positions of a fresh start.
class AutomapTest : public WorldTest
{
protected:
	void SetUp() override;
	void TearDown() override;

	// Sets colour and walking cost of every square from (x0, y0) to (x1, y1) of the floor.
	static void paint(std::uint16_t x0, std::uint16_t y0, std::uint16_t x1, std::uint16_t y1, std::uint8_t z,
		std::uint8_t color, std::uint8_t speed);

	// Another client of the player's saves the player's mark on the square of floor 7 into its area's
	// file in the automap folder, and ends. It is a process of its own, started anew as a client is: a
	// copy of this one, forked while another of its threads held a lock (of the allocator, say), would
	// wait for that lock for ever.
	static void saveMarkInAnotherClient(std::uint16_t x, std::uint16_t y, const std::string& text);

	TempFolder m_folder;

private:
	std::string m_savedFolder;
};
