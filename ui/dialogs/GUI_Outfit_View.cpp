/*
 * Draws a small animated scene: an outfit, on its mount if there is one, over scrolling ground.
 * updateOutfit looks the types up from the outfit dialog's values, startMovement and stopMovement
 * pick the frame group and reset the animators, and render advances the phases before it draws
 * ground, mount and outfit in that order. The counter m_walkStep drives the scrolling: its
 * remainder by 32 is the pixel offset, its quotient the whole cells passed. render doesn't look
 * the types up again, so updateOutfit has to follow a change of look type or mount, while colours
 * and addons are read at each draw.
 */
#include "ui/dialogs/GUI_Outfit_View.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/GameFeature.h"
#include "ui/dialogs/OutfitDialog.h"
#include "world/Creature.h"
#include "world/ItemPatterns.h"
#include "world/ThingType.h"
#include "world/ThingTypeDatabase.h"

#include <algorithm>

namespace
{
const std::uint16_t GROUND_ITEM = 429;
const std::int32_t WALKING_STEP_TIME = 500;

// A pattern index of the scrolling ground, wrapped into the type's pattern count.
std::uint8_t groundPattern(std::int32_t index, std::uint8_t count)
{
	// The cut to eight bits keeps a negative index in range: -1 becomes 255, which gives 3 for 4
	// patterns. A count of 0 or 1 never reaches the division.
	return count < 2 ? 0 : std::uint8_t(std::uint8_t(index) % count);
}
}

GUI_Outfit_View::GUI_Outfit_View(const Rect& rect, std::int32_t elementId)
{
	m_rect = rect;
	m_id = elementId;
	updateOutfit();
}

void GUI_Outfit_View::updateOutfit()
{
	m_groundType = g_thingTypes.getThingType(THING_CATEGORY_ITEM, GROUND_ITEM);
	m_outfitType = g_thingTypes.getThingType(THING_CATEGORY_OUTFIT, outfitDialogLookType);
	// Mount 0 means no mount; the null type is skipped when animating and drawing.
	m_mountType = outfitDialogMount ? g_thingTypes.getThingType(THING_CATEGORY_OUTFIT, outfitDialogMount) : nullptr;
	resetAnimation();
}

void GUI_Outfit_View::startMovement()
{
	m_walking = true;
	m_outfitPhase = 0;
	m_mountPhase = 0;
	const bool animatesAlways = m_outfitType && m_outfitType->hasFlag(ThingFlag::AnimateAlways);
	// The outfit alone decides the group, and the mount shares it. It must be set before
	// resetAnimation, which picks the animator through drawnGroup.
	m_frameGroup = hasFeature(FeatureFrameGroups) && !animatesAlways ? 1 : 0;
	m_walkStart = g_tickStamp;
	resetAnimation();
}

void GUI_Outfit_View::stopMovement()
{
	// m_walkStep keeps its last value: the pixel offsets drop to 0, but the ground stays shifted
	// by the whole cells walked.
	m_walking = false;
	m_outfitPhase = 0;
	m_mountPhase = 0;
	m_frameGroup = 0;
	resetAnimation();
}

std::uint8_t GUI_Outfit_View::drawnGroup(const ThingType& type) const
{
	return Creature::drawnGroup(type, m_frameGroup);
}

void GUI_Outfit_View::resetAnimation()
{
	// The pairs hold pointers to the member arrays, not copies, so the view's own states are
	// reset. Only the slot of the group now drawn is touched.
	for(auto [type, states] : {std::pair(m_outfitType, m_outfitStates), std::pair(m_mountType, m_mountStates)})
	{
		if(!type)
			continue;
		const std::uint8_t group = drawnGroup(*type);
		if(type->m_frameGroups[group].m_animator)
			type->m_frameGroups[group].m_animator->resetState(states[group], -1);
	}
}

// The first source that applies wins: the group's animator, then the clock for types that always
// animate, then the walk counter. A standing type with none of these shows phase 0.
std::uint8_t GUI_Outfit_View::animationPhase(const ThingType* type, AnimationState* states) const
{
	if(!type)
		return 0;
	const std::uint8_t drawn = drawnGroup(*type);
	const FrameGroup& group = type->m_frameGroups[drawn];
	if(group.m_animator)
		return std::uint8_t(group.m_animator->getPhase(states[drawn], drawn == 1 ? WALKING_STEP_TIME : 0));
	if(type->hasFlag(ThingFlag::AnimateAlways))
		return untimedPhase(group.m_phases, ANIMATE_ALWAYS_PHASE_MS);
	// Walking skips phase 0 and changes frame every 8 steps. With 3 phases, step 8 gives 1 % 2 + 1
	// = 2 and step 20 gives 2 % 2 + 1 = 1.
	if(m_walking)
		return group.m_phases < 2 ? 0 : std::uint8_t((m_walkStep % 32) / 8 % (group.m_phases - 1) + 1);
	return 0;
}

void GUI_Outfit_View::updateAnimation()
{
	// One step lasts 15.625 ms, so a cell of 32 steps takes 500 ms, the same as WALKING_STEP_TIME.
	// After 750 ms the step is 48: one cell and 16 pixels. This comes first because animationPhase
	// reads the step.
	if(m_walking)
		m_walkStep = std::int32_t(float(g_tickStamp - m_walkStart) / 15.625f);
	m_outfitPhase = animationPhase(m_outfitType, m_outfitStates);
	m_mountPhase = animationPhase(m_mountType, m_mountStates);
}

std::int32_t GUI_Outfit_View::getWalkOffsetX() const
{
	if(!m_walking)
		return 0;
	const std::int32_t step = m_walkStep % 32;
	// drawGround subtracts this offset, so the ground slides against the direction walked.
	return m_direction == 1 ? step : m_direction == 3 ? -step : 0;
}

