/*
 * Checks which action a key with its modifiers finds in the engine's bindings, and which walk key
 * the engine reports while several are held. The fixture gives each test a new engine with the
 * arrow layout. Lookups are compared by action number, and held keys are imitated by writing into
 * SDL's keyboard state, which the test has to clear again itself.
 */
#include "engine/BindingKeys.h"
#include "engine/Engine.h"
#include "support/EngineTestAccess.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>

namespace
{
// Cannot be 0, since 0 is a real action: plain F1 has it.
const std::int32_t NOTHING = -1;

struct Lookup
{
	SDL_Keycode key;
	std::uint16_t modifiers;
	std::int32_t action;
};

void expectBindings(const Engine& engine, std::initializer_list<Lookup> lookups, const char* stage)
{
	for(const Lookup& lookup : lookups)
	{
		const HotkeyUsage* binding = engine.findKeyBinding(lookup.key, lookup.modifiers);
		std::int32_t action = binding ? binding->m_action : NOTHING;
		EXPECT_EQ(action, lookup.action) << stage << ": key " << lookup.key << " modifiers " << lookup.modifiers;
	}
}

// SDL's keyboard state and the key each press was taken as are what the held-key query reads; a test
// writes them as the event pump and the main loop's dispatch would.
void setKeyHeld(SDL_Keycode key, bool held)
{
	const SDL_Scancode place = SDL_GetScancodeFromKey(key);
	// SDL hands out a const pointer to its own array, indexed by scancode and not by keycode, so
	// the cast is what lets a test write there.
	const_cast<Uint8*>(SDL_GetKeyboardState(nullptr))[place] = held ? 1 : 0;
	SDL_KeyboardEvent event;
	SDL_zero(event);
	event.state = held ? SDL_PRESSED : SDL_RELEASED;
	event.keysym.scancode = place;
	event.keysym.sym = key;
	bindingKeyOf(event);
}

class KeyBindings : public ::testing::Test
{
protected:
	void SetUp() override
	{
		SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
		ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
		m_engine->setupKeyBindings(false);
	}
	void TearDown() override { SDL_Quit(); }

	// Made with the fixture object, so it exists before SDL_Init and is destroyed only after
	// SDL_Quit.
	std::unique_ptr<Engine> m_engine = std::make_unique<Engine>();
};
}

TEST_F(KeyBindings, LayoutChangesAddOnTopSoTheLaterLayoutWinsAndNothingIsUnbound)
{
	expectBindings(*m_engine,
		{{SDLK_UP, 0, 37}, {SDLK_UP, KMOD_CTRL, 45}, {SDLK_w, 0, 98}, {SDLK_s, KMOD_CTRL, 58}, {SDLK_RETURN, 0, NOTHING},
			{SDLK_RETURN, KMOD_ALT, 79}, {SDLK_f, KMOD_CTRL, 79}, {SDLK_F1, 0, 0}, {SDLK_F12, KMOD_SHIFT, 23},
			{SDLK_F1, KMOD_CTRL, 24}, {SDLK_PRINTSCREEN, 0, 95}, {SDLK_c, KMOD_CTRL, 67}, {SDLK_KP_8, KMOD_CTRL, 45},
			{SDLK_UP, KMOD_ALT, 72}, {SDLK_ESCAPE, 0, 49},
			// The mask must match exactly: GUI has no table at all, Ctrl+Shift is not Ctrl.
			{SDLK_UP, KMOD_GUI, NOTHING}, {SDLK_F1, KMOD_CTRL | KMOD_SHIFT, NOTHING},
			{SDLK_s, KMOD_CTRL | KMOD_SHIFT, NOTHING}},
		"arrow layout");

	m_engine->setupKeyBindings(true);
	expectBindings(*m_engine,
		{{SDLK_w, 0, 37}, {SDLK_d, 0, 36}, {SDLK_s, KMOD_CTRL, 46}, {SDLK_UP, 0, 37}, {SDLK_UP, KMOD_CTRL, 45},
			{SDLK_RETURN, 0, 66}, {SDLK_KP_ENTER, 0, 66}, {SDLK_RETURN, KMOD_ALT, 79}},
		"W/A/S/D layout");

	// W goes back from 37 to 98, but Return keeps the 66 it got from the W/A/S/D layout: it had no
	// action in the arrow layout, so nothing replaces it.
	m_engine->setupKeyBindings(false);
	expectBindings(*m_engine,
		{{SDLK_w, 0, 98}, {SDLK_d, KMOD_CTRL, 98}, {SDLK_s, KMOD_CTRL, 58}, {SDLK_RETURN, 0, 66},
			{SDLK_KP_ENTER, 0, 66}, {SDLK_LEFT, 0, 43}},
		"arrow layout again");
}

TEST_F(KeyBindings, TheDiagnosticsConsoleAndTheRendererOverlayHaveAKeyOfTheirOwnInBothLayouts)
{
	for(bool wasd : {true, false})
	{
		SCOPED_TRACE(wasd);
		// A new engine for each layout, because bindings left by the other layout would hide a
		// missing one.
		Engine engine;
		engine.setupKeyBindings(wasd);
		expectBindings(engine, {{SDLK_d, KMOD_CTRL | KMOD_SHIFT, 55}, {SDLK_r, KMOD_CTRL | KMOD_SHIFT, 78}}, "");
		// No other binding of the layout takes those keys.
		for(const HotkeyUsage& usage : EngineTestAccess::hotkeyUsages(engine))
			if(usage.m_modifiers == (KMOD_CTRL | KMOD_SHIFT) && (usage.m_keyCode == SDLK_d || usage.m_keyCode == SDLK_r))
				EXPECT_EQ(usage.m_action, usage.m_keyCode == SDLK_d ? 55 : 78);
	}
}

TEST_F(KeyBindings, TheHeldWalkKeyIsTheLastHeldInArrowThenLetterOrder)
{
	struct Case
	{
		std::vector<SDL_Keycode> held;
		SDL_Keycode expectedKey;
		std::uint16_t expectedModifiers;
	};
	// The order is fixed and does not follow the presses: S wins over Right although Right is
	// pressed later, and Down wins over Left. With nothing held, the event keeps its F5 and Shift;
	// a held walk key replaces the key and clears the modifiers.
	const Case cases[] = {
		{{}, SDLK_F5, KMOD_SHIFT},
		{{SDLK_LEFT}, SDLK_LEFT, 0},
		{{SDLK_UP, SDLK_d}, SDLK_d, 0},
		{{SDLK_s, SDLK_RIGHT}, SDLK_s, 0},
		{{SDLK_DOWN, SDLK_LEFT}, SDLK_DOWN, 0},
	};
	for(const Case& test : cases)
	{
		for(SDL_Keycode key : test.held)
			setKeyHeld(key, true);
		SDL_KeyboardEvent event;
		SDL_zero(event);
		event.keysym.sym = SDLK_F5;
		event.keysym.mod = KMOD_SHIFT;
		m_engine->getHeldWalkKey(event);
		EXPECT_EQ(event.keysym.sym, test.expectedKey) << test.held.size();
		EXPECT_EQ(event.keysym.mod, test.expectedModifiers);
		// The keyboard state outlives the case, so a key left down would count in the next one.
		for(SDL_Keycode key : test.held)
			setKeyHeld(key, false);
	}
}
