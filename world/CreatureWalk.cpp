/*
 * Moves creatures between squares and works out, frame by frame, how far the picture has glided
 * and which phase it shows. walk starts a step and picks the tile that draws it; advanceStep turns
 * the time since then into a progress of 0 to 32 pixels, chooses the frame group and phases, and
 * ends the step through stopWalk. The walk offsets are computed from that progress, so advanceStep
 * has to run before they are read in a frame. preWalk shows a step without touching the tiles; the
 * server's walk then moves the creature and keeps the running timing.
 */
#include "world/Creature.h"

#include "engine/Globals.h"
#include "game/Game.h"
#include "world/ItemPatterns.h"
#include "world/Map.h"
#include "world/ThingType.h"
#include "world/Tile.h"

#include <algorithm>

// A step moves the creature between its tiles at once; its picture then glides over the 32 pixels
// between the squares while the outfit plays its walking frames.

namespace
{
bool isDiagonal(std::uint8_t direction)
{
	return (direction & 4) != 0;
}
}

std::uint8_t Creature::drawnGroup(const ThingType& look, std::uint8_t group)
{
	return look.m_frameGroups[group & 1].m_sprites.empty() ? 0 : group & 1;
}

// The phase of one frame group of the outfit or the mount at this frame; walking decides it only
// when nothing else animates the look. Items and the invisible effect animate only as outfits.
std::uint8_t Creature::lookPhase(bool mount, std::uint8_t group, bool walking)
{
	// The type asked for must be set; advanceStep checks each one before calling.
	const ThingType& look = mount ? *m_mountType : *m_outfitType;
	group = drawnGroup(look, group);
	// Indexed by the group really drawn, so a look without moving frames also takes its idle
	// animator.
	const std::int32_t index = (mount ? 2 : 0) + group;
	std::uint32_t phases = look.m_frameGroups[group].m_phases;
	if(m_animators[index])
		return std::uint8_t(
			m_animators[index]->getPhase(m_animationStates[index], group == 1 ? std::int32_t(m_stepDuration) : 0));
	// The first and last phases are left out: with 5 phases it cycles through 1, 2 and 3, half a
	// second each.
	if(!mount && look.m_category == THING_CATEGORY_EFFECT)
		return phases > 2 ? std::uint8_t(((g_tickStamp / 500) % 256) % (phases - 2) + 1) : 0;
	if(!mount && look.m_category == THING_CATEGORY_ITEM)
		return untimedPhase(std::uint8_t(phases), UNTIMED_PHASE_MS);
	if(look.hasFlag(ThingFlag::AnimateAlways))
		return untimedPhase(std::uint8_t(phases), ANIMATE_ALWAYS_PHASE_MS);
	// Phase 0 is the standing picture, so walking cycles through the rest, one per 8 pixels: with
	// 3 phases a step shows 1, 2, 1, 2, then 0 at 32.
	if(walking)
		return phases > 1 && m_walkProgress < 32 ? std::uint8_t((std::uint32_t(m_walkProgress / 8) % 256) % (phases - 1) + 1)
												 : 0;
	return 0;
}

