#pragma once

#include "foundation/Position.h"

#include <cstdint>

class ThingType;

// An item shown in a panel window: an inventory slot (0xFFFF, slot, 0) or a container slot
// (0xFFFF, 0x40 + container, slot).
struct ItemUI
{
	ItemUI(std::uint16_t id, std::uint16_t count, const Position& position, const ThingType* type)
		: m_position(position), m_type(type), m_id(id), m_count(count)
	{
	}

	std::uint16_t getId() const { return m_id; }
	const Position& getPosition() const { return m_position; }
	// Where the item is shown, in the inventory or container form.
	void setPosition(const Position& position) { m_position = position; }
	std::uint16_t getCount() const { return m_count; }
	const ThingType* getThingType() const { return m_type; }

	Position m_position;
	const ThingType* m_type;
	std::uint16_t m_id;
	std::uint16_t m_count;
};
