#pragma once

#include "gui/GUI_Container.h"

#include <cstdint>

// The list area of the battle or party window: its rows, and the press that began on one of them.
// The press lives here, not in a row: rows are rebuilt whenever the list changes, and the pressed
// row may be gone before the release (its creature died or walked out of view). Every release
// ends the press once the rows have heard it, but the first of two buttons held together under
// classic control, which leaves the act to the second; a cancel ends it too, and it goes with the
// window.
class GUI_BattleRows : public GUI_Container
{
public:
	// What the presses on the rows ask for.
	enum Click : std::uint8_t
	{
		CLICK_NONE = 0,
		CLICK_ONE = 1,
		// Both buttons under classic control: a look.
		CLICK_BOTH = 2
	};

	using GUI_Container::GUI_Container;

	// A press on the row of the creature (0 when the row shows none any more).
	void press(std::uint32_t creatureId);
	// The press stays, but its release does nothing.
	void dropPress() { m_click = CLICK_NONE; }
	Click getClick() const { return m_click; }
	// A re-sort between press and release can move another creature under the pointer; the
	// release acts only on the creature pressed.
	std::uint32_t getPressedCreature() const { return m_pressedCreature; }

	void onLButtonUp(std::int32_t x, std::int32_t y) override;
	void onRButtonUp(std::int32_t x, std::int32_t y) override;
	void cancelPress() override;

private:
	void endPress(bool left);

	Click m_click = CLICK_NONE;
	std::uint32_t m_pressedCreature = 0;
};
