/*
 * Builds the state the in-game dialog tests share: SDL events, a font of fixed width, a fresh
 * Game, a 640 x 480 window and a live connection whose traffic the tests can read. SetUp prepares
 * the global engine and TearDown takes it down again, since the engine survives from test to test.
 * The static helpers read a window's labels and child positions, or press a key and drain the
 * events it queued.
 */
#include "InGameDialogFixture.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "foundation/TextWrap.h"
#include "game/Game.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Window.h"
#include "support/EngineTestAccess.h"
#include "support/GameWire.h"
#include "support/KeyEvents.h"
#include "world/Map.h"

#include <memory>

namespace
{
// What the session's actions send reaches the test through a live game connection.
std::unique_ptr<GameWire> s_wire;
}

void InGameDialog::SetUp()
{
	ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
	// The x positions go up to 255 * 8 = 2040, well within 16 bits. Character 0 is left out
	// because it gets its own entry below.
	for(std::int32_t character = 1; character < 256; ++character)
		g_engine.setGlyph(0, std::uint8_t(character), std::int16_t(character * 8), 0, 4, 14);
	g_engine.setGlyph(0, 0, 1, 0, 8, 14);
	// Wrapping measures through the same tables.
	setFontMetrics({[](std::uint8_t font, std::uint8_t character) { return g_engine.getGlyphAdvance(font, character); },
		[](std::uint8_t font) { return g_engine.getFontTrailingWidth(font); }});
	g_game = Game();
	EngineTestAccess::setInGame(g_engine, true);
	// Earlier tests of the program may have left a real window's size behind.
	EngineTestAccess::setWindowSize(g_engine, 640, 480);
	s_wire = std::make_unique<GameWire>();
	ASSERT_TRUE(s_wire->isOpen());
}

void InGameDialog::TearDown()
{
	EngineTestAccess::setInGame(g_engine, false);
	s_wire.reset();
	g_engine.closeConnection();
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();
	g_map.reset();
	// A test that exits the program leaves both flags false, which would carry over into the next
	// test.
	g_running = true;
	g_surfaceLoopActive = true;
	SDL_Quit();
}

std::vector<std::string> InGameDialog::takeSent()
{
	return s_wire->takeSentText();
}

std::vector<std::string> InGameDialog::labelTexts(const GUI_Window* window)
{
	std::vector<std::string> texts;
	for(GUI_Element* child : window->getChildren())
	{
		if(auto* label = dynamic_cast<GUI_Label*>(child))
			texts.push_back(label->getText());
	}
	return texts;
}

Rect InGameDialog::childRect(const GUI_Window* window, std::int32_t element)
{
	const GUI_Element* child = window->findChild(element);
	// A missing child gives a width of -1, which no real one has, so callers can test for absence
	// without a pointer.
	if(!child)
		return Rect(-1, -1, -1, -1);
	const Rect& frame = window->getRect();
	// Child rectangles are in screen coordinates, so the window's own position is subtracted.
	const Rect& rect = child->getRect();
	return Rect(rect.x - frame.x, rect.y - frame.y, rect.w, rect.h);
}

void InGameDialog::pressKey(SDL_Keycode key)
{
	// A dialog must be current here. Button presses are handled as deferred calls, so without the
	// drain a check would see the state before the press.
	g_engine.getCurrentDialog()->onKeyDown(keyDown(key));
	drainEvents();
}

std::int32_t InGameDialog::currentDialogType()
{
	const GUI_Window* current = g_engine.getCurrentDialog();
	return current ? current->getDialogType() : -1;
}
