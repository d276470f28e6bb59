/*
 * Plays effects that stand on a square and run through their phases once their delay is over. Each
 * effect enters itself in a global list while it lives; updateAllPhases walks that list and stores
 * the phase that draw then shows, so it has to run before drawing. createEffect chooses between a
 * class with cached sprites, the plain one and one for unknown ids.
 */
#include "world/Effect.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "world/LightMap.h"
#include "world/ThingTypeDatabase.h"

#include <algorithm>


namespace
{
const std::int32_t MAX_EFFECTS = 200;
const std::uint8_t MAX_CACHED_PHASES = 10;

template<typename Sized>
Effect* createSized(const Position& position, std::uint16_t delay, const ThingType& type, std::uint8_t phases,
	std::uint8_t x, std::uint8_t y, std::uint8_t z)
{
	auto* effect = new Sized(position, delay, &type);
	effect->m_cells.fill(type, phases, x, y, z);
	return effect;
}
}

// Never destroyed: the map is destroyed at exit, in an order that no file decides, and each effect
// its tiles still hold takes itself off this list.
std::vector<Effect*>& g_liveEffects = *new std::vector<Effect*>();
std::int32_t g_effectCount = 0;

Effect::Effect(const Position& position, std::uint16_t delay, const ThingType* type)
	: m_type(type), m_position(position), m_startTick(g_tickStamp + delay)
{
	++g_effectCount;
	g_liveEffects.push_back(this);
}

Effect::~Effect()
{
	// The last entry takes the place of the removed one, which saves shifting the rest but doesn't
	// keep the list in order.
	auto found = std::find(g_liveEffects.begin(), g_liveEffects.end(), this);
	if(found != g_liveEffects.end())
	{
		*found = g_liveEffects.back();
		g_liveEffects.pop_back();
	}
	--g_effectCount;
}

void Effect::updateAllPhases()
{
	for(Effect* effect : g_liveEffects)
		effect->m_phase = effect->getPhase();
}

std::uint8_t Effect::getPhase()
{
	// Without an animator a phase lasts 100 ms: of 8 phases, the one at 750 ms is 7, and from 800
	// ms on the result stays 8.
	if(m_animator)
	{
		std::int32_t phase = m_animator->getPhase(m_animationState, 0);
		// The phase count, one past the last phase, means finished on both paths. The animator is
		// asked for the phase first, so that isFinished judges the state after that call.
		return m_animator->isFinished(m_animationState) ? m_phaseCount : std::uint8_t(phase);
	}
	// Held at the phase count: a byte that wrapped would bring a finished effect back after 25.6 s
	// when nothing swept it in the meantime (under a roof, in a hidden window).
	return std::uint8_t(std::min<TickStamp>((g_tickStamp - m_startTick) / 100, m_phaseCount));
}

bool Effect::isPending() const
{
	return g_tickStamp < m_startTick;
}

std::uint16_t Effect::getTypeId() const
{
	return m_type ? m_type->m_id : 0;
}

void Effect::draw(std::int32_t x, std::int32_t y)
{
	addThingLight(m_type, x, y);
	const FrameGroup& frames = m_type->m_frameGroups[0];
	for(std::uint8_t cy = 0; cy < frames.m_height; ++cy)
		for(std::uint8_t cx = 0; cx < frames.m_width; ++cx)
			drawSpriteAt(m_type->getSpriteId(0, cx, cy, 0, m_xPattern, m_yPattern, m_zPattern, m_phase), x - 32 * cx,
				y - 32 * cy);
}

Effect* createEffect(const Position& position, std::uint16_t delay, std::uint16_t effectId)
{
	// Effects of unknown ids count towards the limit too, as the base constructor does the
	// counting.
	if(g_effectCount >= MAX_EFFECTS)
		return nullptr;
	const ThingType* type = g_thingTypes.getThingType(THING_CATEGORY_EFFECT, effectId);
	if(!type)
		return new EffectNULL(position, delay, nullptr);
	const FrameGroup& frames = type->m_frameGroups[0];
	std::uint8_t phases = frames.m_phases;
	// The pattern comes from the square, so it stays the same for the effect's whole life.
	std::uint8_t x = patternIndex(position.x, frames.m_patternX);
	std::uint8_t y = patternIndex(position.y, frames.m_patternY);
	std::uint8_t z = patternIndex(position.z, frames.m_patternZ);
	Effect* effect = nullptr;
	// Effects with more phases, or of a size makeSized has no class for, fall through to the plain
	// class, which looks up each sprite as it draws.
	if(phases <= MAX_CACHED_PHASES)
		effect = makeSized(frames, [&](auto size) -> Effect* {
			using Size = decltype(size);
			return createSized<SizedEffect<Size::WIDTH, Size::HEIGHT>>(position, delay, *type, phases, x, y, z);
		});
	if(!effect)
		effect = new Effect(position, delay, type);
	effect->m_animator = frames.m_animator;
	effect->m_phaseCount = phases;
	effect->m_xPattern = x;
	effect->m_yPattern = y;
	effect->m_zPattern = z;
	effect->m_topEffect = type->hasFlag(ThingFlag::TopEffect);
	// The state has to be started before updateAllPhases first asks the animator for a phase.
	if(effect->m_animator)
		effect->m_animator->resetState(effect->m_animationState, ANIMATION_START_PHASE);
	return effect;
}
