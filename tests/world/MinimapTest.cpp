#include "AutomapFixture.h"

#include "world/Automap.h"
#include "world/MapMark.h"

#include <string>
#include <vector>

namespace
{
using Arguments = std::vector<std::int64_t>;

// A 176 x 176 minimap at zoom 4 around (1000, 1000, 7) shows the squares 978 to 1022 each way.
class MinimapTest : public AutomapTest
{
protected:
	void SetUp() override
	{
		AutomapTest::SetUp();
		g_automap.setPlayerPosition(Position(1000, 1000, 7));
	}

	std::vector<Arguments> argumentsOf(const std::string& operation) const
	{
		std::vector<Arguments> arguments;
		for(const SurfaceCall& call : m_surface->callsTo(operation))
			arguments.push_back(call.arguments);
		return arguments;
	}
	std::vector<Arguments> icons() const { return argumentsOf("drawPicture"); }

	static Arguments icon(std::int32_t cellX, std::int32_t cellY, std::int32_t x, std::int32_t y)
	{
		return {3, cellX, cellY, x, y, 11, 11};
	}

	const MapMark* markAt(std::int32_t px, std::int32_t py)
	{
		const MapMark* mark = nullptr;
		g_automap.getPositionAtPoint(px, py, 176, 176, mark);
		return mark;
	}
};
}

TEST_F(MinimapTest, DrawsThePartOfTheAreaAroundTheCentreWithCrossAndMarks)
{
	g_automap.setMark(978, 978, 7, 0, "corner", false);
	g_automap.setMark(1022, 1022, 7, 19, "other corner", false);
	g_automap.setMark(977, 1000, 7, 1, "left of the view", false);
	g_automap.setMark(1000, 1023, 7, 1, "below the view", false);
	g_automap.setMark(1010, 1000, 7, 20, "no icon", false);
	const std::int32_t serial = g_automap.getArea(1000, 1000, 7)->getSerial();
	g_automap.draw(10, 20, 176, 176);

	EXPECT_EQ(m_surface->operations(), (std::vector<std::string>{"setClipRect", "drawAutomapArea", "fillRect",
										   "fillRect", "drawPicture", "drawPicture", "resetClipRect"}));
	EXPECT_EQ(argumentsOf("setClipRect")[0], (Arguments{10, 20, 176, 176}));
	EXPECT_EQ(argumentsOf("drawAutomapArea")[0], (Arguments{serial, 0, 10, 20, 176, 176, 210, 210, 44, 44}));
	// A plus sign six pixels across on the middle of the player's square.
	const std::int32_t crossX = 10 + 2 + 22 * 4 - 3, crossY = 20 + 2 + 22 * 4 - 3;
	EXPECT_EQ(argumentsOf("fillRect"), (std::vector<Arguments>{{crossX + 2, crossY, 2, 6, 255, 255, 255, 255},
										   {crossX, crossY + 2, 6, 2, 255, 255, 255, 255}}));
	EXPECT_EQ(icons(), (std::vector<Arguments>{icon(98, 218, 10 + 2 - 5, 20 + 2 - 5),
						   icon(197, 229, 10 + 2 + 44 * 4 - 5, 20 + 2 + 44 * 4 - 5)}));

	// Another floor: no cross, and the marks of that floor.
	m_surface->m_calls.clear();
	g_automap.setCenterPosition(Position(1000, 1000, 6));
	g_automap.draw(10, 20, 176, 176);
	EXPECT_TRUE(argumentsOf("fillRect").empty());
	EXPECT_TRUE(icons().empty());
	EXPECT_EQ(argumentsOf("drawAutomapArea").size(), 1u);
}

