#pragma once

#include "support/RecordingSurface.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

// What the tests of entering the game and of the in-game frame share: the program's engine (the
// side-bar window builders dock into it) at a window size, with a recording surface, a fixed-width
// font (every character 5 pixels wide), no remembered panel windows and no extra sidebars. TearDown
// leaves the game again and forgets what that recorded.
class InGameTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	void resize(std::int32_t width, std::int32_t height);
	RecordingSurface& surface();
	// Each sidebar's id with the ids of its windows, top to bottom.
	static std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> sidebars();

	// SDL's video driver for the test; a fixture that reads a real keyboard sets another first.
	const char* m_videoDriver = "dummy";
};
