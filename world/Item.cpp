/*
 * Creates the items of map squares and draws them. createItem settles the pattern from the value
 * or the position, has createSizedItem pick a class with cached sprite ids, and falls back to the
 * plain Item, whose draw looks up each sprite id every time. Both ways of drawing go through
 * prepareDraw and getDrawPhase, so the animation state is the part that moves on between frames.
 */
#include "world/Item.h"

#include "engine/Engine.h"
#include "world/ItemPatterns.h"
#include "world/LightMap.h"
#include "world/ThingTypeDatabase.h"

namespace
{
// Equals the phase capacity SizedItem gives its SpriteCells; the two must change together, since
// this bound decides which types get that class.
const std::uint8_t MAX_CACHED_PHASES = 8;

// The cells are filled once for this pattern, so changing the item's pattern fields later would
// not change what it draws.
template<typename Sized>
Item* createSized(const Position& position, const ThingType& type, std::uint8_t x, std::uint8_t y, std::uint8_t z)
{
	auto* item = new Sized(position, &type);
	item->m_cells.fill(type, type.m_frameGroups[0].m_phases, x, y, z);
	return item;
}

// The class for the type's size and layers; null when only the generic one fits.
Item* createSizedItem(const Position& position, const ThingType& type, std::uint8_t x, std::uint8_t y, std::uint8_t z)
{
	const FrameGroup& frames = type.m_frameGroups[0];
	if(frames.m_layers > 2 || frames.m_phases > MAX_CACHED_PHASES)
		return nullptr;
	bool two = frames.m_layers == 2;
	return makeSized(frames, [&](auto size) -> Item* {
		using Size = decltype(size);
		// The layer count is a template argument, so the run-time number has to become a branch
		// between two classes.
		if(two)
			return createSized<SizedItem<Size::WIDTH, Size::HEIGHT, 2>>(position, type, x, y, z);
		return createSized<SizedItem<Size::WIDTH, Size::HEIGHT, 1>>(position, type, x, y, z);
	});
}

// The lowest order wins: a type flagged with both TopOrder1 and TopOrder3 gets 1. Without any of
// the flags it is 0.
std::uint32_t topOrderOf(const ThingType& type)
{
	if(type.hasFlag(ThingFlag::TopOrder1))
		return 1;
	if(type.hasFlag(ThingFlag::TopOrder2))
		return 2;
	return type.hasFlag(ThingFlag::TopOrder3) ? 3 : 0;
}
}

std::uint16_t Item::getId() const
{
	return m_type ? m_type->m_id : 0;
}

std::uint8_t Item::getPhase()
{
	// A still item never asks its animator. ItemNULL keeps m_phases at 0 and so answers 0 here as
	// well.
	if(m_phases < 2)
		return 0;
	if(m_animator)
		return std::uint8_t(m_animator->getPhase(m_animationState, 0));
	return untimedPhase(m_phases, UNTIMED_PHASE_MS);
}

std::uint8_t Item::getDrawPhase()
{
	std::uint8_t phase = getPhase();
	// Wraps a phase past the group's end, so 5 with 3 phases draws phase 2; the test keeps a count
	// of 0 out of the division.
	return m_phases > 0 ? std::uint8_t(phase % m_phases) : 0;
}

void Item::prepareDraw(std::int32_t& x, std::int32_t& y) const
{
	if(m_type->hasFlag(ThingFlag::Displacement))
	{
		x -= m_type->m_displacementX;
		y -= m_type->m_displacementY;
	}
	// Comes after the shift, so that the light sits where the sprite is drawn.
	addThingLight(m_type, x, y);
}

void Item::draw(std::int32_t x, std::int32_t y, bool)
{
	prepareDraw(x, y);
	std::uint8_t phase = getDrawPhase();
	const FrameGroup& frames = m_type->m_frameGroups[0];
	// Layers are the outer loop, so a later layer is drawn over all cells of the one before. Cells
	// extend left and up from the item's own square: with x at 100, column 1 is drawn at 68.
	for(std::uint8_t layer = 0; layer < frames.m_layers; ++layer)
		for(std::uint8_t cy = 0; cy < frames.m_height; ++cy)
			for(std::uint8_t cx = 0; cx < frames.m_width; ++cx)
				drawSpriteAt(m_type->getSpriteId(0, cx, cy, layer, m_xPattern, m_yPattern, m_zPattern, phase),
					x - 32 * cx, y - 32 * cy);
}

Item* createItem(const Position& position, std::uint16_t id, std::uint16_t value, std::int32_t requestedPhase)
{
	const ThingType* type = g_thingTypes.getThingType(THING_CATEGORY_ITEM, id);
	if(!type)
		return new ItemNULL(position, nullptr);
	const FrameGroup& frames = type->m_frameGroups[0];
	std::uint16_t count = 1;
	std::uint8_t subtype = 0;
	std::uint8_t x = 0, y = 0, z = 0;
	// The first matching flag decides what value means, so a stackable type that is also hangable
	// takes it as a count.
	if(type->hasFlag(ThingFlag::Stackable))
	{
		count = value;
		stackPattern(*type, value, x, y);
	}
	else if(type->hasFlag(ThingFlag::Hangable))
	{
		// A type with too few patterns keeps pattern 0: value 3 on a type of 2 patterns leaves x
		// at 0.
		if(value == 2 && frames.m_patternX >= 2)
			x = 1;
		else if(value == 3 && frames.m_patternX >= 3)
			x = 2;
	}
	else if(type->hasFlag(ThingFlag::Splash | ThingFlag::FluidContainer))
	{
		// Cut to 8 bits before the pattern is chosen, so 258 counts as fluid 2.
		subtype = std::uint8_t(value);
		fluidPattern(*type, subtype, x, y);
	}
	else
	{
		// Only a type with none of the flags above varies with its square, and only here can z
		// become other than 0.
		x = patternIndex(position.x, frames.m_patternX);
		y = patternIndex(position.y, frames.m_patternY);
		z = patternIndex(position.z, frames.m_patternZ);
	}
	// The pattern has to be final by now, because a sized item caches its sprite ids for it on
	// creation.
	Item* item = createSizedItem(position, *type, x, y, z);
	if(!item)
		item = new Item(position, type);
	item->m_count = count;
	item->m_subtype = subtype;
	item->m_animator = frames.m_animator;
	item->m_phases = frames.m_phases;
	item->m_xPattern = x;
	item->m_yPattern = y;
	item->m_zPattern = z;
	item->m_elevation = type->m_elevation;
	item->m_hasElevation = type->hasFlag(ThingFlag::Elevation);
	item->m_topOrder = topOrderOf(*type);
	if(item->m_animator)
		item->m_animator->resetState(item->m_animationState, requestedPhase);
	return item;
}
