#pragma once

#include "support/InGameFixture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GUI_PanelWindow;
struct ItemUI;

// In the game with the side panels built, a fresh pointer and an empty inventory; TearDown empties
// the inventory and the open containers again and goes back to version 772 on an ordinary world.
class PanelTest : public InGameTest
{
protected:
	void SetUp() override;
	void TearDown() override;

	// An item of a bare type; a count above 1 makes it a stack.
	static std::unique_ptr<ItemUI> makeItem(std::uint16_t id, std::uint16_t count = 1);
	// Open container index with items 1..count of the shown page.
	static void openContainer(std::uint8_t index, std::uint8_t capacity, std::size_t count, bool unlocked = true,
		bool paged = false, std::uint16_t total = 0, std::uint16_t firstIndex = 0);
	static GUI_PanelWindow* window(std::int32_t panelWindowId);
	// Draws every side panel once, then runs what the drawing queued.
	static void drawPanels();
	// A left-button drag with the real pointer handling, on a drawn screen, the steps far enough
	// apart in time.
	static void drag(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY);
	// The texts drawn since the surface was last cleared.
	std::vector<std::string> drawnTexts();
};