std::int32_t GUI_Outfit_View::getWalkOffsetY() const
{
	if(!m_walking)
		return 0;
	const std::int32_t step = m_walkStep % 32;
	return m_direction == 0 ? -step : m_direction == 2 ? step : 0;
}

void GUI_Outfit_View::drawGround(std::int32_t offsetX, std::int32_t offsetY) const
{
	if(!m_groundType)
		return;
	Surface* surface = g_engine.getSurface().get();
	const FrameGroup& group = m_groundType->m_frameGroups[0];
	// When the pixel offset falls from 31 back to 0, this count rises by one and moves the pattern
	// on by a cell, which hides the jump.
	const std::int32_t cells = std::uint8_t(m_walkStep / 32);
	// The grid starts one cell outside the target, so an offset of up to 31 either way uncovers no
	// edge: 7 columns then still reach from -1 or to 161, beyond the strip from 16 to 144 that
	// render shows.
	for(std::int32_t row = 0; row < 5; ++row)
	{
		for(std::int32_t column = 0; column < 7; ++column)
		{
			const std::int32_t patternX = m_direction == 1 ? column + cells : m_direction == 3 ? column - cells : column;
			const std::int32_t patternY = m_direction == 2 ? row + cells : m_direction == 0 ? row - cells : row;
			const std::uint32_t sprite = m_groundType->getSpriteId(0, 0, 0, 0, groundPattern(patternX, group.m_patternX),
				groundPattern(patternY, group.m_patternY), 0, 0);
			if(sprite)
				surface->drawSprite(sprite, -32 - offsetX + 32 * column, -32 - offsetY + 32 * row);
		}
	}
}

// Needs a non-null m_outfitType; render calls it only when there is one.
void GUI_Outfit_View::drawOutfit(std::int32_t baseX, std::int32_t baseY, bool mounted) const
{
	Surface* surface = g_engine.getSurface().get();
	const std::uint8_t drawn = drawnGroup(*m_outfitType);
	const FrameGroup& group = m_outfitType->m_frameGroups[drawn];
	// A mounted outfit uses pattern 1 if it has one: a count of 1 gives 0, and 2 or more gives 1.
	const std::uint8_t patternZ = mounted ? std::uint8_t(std::clamp(group.m_patternZ - 1, 0, 1)) : 0;
	// Entry 0 goes into the lowest byte: colours 1, 2, 3, 4 pack to 0x04030201.
	const std::uint32_t colors = std::uint32_t(outfitDialogColors[3]) << 24 |
	                             std::uint32_t(outfitDialogColors[2]) << 16 |
	                             std::uint32_t(outfitDialogColors[1]) << 8 | outfitDialogColors[0];
	for(std::uint8_t cy = 0; cy < group.m_height; ++cy)
	{
		for(std::uint8_t cx = 0; cx < group.m_width; ++cx)
		{
			const std::int32_t x = baseX - 32 * cx;
			const std::int32_t y = baseY - 32 * cy;
			// The row number doubles as the addon bit, so addons 3 draws rows 1 and 2, and addons
			// 2 only row 2.
			for(std::uint8_t patternY = 0; patternY < 3; ++patternY)
			{
				// Row 0 is the outfit itself, rows 1 and 2 its addons when their bits are set.
				if(patternY > 0 && (patternY >= group.m_patternY || !(outfitDialogAddons & patternY)))
					continue;
				const std::uint32_t base =
					m_outfitType->getSpriteId(drawn, cx, cy, 0, m_direction, patternY, patternZ, m_outfitPhase);
				// Layer 1 holds the colour mask. Without it the base sprite is drawn uncoloured.
				const std::uint32_t mask = group.m_layers < 2 ? 0
				                                               : m_outfitType->getSpriteId(drawn, cx, cy, 1,
				                                                     m_direction, patternY, patternZ, m_outfitPhase);
				if(mask)
					surface->drawColoredSprite(base, mask, x, y, colors);
				else if(base)
					surface->drawSprite(base, x, y);
			}
		}
	}
}

void GUI_Outfit_View::render()
{
	Surface* surface = g_engine.getSurface().get();
	if(!surface)
		return;
	updateAnimation();
	surface->beginGameView();
	drawGround(getWalkOffsetX(), getWalkOffsetY());
	const ThingType* mount = m_showMount ? m_mountType : nullptr;
	const ThingType* outfit = m_showOutfit ? m_outfitType : nullptr;
	std::int32_t baseX = 64;
	std::int32_t baseY = 32;
	// Only one displacement applies, the mount's if it is shown, so that rider and mount share a
	// base point.
	if(mount)
	{
		baseX -= mount->m_displacementX;
		baseY -= mount->m_displacementY;
	}
	else if(outfit)
	{
		baseX -= outfit->m_displacementX;
		baseY -= outfit->m_displacementY;
	}
	if(mount)
	{
		const std::uint8_t drawn = drawnGroup(*mount);
		const FrameGroup& group = mount->m_frameGroups[drawn];
		for(std::uint8_t cy = 0; cy < group.m_height; ++cy)
		{
			for(std::uint8_t cx = 0; cx < group.m_width; ++cx)
			{
				const std::uint32_t sprite = mount->getSpriteId(drawn, cx, cy, 0, m_direction, 0, 0, m_mountPhase);
				if(sprite)
					surface->drawSprite(sprite, baseX - 32 * cx, baseY - 32 * cy);
			}
		}
	}
	if(outfit)
		drawOutfit(baseX, baseY, mount != nullptr);
	surface->beginScreen();
	surface->drawGameView(16, 0, 128, 72, m_rect.x, m_rect.y, m_rect.w, m_rect.h);
}
