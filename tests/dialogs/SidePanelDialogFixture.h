#pragma once

#include "support/InGameFixture.h"

#include <cstdint>
#include <string>
#include <vector>

class GUI_PanelWindow;

// In the game with the side panels built and a fresh pointer, for the dialogs that dock as side
// panel windows. Item 3031 is stackable, 3100 not; TearDown forgets them and the trade options.
class SidePanelDialog : public InGameTest
{
protected:
	void SetUp() override;
	void TearDown() override;

public:
	static constexpr std::uint16_t STACKABLE_ID = 3031;
	static constexpr std::uint16_t PLAIN_ID = 3100;

	static GUI_PanelWindow* window(std::int32_t panelWindowId);
	// The messages the windows sent since the last call, each as "sent" and its bytes in hex.
	static std::vector<std::string> takeSent();
	// Draws every side panel once, then runs what the drawing queued.
	static void drawPanels();
	// A click of either button with the real pointer handling on a drawn screen, then the
	// deferred events it caused.
	static void click(std::int32_t x, std::int32_t y, bool left = true);
	// A press at one point, a release at another.
	static void pressAndRelease(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY,
		bool left = true);
	// The entries of the open context menu, empty without one.
	static std::vector<std::string> menuEntries();
};
