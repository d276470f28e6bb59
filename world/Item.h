#pragma once

#include "world/Thing.h"

#include <cstdint>

class ThingType;

// An item on the map, as far as the engine's input reads one yet: its id, stack count and type.
class Item : public Thing
{
public:
	Item(std::uint16_t id, std::uint16_t count, const ThingType* type) : m_type(type), m_id(id), m_count(count) {}

	bool isItem() const override { return true; }
	Item* getItem() override { return this; }

	// 0 without a type.
	std::uint16_t getId() const { return m_type ? m_id : 0; }
	// 1 for items that do not stack.
	std::uint16_t getCount() const { return m_count; }
	const ThingType* getThingType() const { return m_type; }

private:
	const ThingType* m_type;
	std::uint16_t m_id;
	std::uint16_t m_count;
};
