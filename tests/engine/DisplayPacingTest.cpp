/*
 * Checks when DisplayPacing switches its own pacing on: start takes the surface's settings, and
 * countFrames then supplies the frames of each second, which can change the decision.
 */
#include "engine/DisplayPacing.h"

#include <gtest/gtest.h>
#include <vector>

TEST(DisplayPacing, PacesAtTheDisplayRateOnlyWhereVerticalSyncCannotWait)
{
	struct Case
	{
		const char* what;
		bool verticalSync;
		bool backEndWaits;
		std::int32_t refreshRate;
		// Fed in order after start; an empty list tests the decision made by start alone.
		std::vector<std::uint32_t> secondCounts;
		bool paced;
		std::uint32_t rate;
	};
	// At 60 Hz a tenth above is 66, so 66 leaves pacing off and 67 turns it on. The leading 0 in
	// that row uses up the skipped first count.
	const Case cases[] = {
		{"a back end that cannot wait, from its first frame", true, false, 60, {}, true, 60},
		{"the display's own rate", true, false, 144, {}, true, 144},
		{"an unknown refresh rate counts as 60", true, false, 0, {}, true, 60},
		{"without vertical sync the settings alone decide", false, false, 60, {}, false, 60},
		{"fast frames without vertical sync", false, true, 60, {900, 900, 900}, false, 60},
		{"a swap that waits", true, true, 60, {60, 61, 60}, false, 60},
		{"a count within a tenth of the rate", true, true, 60, {66, 66}, false, 60},
		{"a swap that does not wait", true, true, 60, {300, 300}, true, 60},
		{"just over a tenth above the rate", true, true, 60, {0, 67}, true, 60},
		{"the first count after the surface starts is skipped", true, true, 60, {300}, false, 60},
		{"a fast second later on", true, true, 75, {75, 75, 75, 200}, true, 75},
	};
	for(const Case& c : cases)
	{
		DisplayPacing pacing;
		pacing.countFrames(1000);  // the surface before: never counts towards the new one
		pacing.start(c.verticalSync, c.backEndWaits, c.refreshRate);
		for(std::uint32_t count : c.secondCounts)
			pacing.countFrames(count);
		EXPECT_EQ(pacing.isOn(), c.paced) << c.what;
		EXPECT_EQ(pacing.getRate(), c.rate) << c.what;
	}
}

TEST(DisplayPacing, ANewSurfaceDecidesAfresh)
{
	DisplayPacing pacing;
	pacing.start(true, true, 60);
	// Takes the place of the skipped first count, so that the 500 is the one judged.
	pacing.countFrames(0);
	pacing.countFrames(500);
	ASSERT_TRUE(pacing.isOn());
	pacing.start(false, true, 60);
	EXPECT_FALSE(pacing.isOn());
	// Same settings as the first start, but the 500 measured then no longer counts.
	pacing.start(true, true, 60);
	EXPECT_FALSE(pacing.isOn());
}
