#pragma once

#include "foundation/Position.h"
#include "foundation/TickStamp.h"
#include "world/LightMap.h"
#include "world/SpriteCells.h"

#include <cstdint>

class ThingType;

// A missile: a sprite flying in a straight line from one square to another, 10 squares a second,
// showing the direction variant of its course. The map's per-floor missile lists own it.
class DistanceEffect
{
public:
	DistanceEffect(const Position& from, const Position& to, std::uint16_t delay, const ThingType* type);
	virtual ~DistanceEffect();
	DistanceEffect(const DistanceEffect&) = delete;
	DistanceEffect& operator=(const DistanceEffect&) = delete;

	// x, y: game-view pixels of the point reached along the flight.
	virtual void draw(std::int32_t x, std::int32_t y);

	// 0 at the start, 1 on arrival.
	float getProgress() const;
	bool isPending() const;
	std::uint16_t getTypeId() const;
	const Position& getFromPosition() const { return m_from; }
	const Position& getToPosition() const { return m_to; }
	std::uint8_t getPatternX() const { return m_xPattern; }
	std::uint8_t getPatternY() const { return m_yPattern; }
	float getFlightSeconds() const { return m_flightSeconds; }

protected:
	const ThingType* m_type;
	Position m_from;
	Position m_to;
	float m_flightSeconds = 0.0f;
	TickStamp m_startTick;
	std::uint8_t m_xPattern = 0;
	std::uint8_t m_yPattern = 0;
};

// A missile at most 2 x 2 squares with its sprite ids cached.
template<std::uint8_t Width, std::uint8_t Height>
class SizedDistanceEffect : public DistanceEffect
{
public:
	SizedDistanceEffect(const Position& from, const Position& to, std::uint16_t delay, const ThingType* type)
		: DistanceEffect(from, to, delay, type)
	{
		m_cells.fill(*type, 1, m_xPattern, m_yPattern, 0);
	}
	void draw(std::int32_t x, std::int32_t y) override
	{
		addThingLight(m_type, x, y);
		m_cells.draw(0, x, y, true);
	}

private:
	SpriteCells<Width, Height, 1, 1> m_cells;
};

using DistanceEffect1X1 = SizedDistanceEffect<1, 1>;
using DistanceEffect2X1 = SizedDistanceEffect<2, 1>;
using DistanceEffect1X2 = SizedDistanceEffect<1, 2>;
using DistanceEffect2X2 = SizedDistanceEffect<2, 2>;

// A missile id the type database lacks: it flies its course and draws nothing.
class DistanceEffectNULL : public DistanceEffect
{
public:
	using DistanceEffect::DistanceEffect;
	void draw(std::int32_t, std::int32_t) override {}
};

extern std::int32_t g_missileCount;

// A new missile, or null when 100 exist already. delay in milliseconds.
DistanceEffect* createDistanceEffect(const Position& from, const Position& to, std::uint16_t delay,
	std::uint16_t missileId);
