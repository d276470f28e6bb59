#pragma once

#include "foundation/Position.h"

#include <cstdint>
#include <memory>
#include <vector>

class Thing;

// One square of the map with its things bottom to top, as far as the engine's input reads one yet:
// the stack position of a thing is its place in that order.
class Tile
{
public:
	explicit Tile(const Position& position) : m_position(position) {}
	~Tile();
	Tile(const Tile&) = delete;
	Tile& operator=(const Tile&) = delete;

	// Takes ownership and puts the thing on top.
	void addThing(Thing* thing);

	const Position& getPosition() const { return m_position; }
	// The topmost thing, creature or item; null on an empty tile.
	Thing* getTopLookItem() const;
	// The topmost item; never a creature.
	Thing* getTopUseItem() const;
	// The thing's place in the stack; 0 for a thing not on the tile.
	std::uint8_t getStackPos(const Thing* thing) const;
	std::uint8_t getItemStackPos(const Thing* thing) const { return getStackPos(thing); }

private:
	std::vector<std::unique_ptr<Thing>> m_things;
	Position m_position;
};
