#pragma once

#include "foundation/TickStamp.h"
#include "gui/GUI_Element.h"

#include <cstdint>

// The item preview of the Move Items dialog. It shows the dragged item with the chosen count and
// takes the digits the player types, on any layout and with any modifier the layout types them with:
// digits less than 500 ms apart build one number, a longer pause starts a new one; Left and Right
// without modifiers step the scroll bar. It reports through the dialog's handler: 1004 with the typed
// count - 1 for the scroll bar, 1002 to take the keyboard focus back whenever it has lost it.
class GUI_ItemMove : public GUI_Element
{
public:
	GUI_ItemMove(const Rect& rect, std::uint16_t itemId, std::uint16_t count, std::int32_t elementId);
	~GUI_ItemMove() override;

	void setCount(std::uint16_t count);
	// Null when the item id is unknown.
	const ItemUI* getItem() const { return m_item; }

	void onTextInput(const char* text) override;
	void onKeyDown(const SDL_KeyboardEvent& event) override;
	void render() override;

private:
	ItemUI* m_item = nullptr;
	TickStamp m_lastDigitTick;
	std::int32_t m_typedCount = 0;
};

// Asks how many of the dragged stack (the engine's thing location 0) to move to the destination
// and count of its thing location 1, and sends the move. Replaces a Move Items dialog already open.
void openMoveItemsDialog();
void onMoveItemsDialog(std::uint32_t eventId, std::int32_t value);
