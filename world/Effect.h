#pragma once

#include "foundation/Position.h"
#include "foundation/TickStamp.h"
#include "world/Animator.h"
#include "world/LightMap.h"
#include "world/SpriteCells.h"

#include <cstdint>
#include <vector>

class ThingType;
class Tile;

// A magic effect: a short animation played on one map square. Its tile owns it.
class Effect
{
public:
	Effect(const Position& position, std::uint16_t delay, const ThingType* type);
	virtual ~Effect();
	Effect(const Effect&) = delete;
	Effect& operator=(const Effect&) = delete;

	// x, y: game-view pixels of its square.
	virtual void draw(std::int32_t x, std::int32_t y);

	// Moves the phase of every live effect on; once per frame in the game.
	static void updateAllPhases();

	std::uint8_t getPhase();
	bool isFinished() const { return m_phase >= m_phaseCount; }
	bool isPending() const;
	std::uint16_t getTypeId() const;
	const Position& getPosition() const { return m_position; }
	bool isTopEffect() const { return m_topEffect; }
	void setDrawX(std::int32_t x) { m_drawX = x; }
	void setDrawY(std::int32_t y) { m_drawY = y; }
	std::int32_t getDrawX() const { return m_drawX; }
	std::int32_t getDrawY() const { return m_drawY; }
	// The tile that owns it, so that a sweep removes it through that tile; null for none.
	Tile* getTile() const { return m_tile; }
	void setTile(Tile* tile) { m_tile = tile; }

protected:
	friend Effect* createEffect(const Position& position, std::uint16_t delay, std::uint16_t effectId);

	const ThingType* m_type;
	Tile* m_tile = nullptr;
	const Animator* m_animator = nullptr;
	AnimationState m_animationState;
	Position m_position;
	std::int32_t m_drawX = 0;
	std::int32_t m_drawY = 0;
	TickStamp m_startTick;
	std::uint8_t m_phase = 0;
	std::uint8_t m_phaseCount = 0;
	std::uint8_t m_xPattern = 0;
	std::uint8_t m_yPattern = 0;
	std::uint8_t m_zPattern = 0;
	bool m_topEffect = false;
};

// An effect at most 2 x 2 squares of at most 10 phases, with its sprite ids cached.
template<std::uint8_t Width, std::uint8_t Height>
class SizedEffect : public Effect
{
public:
	using Effect::Effect;
	void draw(std::int32_t x, std::int32_t y) override
	{
		addThingLight(m_type, x, y);
		m_cells.draw(m_phase, x, y, true);
	}
	SpriteCells<Width, Height, 1, 10> m_cells;
};

using Effect1X1 = SizedEffect<1, 1>;
using Effect2X1 = SizedEffect<2, 1>;
using Effect1X2 = SizedEffect<1, 2>;
using Effect2X2 = SizedEffect<2, 2>;

// An effect id the type database lacks: it finishes as soon as it starts and draws nothing.
class EffectNULL : public Effect
{
public:
	using Effect::Effect;
	void draw(std::int32_t, std::int32_t) override {}
};

extern std::vector<Effect*>& g_liveEffects;
extern std::int32_t g_effectCount;

// A new effect, or null when 200 exist already. delay in milliseconds.
Effect* createEffect(const Position& position, std::uint16_t delay, std::uint16_t effectId);
