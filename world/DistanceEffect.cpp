/*
 * Flies missiles: the constructor fixes the direction variant and flight time, and progress
 * follows from the tick stamp alone, so nothing needs updating between frames.
 * createDistanceEffect picks the class by the sprite's size and keeps to a limit through the count
 * that constructor and destructor maintain.
 */
#include "world/DistanceEffect.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "world/LightMap.h"
#include "world/ThingTypeDatabase.h"

#include <cmath>
#include <cstdlib>

std::int32_t g_missileCount = 0;

namespace
{
const std::int32_t MAX_MISSILES = 100;
}

DistanceEffect::DistanceEffect(const Position& from, const Position& to, std::uint16_t delay, const ThingType* type)
	: m_type(type), m_from(from), m_to(to), m_startTick(g_tickStamp + delay)
{
	std::int32_t dx = std::int32_t(from.x) - std::int32_t(to.x);
	std::int32_t dy = std::int32_t(from.y) - std::int32_t(to.y);
	// The bounds are the tangents of 22.5 and 67.5 degrees, which cut the circle into eight equal
	// directions. From (10,10) to (13,11) the slope is 0.33, so the variant is due east: x 2, y 1.
	// The 10 for equal x counts as vertical and avoids dividing by zero.
	float slope = dx != 0 ? float(dy) / float(dx) : 10.0f;
	float steepness = std::fabs(slope);
	if(steepness < 0.4142f)
	{
		m_xPattern = dx > 0 ? 0 : 2;
		m_yPattern = 1;
	}
	else if(steepness < 2.4142f)
	{
		// With a positive slope dx and dy share their sign, so dy settles both patterns.
		if(slope > 0)
			m_xPattern = m_yPattern = dy > 0 ? 0 : 2;
		else
		{
			m_xPattern = dx > 0 ? 0 : 2;
			m_yPattern = dx > 0 ? 2 : 0;
		}
	}
	else
	{
		m_xPattern = 1;
		m_yPattern = dy > 0 ? 0 : 2;
	}
	// In floats: a server may send squares 65535 apart, whose square overflows an int.
	m_flightSeconds = std::sqrt(float(dx) * float(dx) + float(dy) * float(dy)) / 10.0f;
	++g_missileCount;
}

DistanceEffect::~DistanceEffect()
{
	--g_missileCount;
}

// A missile to its own square has no flight time: it has arrived as soon as a millisecond passed.
float DistanceEffect::getProgress() const
{
	float elapsed = float(g_tickStamp - m_startTick);
	if(m_flightSeconds <= 0.0f)
		return elapsed > 0.0f ? 2.0f : 0.0f;
	// Five squares take 0.5 s, so 250 ms after the start this gives 0.5.
	return elapsed / (1000.0f * m_flightSeconds);
}

bool DistanceEffect::isPending() const
{
	return g_tickStamp < m_startTick;
}

std::uint16_t DistanceEffect::getTypeId() const
{
	return m_type ? m_type->m_id : 0;
}

void DistanceEffect::draw(std::int32_t x, std::int32_t y)
{
	addThingLight(m_type, x, y);
	const FrameGroup& frames = m_type->m_frameGroups[0];
	// Cell (0, 0) is the bottom right one; the others extend left and up.
	for(std::uint8_t cy = 0; cy < frames.m_height; ++cy)
		for(std::uint8_t cx = 0; cx < frames.m_width; ++cx)
			drawSpriteAt(m_type->getSpriteId(0, cx, cy, 0, m_xPattern, m_yPattern, 0, 0), x - 32 * cx, y - 32 * cy);
}

DistanceEffect* createDistanceEffect(const Position& from, const Position& to, std::uint16_t delay,
	std::uint16_t missileId)
{
	if(g_missileCount >= MAX_MISSILES)
		return nullptr;
	const ThingType* type = g_thingTypes.getThingType(THING_CATEGORY_MISSILE, missileId);
	if(!type)
		return new DistanceEffectNULL(from, to, delay, nullptr);
	const FrameGroup& frames = type->m_frameGroups[0];
	DistanceEffect* sized = makeSized(frames, [&](auto size) -> DistanceEffect* {
		using Size = decltype(size);
		return new SizedDistanceEffect<Size::WIDTH, Size::HEIGHT>(from, to, delay, type);
	});
	// makeSized gives null for a size it has no class for; the plain missile looks its sprites up
	// at each draw.
	return sized ? sized : new DistanceEffect(from, to, delay, type);
}
