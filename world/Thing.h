/*
 * Gives items and creatures a common base, so that code holding a Thing can ask which of the two
 * it has without a cast. The defaults answer null or false; a subclass has to override the queries
 * of its own kind together, or they contradict each other.
 */
#pragma once

#include "foundation/Position.h"

class Creature;
class Item;

// Something that stands on a map square: an item or a creature.
class Thing
{
public:
	// Virtual so that deleting through a Thing pointer runs the subclass's destructor.
	virtual ~Thing() = default;

	virtual const Item* getItemConst() const { return nullptr; }
	virtual Item* getItem() { return nullptr; }
	virtual const Creature* getCreatureConst() const { return nullptr; }
	virtual Creature* getCreature() { return nullptr; }
	virtual bool isItem() const { return false; }
	virtual bool isCreature() const { return false; }

	const Position& getPosition() const { return m_position; }
	void setPosition(const Position& position) { m_position = position; }

protected:
	Position m_position{0, 0, 0};
};
