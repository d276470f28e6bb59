#pragma once

#include "gui/GUI_Element.h"

#include <cstdint>

class Creature;
class GUI_BattleRows;

// One row of the battle or party window: a creature, found by its id and drawn by the creature
// itself. Presses and releases on it look at, attack or open the menu of the creature; the list
// holding the row keeps the press. When the creature is gone by the time the row is drawn or clicked
// (the list changed and the rows are not rebuilt yet), the row does nothing. Only the part of the
// row its list shows takes the pointer.
class GUI_BattleCreature : public GUI_Element
{
public:
	GUI_BattleCreature(GUI_BattleRows& list, const Rect& rect, std::uint32_t creatureId, bool partyRow);
	~GUI_BattleCreature() override;

	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void onLButtonDown(std::int32_t x, std::int32_t y) override;
	void onLButtonUp(std::int32_t x, std::int32_t y) override;
	void onRButtonDown(std::int32_t x, std::int32_t y) override;
	void onRButtonUp(std::int32_t x, std::int32_t y) override;
	void render() override;

private:
	Creature* creature() const;
	bool showsPoint(std::int32_t x, std::int32_t y) const;
	void hover(bool over, const Creature& creature);
	void press();
	void onButtonUp(std::int32_t x, std::int32_t y, bool left);

	GUI_BattleRows& m_list;
	std::uint32_t m_creatureId;
	bool m_partyRow;
};
