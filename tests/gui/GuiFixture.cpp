/*
 * Builds the world a widget test runs in and takes it down again: SDL without a display, fixed
 * glyph tables, a recording surface, a set clock and an empty report list. Widgets draw into the
 * surface and queue reports; a test reads the former through surface or drawnTexts and gets the
 * latter by calling drainEvents. The engine and the report list are global and shared by the
 * tests, so SetUp resets what an earlier test may have changed. The probe widget turns the calls
 * it gets into lines of text.
 */
#include "GuiFixture.h"

#include "support/EngineTestAccess.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "foundation/TextWrap.h"

#include <memory>

namespace
{
const std::int16_t GLYPH_WIDTH = 4;
const std::int16_t GLYPH_SPACING = 1;
const std::int16_t LINE_HEIGHT = 14;
}

void GuiTest::SetUp()
{
	// Must come before SDL_Init, which picks the video driver.
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
	// A failed ASSERT returns from SetUp at once, so the steps below are not run without SDL.
	ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
	SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	for(std::uint8_t font = 0; font < FONT_COUNT; ++font)
	{
		for(std::int32_t character = 1; character < 256; ++character)
			g_engine.setGlyph(font, std::uint8_t(character), std::int16_t(character * 8), 0, GLYPH_WIDTH, LINE_HEIGHT);
		// Entry 0 is no drawn character: it carries the font's spacing where the others carry
		// their x in the font picture.
		g_engine.setGlyph(font, 0, GLYPH_SPACING, 0, 8, LINE_HEIGHT);
	}
	// Wrapping measures through the same tables.
	setFontMetrics({[](std::uint8_t font, std::uint8_t character) { return g_engine.getGlyphAdvance(font, character); },
		[](std::uint8_t font) { return g_engine.getFontTrailingWidth(font); }});
	g_engine.getSurface() = std::make_unique<RecordingSurface>();
	g_engine.onWindowResized(800, 600);
	// Time stands still at 1000 until a test writes the tick itself.
	g_tickStamp = 1000;
	EngineTestAccess::resetPointer(g_engine);
	reports().clear();
}

// Closing dialogs and deleting closed windows are two steps, in this order. The surface goes after
// the windows, and SDL last.
void GuiTest::TearDown()
{
	g_engine.closeContextMenu();
	g_engine.discardToolTip();
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();
	g_engine.getSurface().reset();
	SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	SDL_Quit();
}

// The cast is unchecked and holds only between SetUp, which installs a RecordingSurface, and
// TearDown, which resets the pointer.
RecordingSurface& GuiTest::surface()
{
	return static_cast<RecordingSurface&>(*g_engine.getSurface());
}

// The leading :: picks the global function; without it the method would call itself without end.
void GuiTest::drainEvents()
{
	::drainEvents();
}

// Static, so that recordReport can serve as a plain handler function without a test object.
std::vector<std::pair<std::uint32_t, std::int32_t>>& GuiTest::reports()
{
	static std::vector<std::pair<std::uint32_t, std::int32_t>> delivered;
	return delivered;
}

void GuiTest::recordReport(std::uint32_t eventId, std::int32_t value)
{
	reports().emplace_back(eventId, value);
}

SDL_KeyboardEvent GuiTest::keyEvent(SDL_Keycode key, std::uint16_t modifiers)
{
	// A local event starts with undefined bytes, so it is zeroed before the fields that matter are
	// set.
	SDL_KeyboardEvent event;
	SDL_zero(event);
	event.type = SDL_KEYDOWN;
	event.state = SDL_PRESSED;
	event.keysym.sym = key;
	event.keysym.mod = modifiers;
	return event;
}

void GuiTest::pressKey(SDL_Keycode key, std::uint16_t modifiers)
{
	SDL_KeyboardEvent event = keyEvent(key, modifiers);
	g_engine.onKeyDown(event);
}

// Argument 0 of a draw is skipped; x and y are arguments 1 and 2.
std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> GuiTest::drawnTexts()
{
	std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> texts;
	for(const SurfaceCall& call : surface().callsTo("drawText"))
		texts.emplace_back(call.arguments[1], call.arguments[2], call.text);
	return texts;
}

ProbeWidget::ProbeWidget(const Rect& rect, std::int32_t elementId, std::vector<std::string>& log, bool interactive)
	: m_log(log)
{
	m_rect = rect;
	m_id = elementId;
	if(interactive)
		setInteractive();
}

void ProbeWidget::note(const std::string& line)
{
	m_log.push_back(std::to_string(m_id) + " " + line);
}

// Activation also runs the base class, so the widget's state changes as usual; the input handlers
// below just write their line.
void ProbeWidget::activate()
{
	GUI_Element::activate();
	note("activate");
}

void ProbeWidget::deactivate()
{
	GUI_Element::deactivate();
	note("deactivate");
}

void ProbeWidget::onTextInput(const char* text)
{
	note(std::string("text ") + text);
}

// Key code and modifier bits as decimal numbers: Tab without modifiers gives "key 9 0".
void ProbeWidget::onKeyDown(const SDL_KeyboardEvent& event)
{
	note("key " + std::to_string(event.keysym.sym) + " " + std::to_string(event.keysym.mod));
}

void ProbeWidget::onKeyUp(const SDL_KeyboardEvent& event)
{
	note("keyup " + std::to_string(event.keysym.sym));
}

void ProbeWidget::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	note("move " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(inside));
}

void ProbeWidget::onLButtonDown(std::int32_t x, std::int32_t y)
{
	note("down " + std::to_string(x) + "," + std::to_string(y));
}

void ProbeWidget::onLButtonUp(std::int32_t x, std::int32_t y)
{
	note("up " + std::to_string(x) + "," + std::to_string(y));
}

void ProbeWidget::onRButtonDown(std::int32_t x, std::int32_t y)
{
	note("rdown " + std::to_string(x) + "," + std::to_string(y));
}

void ProbeWidget::onRButtonUp(std::int32_t x, std::int32_t y)
{
	note("rup " + std::to_string(x) + "," + std::to_string(y));
}

void ProbeWidget::onMouseWheel(std::int32_t x, std::int32_t y, bool up)
{
	note("wheel " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(up));
}
