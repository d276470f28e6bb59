#pragma once

#include "foundation/Rect.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class GUI_Window;

// In the game, with every character of font 0 five pixels wide (for wrapping too), no dialog open
// and nothing sent.
class InGameDialog : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

public:
	// The messages the dialogs sent since the last call, each as "sent" and its bytes in hex.
	static std::vector<std::string> takeSent();
	// The texts of the window's labels, in order.
	static std::vector<std::string> labelTexts(const GUI_Window* window);
	// A child's rectangle relative to its window.
	static Rect childRect(const GUI_Window* window, std::int32_t element);
	// A key pressed in the current dialog, and the deferred events it caused handled.
	static void pressKey(SDL_Keycode key);
	static std::int32_t currentDialogType();
};
