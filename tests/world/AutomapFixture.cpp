/*
 * Gives each test the global automap emptied and pointed at a temporary folder, and puts the old
 * folder back afterwards. The same SetUp also serves the process that saveMarkInAnotherClient
 * starts: there it reads the message, saves one mark and skips the test body. A process started
 * anew with any other message goes on to its test.
 */
#include "AutomapFixture.h"

#include "engine/Globals.h"
#include "foundation/PlayerFileWrites.h"
#include "support/TestAnew.h"
#include "world/Automap.h"

#include <sstream>

namespace
{
// What the test started anew as another client is given: this, the folder, and the square and the
// mark's text, each on a line.
const char ANOTHER_CLIENT[] = "another client saves a mark";
}

void AutomapTest::SetUp()
{
	WorldTest::SetUp();
	m_savedFolder = g_automapFolder;
	g_automapFolder = m_folder.path();
	g_automap.clear();
	PlayerFileWrites::writeAll();
	g_automap.setZoom(4);
	g_automap.setPlayerPosition(Position(0, 0, 7));
	std::istringstream given(givenByParent());
	std::string kind;
	if(!isTestAnew() || !std::getline(given, kind) || kind != ANOTHER_CLIENT)
		return;
	std::uint16_t x = 0;
	std::uint16_t y = 0;
	std::string text;
	std::getline(given, g_automapFolder);
	given >> x >> y;
	// Reading the numbers stops before the line break; left there, it would make the text read
	// next empty.
	given.ignore();
	std::getline(given, text);
	{
		// The automap saves its mark as it is destroyed, so the block must end before the skip
		// returns.
		Automap other;
		other.setMark(x, y, 7, 1, text, false, MarkAuthor::PLAYER);
	}
	GTEST_SKIP() << "another client's save";
}

void AutomapTest::saveMarkInAnotherClient(std::uint16_t x, std::uint16_t y, const std::string& text)
{
	runTestAnew(std::string(ANOTHER_CLIENT) + "\n" + g_automapFolder + "\n" + std::to_string(x) + " " +
		std::to_string(y) + "\n" + text);
}

void AutomapTest::TearDown()
{
	// The saves are handed over and finished while the folder setting still names the test's
	// folder.
	g_automap.clear();
	PlayerFileWrites::writeAll();
	g_automapFolder = m_savedFolder;
	WorldTest::TearDown();
}

void AutomapTest::paint(std::uint16_t x0, std::uint16_t y0, std::uint16_t x1, std::uint16_t y1, std::uint8_t z,
	std::uint8_t color, std::uint8_t speed)
{
	// The counters are wider than the coordinates: with x1 at 65535 a 16-bit one would wrap to 0
	// and never end the loop.
	for(std::uint32_t x = x0; x <= x1; ++x)
		for(std::uint32_t y = y0; y <= y1; ++y)
			g_automap.setTile(std::uint16_t(x), std::uint16_t(y), z, color, speed);
}