void Creature::walk(const Position& from, const Position& to, Tile* fromTile, Tile* toTile, bool animateOnly)
{
	if(!animateOnly)
	{
		// When the creature can't be taken off its old tile, nothing has changed yet and the whole
		// step is dropped.
		if(!fromTile || !toTile || !fromTile->removeThing(this, true))
			return;
		toTile->addThing(this, g_clientVersion < 853, true);
	}
	// Of the squares a step touches, the southernmost and easternmost draws the glide. The draw
	// offset is that square's position minus the destination's, in pixels: going west from x 10 to
	// 9, tile 10 draws with offset 32.
	Tile* drawTile = nullptr;
	std::int32_t offsetX = 0, offsetY = 0;
	std::uint8_t facing = m_direction, walkDirection = m_walkDirection;
	if(to.x < from.x)
	{
		facing = DIRECTION_WEST;
		if(to.y < from.y)
		{
			walkDirection = DIRECTION_NORTHWEST;
			drawTile = fromTile;
			offsetX = offsetY = 32;
		}
		else if(to.y > from.y)
		{
			walkDirection = DIRECTION_SOUTHWEST;
			// Here neither end is the corner: from (10,10) to (9,11) it is (10,11), 32 pixels east
			// of the destination. Without that tile the destination draws, with no offset.
			drawTile = g_map.getTile(Position(to.x + 1, to.y, to.z));
			offsetX = drawTile ? 32 : 0;
			if(!drawTile)
				drawTile = toTile;
		}
		else
		{
			walkDirection = DIRECTION_WEST;
			drawTile = fromTile;
			offsetX = 32;
		}
	}
	else if(to.x > from.x)
	{
		facing = DIRECTION_EAST;
		if(to.y < from.y)
		{
			walkDirection = DIRECTION_NORTHEAST;
			drawTile = g_map.getTile(Position(from.x + 1, from.y, from.z));
			offsetX = drawTile ? 0 : -32;
			offsetY = 32;
			if(!drawTile)
				drawTile = fromTile;
		}
		else
		{
			walkDirection = to.y > from.y ? DIRECTION_SOUTHEAST : DIRECTION_EAST;
			drawTile = toTile;
		}
	}
	else if(to.y != from.y)
	{
		facing = walkDirection = to.y < from.y ? DIRECTION_NORTH : DIRECTION_SOUTH;
		drawTile = to.y < from.y ? fromTile : toTile;
		offsetY = to.y < from.y ? 32 : 0;
	}
	// When x and y stay the same no tile was chosen, and facing and draw tile remain as they were.
	if(drawTile)
	{
		// The pending direction is set too, or stopWalk would turn the creature back to an older
		// one.
		m_direction = m_pendingDirection = facing;
		m_walkDirection = walkDirection;
		setDrawTile(drawTile);
		m_drawOffsetX = offsetX;
		m_drawOffsetY = offsetY;
	}

	// A jump has no glide: the creature simply stands on its new square.
	if(!from.isAdjacentTo(to))
	{
		m_walking = false;
		m_preWalking = false;
		m_lastUpdateTick = 0;
		m_animationGroup = 0;
		g_game.stopAutoWalk();
		return;
	}
	if(!animateOnly)
	{
		if(m_preWalking)
		{
			// The server confirms the step already shown; it keeps its timing.
			m_preWalking = false;
			return;
		}
		if(m_localPlayer)
			g_game.onPlayerStep(static_cast<Direction>(m_walkDirection));
	}

	// Only an animateOnly call can get here without a destination tile.
	std::uint16_t groundSpeed = toTile ? toTile->getGroundSpeed() : 150;
	m_walking = true;
	m_preWalking = animateOnly;
	m_lastUpdateTick = 0;
	m_walkStartTick = g_tickStamp;
	// Needs m_walkDirection set above. The end includes the diagonal factor and the glide does
	// not: a diagonal step of 400 ms glides for 400 ms, then stands until 1200 ms.
	m_walkEndTick = g_tickStamp + getStepTime(groundSpeed, false);
	m_stepDuration = getStepTime(groundSpeed, true);
	m_walkProgress = 0;
	bool animatesAlways = m_outfitType && m_outfitType->hasFlag(ThingFlag::AnimateAlways);
	m_animationGroup = hasFeature(FeatureFrameGroups) && !animatesAlways ? 1 : 0;
}

void Creature::preWalk(const Position& from, const Position& to)
{
	Tile* fromTile = g_map.getTile(from);
	Tile* toTile = g_map.getTile(to);
	if(fromTile && toTile)
		walk(from, to, fromTile, toTile, true);
}

std::uint32_t Creature::getStepTime(std::uint16_t groundSpeed, bool noDiagonal) const
{
	std::uint32_t time = std::uint32_t(groundSpeed) * 1000;
	if(hasFeature(FeatureSpeedFormula))
		time /= std::uint32_t(std::max<std::int32_t>(m_stepFactor, 1));
	else
		time = std::uint32_t(std::int32_t(time) / std::int32_t(m_speed != 0 ? m_speed : 1));
	// A server that announces a beat of 0 would divide by zero: count it as 1.
	std::uint32_t beat = std::max<std::uint16_t>(g_game.getServerBeat(), 1);
	// Rounds up to whole beats: ground 150 at speed 220 gives 681 ms, which a beat of 50 makes
	// 700, or 2100 for a diagonal.
	time = (time + beat - 1) / beat * beat;
	if(!noDiagonal && isDiagonal(m_walkDirection))
		time *= 3;
	return time;
}

