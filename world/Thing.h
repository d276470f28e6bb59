#pragma once

#include "foundation/Position.h"

class Item;

// Something that stands on a tile: an item or a creature.
class Thing
{
public:
	virtual ~Thing() = default;

	virtual bool isItem() const { return false; }
	// This thing as an item, or null for a creature.
	virtual Item* getItem() { return nullptr; }

	const Position& getPosition() const { return m_position; }
	void setPosition(const Position& position) { m_position = position; }

protected:
	Position m_position{0xFFFF, 0, 0};
};
