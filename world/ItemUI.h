#pragma once

#include "foundation/Position.h"
#include "world/Animator.h"

#include <cstdint>
#include <string>

class ThingType;

// An item as the interface shows it outside the map: in an inventory or container slot, a trade
// or text window. Its pattern follows its count or fluid, never a square; it draws scaled into a
// square of the window's choosing, with its count in the lower right corner.
struct ItemUI
{
	explicit ItemUI(const ThingType* type);

	// Null for an id or type the database lacks. value is the count or charge number, or the
	// fluid number; requestedPhase goes to the Animator.
	static ItemUI* createFromId(std::uint16_t id, std::uint16_t value, std::int32_t requestedPhase);
	static ItemUI* createFromType(const ThingType* type, std::uint16_t value, std::int32_t requestedPhase);

	// Changes the number of a stackable, chargeable or fluid item.
	void setCount(std::uint16_t value, bool showCount);
	// Into the size x size square whose top-left corner is (x, y).
	void draw(std::int32_t x, std::int32_t y, std::int32_t size);

	// 0 without a type.
	std::uint16_t getId() const;
	const ThingType* getThingType() const { return m_type; }
	std::uint16_t getCount() const { return m_count; }
	const Position& getPosition() const { return m_position; }
	void setPosition(const Position& position) { m_position = position; }
	bool showsCount() const { return m_showCount; }
	const std::string& getCountText() const { return m_countText; }
	std::uint8_t getPatternX() const { return m_xPattern; }
	std::uint8_t getPatternY() const { return m_yPattern; }

private:
	// The first matching rule of stackable, chargeable and fluid items; `creating` decides whether
	// the count shows from the value (a new item) or from showCount.
	void applyValue(std::uint16_t value, bool showCount, bool creating);

	const ThingType* m_type;
	const Animator* m_animator = nullptr;
	AnimationState m_animationState;
	Position m_position{0xFFFF, 0, 0};
	std::string m_countText;
	std::uint16_t m_count = 1;
	std::uint8_t m_subtype = 0;
	std::uint8_t m_phases = 0;
	std::uint8_t m_xPattern = 0;
	std::uint8_t m_yPattern = 0;
	std::uint8_t m_zPattern = 0;
	bool m_showCount = false;
};
