#pragma once

#include "gui/GUI_Element.h"
#include "support/RecordingSurface.h"

#include <SDL.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

// What the widget tests share: SDL's event queue without a window, a recording surface as the
// engine's current surface, a fixed-width font in all three font slots (every byte 5 pixels wide:
// 4 of glyph and 1 of spacing, no end margin, lines 14 apart) and a handler that records the
// reports the event queue delivers.
class GuiTest : public ::testing::Test
{
protected:
	static const std::uint32_t GLYPH_ADVANCE = 5;

	void SetUp() override;
	void TearDown() override;

	RecordingSurface& surface();
	// Runs the queued deferred calls through the engine's own event dispatch, as the main loop does.
	static void drainEvents();
	// The reports delivered so far, as (event id, value).
	static std::vector<std::pair<std::uint32_t, std::int32_t>>& reports();
	static void recordReport(std::uint32_t eventId, std::int32_t value);
	static SDL_KeyboardEvent keyEvent(SDL_Keycode key, std::uint16_t modifiers = 0);
	// A real key press handed to the engine.
	static void pressKey(SDL_Keycode key, std::uint16_t modifiers = 0);
	// The recorded text draws: (x, y, text).
	std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> drawnTexts();

	// What the probe widgets of a test heard; it outlives the windows, which TearDown deletes.
	std::vector<std::string> m_log;
};

// A widget that writes down what reaches it, one line per call ("down 10,20", "key 9", "move
// 5,5,1", "activate" and so on), into a log the test owns.
class ProbeWidget : public GUI_Element
{
public:
	ProbeWidget(const Rect& rect, std::int32_t elementId, std::vector<std::string>& log, bool interactive = true);

	void activate() override;
	void deactivate() override;
	void onTextInput(const char* text) override;
	void onKeyDown(const SDL_KeyboardEvent& event) override;
	void onKeyUp(const SDL_KeyboardEvent& event) override;
	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void onLButtonDown(std::int32_t x, std::int32_t y) override;
	void onLButtonUp(std::int32_t x, std::int32_t y) override;
	void onRButtonDown(std::int32_t x, std::int32_t y) override;
	void onRButtonUp(std::int32_t x, std::int32_t y) override;
	void onMouseWheel(std::int32_t x, std::int32_t y, bool up) override;

private:
	void note(const std::string& line);

	std::vector<std::string>& m_log;
};
