#pragma once

#include "support/DisplayInUse.h"
#include "support/PrivateXServer.h"

#include <SDL.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

// A real keyboard for a test: an X server of the test's own, which DISPLAY names while the object
// lives, with the keyboard layout the test loads. Keys pressed through XTest are read by SDL's X11
// driver into a window that stands for the engine's, and handed on by the main loop's dispatch. The
// test starts SDL's video on the X11 driver between making the object and open(), and ends it after
// close().
class RealKeyboard
{
public:
	// A keyboard description of the X keyboard extension's, by its components.
	struct Layout
	{
		const char* keycodes;
		const char* symbols;
	};

	RealKeyboard();
	~RealKeyboard();
	RealKeyboard(const RealKeyboard&) = delete;
	RealKeyboard& operator=(const RealKeyboard&) = delete;

	bool started() const { return m_display != nullptr; }
	bool hasXTest() const;
	// The window, the engine's, once it has the keyboard; fails by assertion.
	void open();
	void close();

	// Loads the layout into the X server with the group that is active, as the desktop remembers it
	// at SDL's start; SDL takes the keys' codes from that group when it reads the change.
	void useLayout(const Layout& layout, unsigned group, SDL_Keycode keyOfW);
	// Switches the keyboard group as Alt+Shift does; SDL hears nothing of it.
	void lockGroup(unsigned group);
	// Presses (or lets go of) the key, and waits until SDL has read it and the dispatch handed it on.
	void fake(std::uint8_t key, bool down);
	// The keys pressed in order and let go in reverse, as a person presses a combination.
	void type(const std::vector<std::uint8_t>& keys);
	std::uint8_t code(unsigned long symbol) const;
	// The keyboard group the X server has active.
	unsigned group() const;
	// The symbol the layout puts on the key without modifiers in the group.
	unsigned long symbol(std::uint8_t key, unsigned group) const;

	_XDisplay* display() const { return m_display; }
	// SDL's own connection to the X server, to see what waits there unread.
	int sdlConnection() const { return m_sdlConnection; }

private:
	PrivateXServer m_server;
	// The keyboard's own display stands in for the one the test program was given, if any.
	std::optional<DisplayInUse> m_displayInUse;
	_XDisplay* m_display = nullptr;
	SDL_Window* m_window = nullptr;
	int m_sdlConnection = -1;
	std::int32_t m_keyEvents = 0;
};

// A fixture's test on a real keyboard: SDL's video on the X11 driver, the keyboard's window the
// engine's. The fixture names its video driver in m_videoDriver.
template <typename Fixture>
class OnARealKeyboard : public Fixture
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(m_keyboard.started()) << "Xvfb did not start";
		if(!m_keyboard.hasXTest())
			GTEST_SKIP() << "the X display has no XTest extension";
		this->m_videoDriver = "x11";
		m_fixtureSetUp = true;
		ASSERT_NO_FATAL_FAILURE(Fixture::SetUp());
		ASSERT_NO_FATAL_FAILURE(m_keyboard.open());
	}
	void TearDown() override
	{
		m_keyboard.close();
		if(m_fixtureSetUp)
			Fixture::TearDown();
	}

	RealKeyboard m_keyboard;

private:
	// Only what the fixture's own set-up began is ended by its own.
	bool m_fixtureSetUp = false;
};
