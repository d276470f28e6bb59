#include "AutomapFixture.h"

#include "engine/Globals.h"
#include "foundation/PlayerFileWrites.h"
#include "world/Automap.h"

void AutomapTest::SetUp()
{
	WorldTest::SetUp();
	m_savedFolder = g_automapFolder;
	g_automapFolder = m_folder.path();
	g_automap.clear();
	PlayerFileWrites::writeAll();
	g_automap.setZoom(4);
	g_automap.setPlayerPosition(Position(0, 0, 7));
}

void AutomapTest::TearDown()
{
	g_automap.clear();
	PlayerFileWrites::writeAll();
	g_automapFolder = m_savedFolder;
	WorldTest::TearDown();
}

void AutomapTest::paint(std::uint16_t x0, std::uint16_t y0, std::uint16_t x1, std::uint16_t y1, std::uint8_t z,
	std::uint8_t color, std::uint8_t speed)
{
	for(std::uint32_t x = x0; x <= x1; ++x)
		for(std::uint32_t y = y0; y <= y1; ++y)
			g_automap.setTile(std::uint16_t(x), std::uint16_t(y), z, color, speed);
}
