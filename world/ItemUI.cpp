/*
 * Makes and draws items for interface windows. Both create functions end in createFromType, which
 * runs applyValue to set the pattern and count text and then starts the animation; setCount runs
 * the same applyValue later, so new and changed items follow one set of rules. draw only reads the
 * results and works out the phase.
 */
#include "world/ItemUI.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "world/ItemPatterns.h"
#include "world/ThingTypeDatabase.h"

#include <cstdio>

ItemUI::ItemUI(const ThingType* type) : m_type(type)
{
}

ItemUI* ItemUI::createFromId(std::uint16_t id, std::uint16_t value, std::int32_t requestedPhase)
{
	// An unknown id needs no check here, as createFromType turns a null type into a null item.
	return createFromType(g_thingTypes.getThingType(THING_CATEGORY_ITEM, id), value, requestedPhase);
}

ItemUI* ItemUI::createFromType(const ThingType* type, std::uint16_t value, std::int32_t requestedPhase)
{
	if(!type)
		return nullptr;
	auto* item = new ItemUI(type);
	item->applyValue(value, false, true);
	const FrameGroup& frames = type->m_frameGroups[0];
	item->m_phases = frames.m_phases;
	item->m_animator = frames.m_animator;
	if(item->m_animator)
		item->m_animator->resetState(item->m_animationState, requestedPhase);
	return item;
}

void ItemUI::applyValue(std::uint16_t value, bool showCount, bool creating)
{
	auto setText = [&]() {
		std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "%u", unsigned(value));
		// The format buffer is shared, so the text is copied into the item's own string at once.
		m_countText = g_formatBuffer;
		// A new item shows its number from 2 up, so a single piece has none; later changes follow
		// the caller's showCount.
		m_showCount = creating ? value >= 2 : showCount;
	};
	// Only the first match applies. A chargeable item changes its text but keeps m_count, and a
	// type with none of these flags ignores the value.
	if(m_type->hasFlag(ThingFlag::Stackable))
	{
		m_count = value;
		stackPattern(*m_type, value, m_xPattern, m_yPattern);
		setText();
	}
	else if(m_type->hasFlag(ThingFlag::Chargeable))
		setText();
	else if(m_type->hasFlag(ThingFlag::Splash | ThingFlag::FluidContainer))
	{
		m_subtype = std::uint8_t(value);
		fluidPattern(*m_type, m_subtype, m_xPattern, m_yPattern);
	}
}

void ItemUI::setCount(std::uint16_t value, bool showCount)
{
	if(m_type)
		applyValue(value, showCount, false);
}

std::uint16_t ItemUI::getId() const
{
	return m_type ? m_type->m_id : 0;
}

void ItemUI::draw(std::int32_t x, std::int32_t y, std::int32_t size)
{
	std::uint8_t phase = 0;
	// The animator's phase is wrapped to the group's count; untimedPhase already stays within it.
	if(m_phases >= 2)
		phase = m_animator ? std::uint8_t(m_animator->getPhase(m_animationState, 0) % m_phases)
						   : untimedPhase(m_phases, UNTIMED_PHASE_MS);
	g_engine.drawThingTypeScaled(m_type, x, y, size, m_xPattern, m_yPattern, m_zPattern, phase);
	// For a 32-pixel square at (0, 0) the text is placed at (31, 21).
	if(m_showCount)
		g_engine.drawText(1, x + size - 1, y + size - 11, m_countText, 192, 192, 192, 1);
}