TEST_F(MinimapTest, AreasLieOnMultiplesOf256Squares)
{
	const struct
	{
		Position centre;
		std::int32_t zoom;
		std::vector<Arguments> areas;
	} cases[] = {
		// Near the origin the first area starts inside the minimap.
		{{10, 10, 7}, 4, {{48, 48, 128, 128, 0, 0, 32, 32}}},
		// Across an area border: four areas, columns first.
		{{1024, 256, 7}, 4,
			{{0, 0, 88, 88, 234, 234, 22, 22}, {0, 88, 88, 88, 234, 0, 22, 22}, {88, 0, 88, 88, 0, 234, 22, 22},
				{88, 88, 88, 88, 0, 0, 22, 22}}},
		// Zoom 1 sees 88 squares each way.
		{{900, 900, 7}, 1, {{0, 0, 176, 176, 44, 44, 176, 176}}},
		// The last areas of the map are left out.
		{{65500, 65500, 7}, 8, {}},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.centre.x << "," << c.centre.y << " zoom " << c.zoom);
		m_surface->m_calls.clear();
		g_automap.setCenterPosition(c.centre);
		g_automap.setZoom(c.zoom);
		g_automap.draw(0, 0, 176, 176);
		std::vector<Arguments> areas;
		for(Arguments call : argumentsOf("drawAutomapArea"))
			areas.push_back(Arguments(call.begin() + 2, call.end()));
		EXPECT_EQ(areas, c.areas);
	}
}

TEST_F(MinimapTest, PointsGiveSquaresAndTheMarkOnTop)
{
	g_automap.setCenterPosition(Position(1000, 1000, 7));
	const MapMark* mark = nullptr;
	EXPECT_EQ(g_automap.getPositionAtPoint(0, 0, 176, 176, mark), Position(978, 978, 7));
	EXPECT_EQ(g_automap.getPositionAtPoint(175, 3, 176, 176, mark), Position(1021, 978, 7));
	EXPECT_EQ(mark, nullptr);

	// The icon box of a mark on (990, 990) spans pixels 45 to 55 each way.
	g_automap.setMark(990, 990, 7, 1, "box", false);
	const struct
	{
		std::int32_t px, py;
		bool inside;
	} points[] = {
		{45, 45, true}, {55, 55, true}, {45, 50, true}, {56, 50, false}, {44, 50, false}, {50, 44, false},
		{50, 56, false},
	};
	for(const auto& p : points)
	{
		SCOPED_TRACE(testing::Message() << p.px << "," << p.py);
		const MapMark* found = markAt(p.px, p.py);
		EXPECT_EQ(found != nullptr, p.inside);
	}

	// Of two marks of one area, the later one lies on top; a mark without icon still counts.
	g_automap.setMark(991, 990, 7, 20, "later", false);
	ASSERT_NE(markAt(50, 50), nullptr);
	EXPECT_EQ(markAt(50, 50)->description, "later");
	EXPECT_EQ(markAt(46, 50)->description, "box");
}

TEST_F(MinimapTest, OverlappingMarksOfTwoAreasGoToTheEarlierArea)
{
	g_automap.setCenterPosition(Position(1024, 1000, 7));
	g_automap.setMark(1024, 1000, 7, 1, "east", false);
	g_automap.setMark(1023, 1000, 7, 1, "west", false);
	// Left edge 1002: the west mark's box spans pixels 81 to 91, the east one's 85 to 95.
	ASSERT_NE(markAt(88, 90), nullptr);
	EXPECT_EQ(markAt(88, 90)->description, "west");
	ASSERT_NE(markAt(93, 90), nullptr);
	EXPECT_EQ(markAt(93, 90)->description, "east");
}

TEST_F(MinimapTest, MarkIconsComeFromTheSkin)
{
	const struct
	{
		std::uint8_t type;
		std::int32_t x, y;
	} cases[] = {{0, 98, 218}, {6, 164, 218}, {7, 98, 229}, {13, 164, 229}, {14, 175, 218}, {17, 186, 229},
		{19, 197, 229}};
	for(const auto& c : cases)
	{
		m_surface->m_calls.clear();
		drawMapMarkIcon(c.type, 5, 6);
		EXPECT_EQ(icons(), (std::vector<Arguments>{icon(c.x, c.y, 5, 6)}));
	}
	m_surface->m_calls.clear();
	drawMapMarkIcon(20, 5, 6);
	drawMapMarkIcon(255, 5, 6);
	EXPECT_TRUE(icons().empty());
}
