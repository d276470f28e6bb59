#include "RasterFixtures.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

// SDL does not lock its list of hints, and a worker reads it as it raises its priority. By the time the
// pool has started no worker reads it any more, so what the calling thread then does with SDL's
// shared state (a hint set, or all of them freed by SDL_Quit) is no race with the workers. Each hint is
// new, an entry added to the list rather than a value changed; ThreadSanitizer tells the race.
TEST(RasterizerStart, NoWorkerReadsSdlHintsOnceThePoolHasStarted)
{
	for(std::int32_t start = 0; start < 20; ++start)
	{
		RasterizerRun run(4);
		EXPECT_EQ(currentRasterizerSetup().m_workerCount, 4);
		const std::string name = "QUELLMARK_TEST_HINT_" + std::to_string(start);
		EXPECT_TRUE(SDL_SetHint(name.c_str(), "1"));
	}
}