void Creature::advanceStep()
{
	if(m_lastUpdateTick == g_tickStamp)
		return;
	m_lastUpdateTick = g_tickStamp;
	if(m_walking)
	{
		// Progress grows by one pixel per 1/32 of the duration: a step of 400 ms has covered 8
		// pixels after 100 ms.
		TickStamp elapsed = g_tickStamp - m_walkStartTick;
		// A step without duration (ground speed 0) is over at once.
		m_walkProgress = m_stepDuration == 0
			? 32
			: std::int32_t(std::min(32.0f, float(elapsed) / (float(m_stepDuration) * 0.03125f)));
		if(m_walkProgress == 32)
		{
			// The picture has arrived but the step may not be over: a step ahead of the server
			// waits up to a second from its start for the confirmation, and others wait for the
			// end tick, both in the idle group.
			if(m_preWalking && elapsed < 1000)
				m_animationGroup = 0;
			else if(g_tickStamp < m_walkEndTick)
				m_animationGroup = 0;
			else
				stopWalk();
		}
	}
	// Comes before the phases, since it may reset the animation states they are read from.
	setAnimationGroup(m_animationGroup);
	if(m_outfitType)
		m_outfitPhase = lookPhase(false, m_animationGroup, m_walking);
	if(m_mountType)
		m_mountPhase = lookPhase(true, m_animationGroup, m_walking);
}

void Creature::setAnimationGroup(std::uint8_t group)
{
	if(group == m_lastAnimationGroup)
		return;
	m_lastAnimationGroup = group;
	for(int look = 0; look < 2; ++look)
	{
		// The group must be 0 or 1, or the index would run into the mount's entries or past the
		// array.
		const Animator* animator = m_animators[2 * look + group];
		AnimationState& state = m_animationStates[2 * look + group];
		// A walking animation used within the last second continues, so that consecutive steps
		// animate without restarting.
		if(animator && !(group == 1 && state.m_lastTick + 1000 >= g_tickStamp))
			animator->resetState(state, ANIMATION_KEEP_PHASE);
	}
}

void Creature::setDirection(std::uint8_t direction)
{
	// A turn during a step waits here until stopWalk applies it.
	m_pendingDirection = direction;
	if(!m_walking)
		m_direction = direction;
}

void Creature::stopWalk()
{
	// Cleared before walkNextStep, which may start another step whose state must not be
	// overwritten.
	m_walking = false;
	m_preWalking = false;
	m_lastUpdateTick = 0;
	m_animationGroup = 0;
	if(m_localPlayer)
		g_game.walkNextStep();
	if(m_pendingDirection != m_direction)
		m_direction = m_pendingDirection;
}

void Creature::resetWalk()
{
	m_walking = false;
	m_preWalking = false;
	m_lastUpdateTick = 0;
	m_animationGroup = 0;
	m_drawTile = nullptr;
}

void Creature::setDrawTile(Tile* tile)
{
	// Leaving the old tile first keeps the creature in the list of one draw tile at most.
	removeFromDrawTile();
	m_drawTile = tile;
	if(tile)
		tile->addSteppingCreature(this);
}

void Creature::removeFromDrawTile()
{
	if(!m_drawTile)
		return;
	m_drawTile->removeSteppingCreature(this);
	m_drawTile = nullptr;
}

std::int32_t Creature::getWalkOffsetX(bool fromOrigin) const
{
	if(!m_walking)
		return 0;
	// Until the server confirms, the creature still belongs to the origin, so an offset from its
	// own square runs from 0 to 32 pixels along the step. Otherwise it is measured from the
	// destination and runs from 32 pixels behind it to 0.
	std::int32_t base = fromOrigin && m_preWalking ? 0 : 32;
	switch(m_walkDirection)
	{
		case DIRECTION_EAST:
		case DIRECTION_SOUTHEAST:
		case DIRECTION_NORTHEAST: return m_walkProgress - base;
		case DIRECTION_WEST:
		case DIRECTION_SOUTHWEST:
		case DIRECTION_NORTHWEST: return base - m_walkProgress;
		default: return 0;
	}
}

std::int32_t Creature::getWalkOffsetY(bool fromOrigin) const
{
	if(!m_walking)
		return 0;
	std::int32_t base = fromOrigin && m_preWalking ? 0 : 32;
	switch(m_walkDirection)
	{
		case DIRECTION_SOUTH:
		case DIRECTION_SOUTHWEST:
		case DIRECTION_SOUTHEAST: return m_walkProgress - base;
		case DIRECTION_NORTH:
		case DIRECTION_NORTHWEST:
		case DIRECTION_NORTHEAST: return base - m_walkProgress;
		default: return 0;
	}
}
