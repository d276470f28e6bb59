#pragma once

#include "world/Animator.h"
#include "world/SpriteCells.h"
#include "world/Thing.h"

#include <cstdint>

class ThingType;

// One item on a map square. createItem decides once what it shows (its pattern from its count,
// fluid, wall hook or position) and which class draws it; only its animation changes afterwards.
class Item : public Thing
{
public:
	Item(const Position& position, const ThingType* type) : m_type(type) { m_position = position; }

	const Item* getItemConst() const override { return this; }
	Item* getItem() override { return this; }
	bool isItem() const override { return true; }

	// x, y: game-view pixels of the item's own square after the tile's elevation. Without
	// drawBaseCell only the cells that reach into the neighbouring squares are drawn.
	virtual void draw(std::int32_t x, std::int32_t y, bool drawBaseCell);

	std::uint8_t getPhase();
	const ThingType* getThingType() const { return m_type; }
	// 0 without a type.
	std::uint16_t getId() const;
	std::uint16_t getCount() const { return m_count; }
	std::uint8_t getSubtype() const { return m_subtype; }
	std::uint32_t getTopOrder() const { return m_topOrder; }
	std::uint16_t getElevation() const { return m_elevation; }
	bool hasElevation() const { return m_hasElevation; }
	std::uint8_t getPatternX() const { return m_xPattern; }
	std::uint8_t getPatternY() const { return m_yPattern; }
	std::uint8_t getPatternZ() const { return m_zPattern; }

protected:
	friend Item* createItem(const Position& position, std::uint16_t id, std::uint16_t value,
		std::int32_t requestedPhase);

	// Shifts the point by the type's displacement and registers its light when lighting is on.
	void prepareDraw(std::int32_t& x, std::int32_t& y) const;
	// The current phase, within the group's phases.
	std::uint8_t getDrawPhase();

	const ThingType* m_type;
	const Animator* m_animator = nullptr;
	AnimationState m_animationState;
	std::uint32_t m_topOrder = 0;
	std::uint16_t m_elevation = 0;
	std::uint16_t m_count = 1;
	std::uint8_t m_subtype = 0;
	std::uint8_t m_phases = 0;
	std::uint8_t m_xPattern = 0;
	std::uint8_t m_yPattern = 0;
	std::uint8_t m_zPattern = 0;
	bool m_hasElevation = false;
};

// An item of at most 2 x 2 squares, 2 layers and 8 phases, with its sprite ids cached.
template<std::uint8_t Width, std::uint8_t Height, std::uint8_t Layers>
class SizedItem : public Item
{
public:
	using Item::Item;
	void draw(std::int32_t x, std::int32_t y, bool drawBaseCell) override
	{
		prepareDraw(x, y);
		if(drawBaseCell || Width * Height > 1)
			m_cells.draw(getDrawPhase(), x, y, drawBaseCell);
	}
	SpriteCells<Width, Height, Layers, 8> m_cells;
};

using Item1X1 = SizedItem<1, 1, 1>;
using Item1X1X2 = SizedItem<1, 1, 2>;
using Item2X1 = SizedItem<2, 1, 1>;
using Item2X1X2 = SizedItem<2, 1, 2>;
using Item1X2 = SizedItem<1, 2, 1>;
using Item1X2X2 = SizedItem<1, 2, 2>;
using Item2X2 = SizedItem<2, 2, 1>;
using Item2X2X2 = SizedItem<2, 2, 2>;

// An item id the type database lacks: it keeps its place in the stack and draws nothing.
class ItemNULL : public Item
{
public:
	using Item::Item;
	void draw(std::int32_t, std::int32_t, bool) override {}
};

// A new item for the square, owned by the caller. value is the count of a stackable item, the
// fluid number of a fluid container or splash, and for a hangable item 2 on a tile with a wall hook
// of the first kind, 3 with one of the second kind, else 1. requestedPhase goes to the Animator.
Item* createItem(const Position& position, std::uint16_t id, std::uint16_t value, std::int32_t requestedPhase);
