/*
 * Turns the look, health, speed and mark values set on a creature into type pointers, colours and
 * icon cells, and draws the creature from them. The setters do the lookups once, so the drawing
 * reads ready results. The game view uses two passes: draw advances the step and paints light,
 * frames and sprites, while drawOverlay places the name, health bar and icons from the same walk
 * offsets and displacement. drawInBattleList paints a fixed row from the same state. The views
 * share the target colour and the shield's blinking, and draw alone ends a timed mark by age.
 */
#include "world/Creature.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/ColorHelpers.h"
#include "game/Game.h"
#include "net/SpeedFormula.h"
#include "ui/panels/BattleList.h"
#include "world/LightMap.h"
#include "world/Map.h"
#include "world/SpriteCells.h"
#include "world/ThingTypeDatabase.h"
#include "world/Tile.h"

#include <algorithm>
#include <cmath>

// The scale of the overlay last drawn. drawOverlay sets it after its early returns, so a creature
// it skips leaves the value as it was.
float g_overlayScale = 1.0f;

namespace
{
// The effect setOutfit shows when both the outfit id and the item id are 0.
const std::uint16_t INVISIBLE_EFFECT = 13;

// Pairs an icon value with the top left corner of its picture on the skin sheet; the size comes
// from the drawing call.
struct IconEntry
{
	std::uint8_t value;
	IconCell cell;
};

const IconEntry SKULLS[] = {{1, {65, 225}}, {2, {54, 225}}, {3, {76, 225}}, {4, {87, 225}}, {5, {98, 297}},
	{6, {208, 218}}};
// Values 7 and 9 share a picture, as do 8 and 10; the difference is that isPartyShieldShown makes
// 7 and 8 blink.
const IconEntry SHIELDS[] = {{1, {76, 236}}, {2, {87, 236}}, {3, {65, 236}}, {4, {54, 236}}, {5, {87, 214}},
	{6, {76, 214}}, {7, {179, 261}}, {8, {168, 261}}, {9, {179, 261}}, {10, {168, 261}}, {11, {43, 236}}};
const IconEntry EMBLEMS[] = {{1, {287, 218}}, {2, {298, 218}}, {3, {309, 218}}, {4, {219, 218}}, {5, {276, 218}}};
const IconEntry TYPES[] = {{3, {220, 229}}, {4, {220, 240}}};
const IconEntry LARGE_ICONS[] = {{1, {240, 317}}, {5, {240, 317}}, {6, {240, 317}}, {2, {240, 335}},
	{3, {240, 353}}, {4, {190, 254}}, {7, {433, 20}}};

// Looks the value up in an icon table: its cell, or false when the table has no such value.
template<std::size_t Count>
bool findIcon(const IconEntry (&table)[Count], std::uint8_t value, IconCell& cell)
{
	for(const IconEntry& entry : table)
		if(entry.value == value)
		{
			cell = entry.cell;
			return true;
		}
	// A miss leaves the cell untouched, so a caller has to judge by the result or by the value,
	// not by the cell.
	return false;
}

// Stores an icon value with its cell; a value outside the table clears the icon and keeps the cell.
template<std::size_t Count>
void setIcon(const IconEntry (&table)[Count], std::uint8_t value, std::uint8_t& stored, IconCell& cell)
{
	// The drawing tests the stored value against 0, so the cell kept from an earlier icon does not
	// show.
	stored = findIcon(table, value, cell) ? value : 0;
}

// A colour for percentages under an exclusive upper bound.
struct HealthBand
{
	std::uint8_t below;
	std::uint8_t color[3];
};
// The bounds must climb, because setHealthPercent takes the first band that fits: 30 is not below
// 30 but is below 60, so it gets {192, 192, 0}. From 95 up no band fits and the full colour stays.
const HealthBand HEALTH_BANDS[] = {{4, {96, 0, 0}}, {10, {192, 0, 0}}, {30, {192, 48, 48}}, {60, {192, 192, 0}},
	{95, {96, 192, 96}}};
const std::uint8_t FULL_HEALTH_COLOR[3] = {0, 192, 0};

// Servers may send more than 100 percent: a bar is full at 100 and never reaches past its frame.
std::int32_t barPercent(std::uint8_t percent)
{
	return std::min<std::int32_t>(percent, 100);
}
}

void Creature::setName(const std::string& name)
{
	m_name = name.substr(0, MAX_NAME_LENGTH);
	// Measured from the shortened name in font 1, the font drawOverlay draws it with. It has to
	// follow each change of the name, or the overlay would be off centre.
	m_halfNameWidth = std::int32_t(g_engine.getTextWidth(1, m_name) / 2);
}

void Creature::setHealthPercent(std::uint8_t percent)
{
	// Kept as sent, even above 100; barPercent caps it when a bar is drawn.
	m_healthPercent = percent;
	const std::uint8_t* color = FULL_HEALTH_COLOR;
	for(const HealthBand& band : HEALTH_BANDS)
		if(percent < band.below)
		{
			color = band.color;
			break;
		}
	std::copy(color, color + 3, m_healthColor);
}

void Creature::setLight(std::uint16_t intensity, std::uint16_t color)
{
	m_lightIntensity = intensity;
	m_lightColor = color;
}

// An outfit id wins over an item id. The order inside matters: the old look is copied first, and
// the change is reported once both the new type and the new colours are stored.
void Creature::setOutfit(std::uint16_t lookType, std::uint16_t itemLook, std::uint8_t head, std::uint8_t body,
	std::uint8_t legs, std::uint8_t feet, std::uint8_t addons, std::uint16_t mount)
{
	const Look worn = {m_outfitType, m_outfitColors};
	if(lookType != 0)
		m_outfitType = g_thingTypes.getThingType(THING_CATEGORY_OUTFIT, lookType);
	else if(itemLook != 0)
		m_outfitType = g_thingTypes.getThingType(THING_CATEGORY_ITEM, itemLook);
	else
		m_outfitType = g_thingTypes.getThingType(THING_CATEGORY_EFFECT, INVISIBLE_EFFECT);
	// Mounts are outfit types too; a null pointer means the creature is on foot.
	m_mountType = mount != 0 ? g_thingTypes.getThingType(THING_CATEGORY_OUTFIT, mount) : nullptr;
	const ThingType* looks[2] = {m_outfitType, m_mountType};
	for(int look = 0; look < 2; ++look)
		for(int group = 0; group < 2; ++group)
		{
			// Slots 0 and 1 belong to the outfit's two frame groups, 2 and 3 to the mount's: the
			// mount's group 1 is 2 * 1 + 1 = 3. A missing mount clears its slots, so no animator
			// of the former one stays behind.
			const Animator*& animator = m_animators[2 * look + group];
			animator = looks[look] ? looks[look]->m_frameGroups[group].m_animator : nullptr;
			if(animator)
				animator->resetState(m_animationStates[2 * look + group], ANIMATION_KEEP_PHASE);
		}
	// One byte for each part, head lowest: head 1, body 2, legs 3 and feet 4 give 0x04030201.
	m_outfitColors = std::uint32_t(head) | std::uint32_t(body) << 8 | std::uint32_t(legs) << 16 |
		std::uint32_t(feet) << 24;
	// Addons and mount are not part of a Look, so a change of those alone hands over two equal
	// looks.
	m_looksBefore.change(worn, {m_outfitType, m_outfitColors});
	m_addons = addons;
}

// Without the speed formula only the speed is stored and the step factor stays as it was.
void Creature::setSpeed(std::uint16_t speed)
{
	m_speed = speed;
	if(!hasFeature(FeatureSpeedFormula))
		return;
	// Speed 0 is reckoned as 1 in the formula, while m_speed keeps the 0.
	double s = speed != 0 ? speed : 1;
	double factor = 1.0;
	// The condition keeps the logarithm's argument above zero; otherwise the factor stays 1.
	// Adding 0.5 before the floor rounds to the nearest whole number, so 57.5 becomes 58.
	if(s > -g_speedFormulaB)
		factor = std::floor(g_speedFormulaA * std::log(s + g_speedFormulaB) + g_speedFormulaC + 0.5);
	// Constants from the server may make the formula NaN or huge; neither becomes an integer.
	if(!(factor >= 1.0))
		factor = 1.0;
	// The test above is negated because NaN fails every comparison: a plain "factor < 1.0" would
	// let it through to this cast. The upper bound keeps the cast within the range of a 32-bit
	// integer.
	m_stepFactor = factor < 2147483647.0 ? std::int32_t(factor) : 2147483647;
}

void Creature::setSkull(std::uint8_t skull)
{
	setIcon(SKULLS, skull, m_skull, m_skullCell);
}

void Creature::setPartyShield(std::uint8_t shield)
{
	// Compared before setIcon overwrites the old shield; the note goes out afterwards, when the
	// creature already holds the new one.
	const bool changed = shield != m_partyShield;
	setIcon(SHIELDS, shield, m_partyShield, m_partyShieldCell);
	if(changed)
		notePartyShield(*this);
	if(m_partyShield == 7 || m_partyShield == 8)
	{
		// Setting shield 7 or 8 restarts the blinking in its visible half, even when the creature
		// had that shield already.
		m_shieldBlinkTick = g_tickStamp;
		m_shieldBlinkOn = true;
	}
}

void Creature::setGuildEmblem(std::uint8_t emblem)
{
	setIcon(EMBLEMS, emblem, m_guildEmblem, m_guildEmblemCell);
}

void Creature::setType(std::uint8_t type)
{
	// Stored as it comes, unlike the icons set through setIcon. The drawing shows a type icon just
	// for 3 and 4, the values TYPES has cells for.
	m_type = type;
	findIcon(TYPES, type, m_typeCell);
}

void Creature::setLargeIcon(std::uint8_t icon)
{
	setIcon(LARGE_ICONS, icon, m_largeIcon, m_largeIconCell);
}

// A new mark replaces the one running and starts its 1000 ms afresh.
void Creature::setTimedMark(std::uint8_t colorIndex)
{
	m_timedMarkStartTick = g_tickStamp;
	colorIndexToRgb(colorIndex, m_timedMarkColor[0], m_timedMarkColor[1], m_timedMarkColor[2]);
	m_timedMarkShown = true;
}

void Creature::setPermanentMark(std::uint8_t colorIndex)
{
	colorIndexToRgb(colorIndex, m_permanentMarkColor[0], m_permanentMarkColor[1], m_permanentMarkColor[2]);
	m_permanentMarkShown = true;
}

void Creature::setInBattleList(bool shown)
{
	m_inBattleList = shown;
	// Taking the creature off the list keeps the tick at which it was last put on.
	if(shown)
		m_battleListTick = g_tickStamp;
}

void Creature::getDisplacement(std::int32_t& x, std::int32_t& y) const
{
	x = 0;
	y = 0;
	if(!m_outfitType)
		return;
	if(m_outfitType->m_category == THING_CATEGORY_OUTFIT)
	{
		// A rider is shifted by the mount's displacement in place of its own, so that both figures
		// move together. Item looks are not shifted at all.
		const ThingType* shifted = m_mountType ? m_mountType : m_outfitType;
		x = shifted->m_displacementX;
		y = shifted->m_displacementY;
	}
	else if(m_outfitType->m_category == THING_CATEGORY_EFFECT)
	{
		x = 8;
		y = 8;
	}
}

// [SECTION] Drawing

bool Creature::getTargetFrameColor(std::uint8_t color[3]) const
{
	// A creature with id 0 gets no frame, even if the hovered, attacked or followed id is 0 as
	// well.
	const bool hovered = m_id != 0 && g_game.getHoveredCreature() == m_id;
	auto set = [color](std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
		color[0] = red;
		color[1] = green;
		color[2] = blue;
		return true;
	};
	// Attacking goes before following, so a creature that is both gets the red frame; hovering
	// merely picks the lighter shade.
	if(m_id != 0 && g_game.getAttackTargetId() == m_id)
		return hovered ? set(248, 164, 164) : set(224, 64, 64);
	if(m_id != 0 && g_game.getFollowTargetId() == m_id)
		return hovered ? set(180, 248, 180) : set(64, 224, 64);
	// When the creature is not hovered, the call to set is skipped and the colour stays unwritten,
	// so callers must check the result before using it.
	return hovered && set(248, 248, 248);
}

void Creature::draw(std::int32_t x, std::int32_t y, bool underneath)
{
	Surface* surface = g_engine.getSurface().get();
	if(!m_outfitType || !surface)
		return;
	// Must come before the walk offsets are read, so that they belong to the step as advanced.
	advanceStep();
	x += getWalkOffsetX(false);
	y += getWalkOffsetY(false);
	std::int32_t dx = 0, dy = 0;
	getDisplacement(dx, dy);
	x -= dx;
	y -= dy;
	if(g_engine.isLightingEnabled())
	{
		// The stronger of the look's own light and the creature's light counts, with its colour;
		// the two are not added, and on a tie the look's wins.
		LightSource light{m_outfitType->m_lightLevel, std::uint8_t(m_outfitType->m_lightColor)};
		if(m_lightIntensity > light.m_intensity)
			light = {m_lightIntensity, std::uint8_t(m_lightColor)};
		// The local player gets a light of at least 2 in a dim world or on floors beyond 7, and
		// colour 215 if the light had none.
		if(m_localPlayer && (g_lightMap.getWorldLightLevel() < 64 || m_position.z > 7))
		{
			light.m_intensity = std::max<std::uint16_t>(light.m_intensity, 2);
			if(light.m_color == 0)
				light.m_color = 215;
		}
		if(light.m_intensity > 0)
			addLightSource(x, y, light);
	}
	// Frames nest instead of covering each other: each of the first two drawn takes 2 pixels off
	// every side, so the next goes from 32 to 28 and then to 24 pixels wide.
	Rect frame(x, y, 32, 32);
	std::uint8_t targetColor[3];
	if(getTargetFrameColor(targetColor))
	{
		surface->drawRectOutline(frame.x, frame.y, frame.w, frame.h, 2, targetColor[0], targetColor[1], targetColor[2],
			255);
		frame = Rect(frame.x + 2, frame.y + 2, frame.w - 4, frame.h - 4);
	}
	if(m_permanentMarkShown && g_engine.getShowCreatureMarks())
	{
		surface->drawRectOutline(frame.x, frame.y, frame.w, frame.h, 2, m_permanentMarkColor[0],
			m_permanentMarkColor[1], m_permanentMarkColor[2], 255);
		frame = Rect(frame.x + 2, frame.y + 2, frame.w - 4, frame.h - 4);
	}
	if(m_timedMarkShown)
	{
		// A mark 999 ms old is still drawn; at 1000 ms this draw clears it instead.
		if(g_tickStamp - m_timedMarkStartTick < 1000)
			surface->drawRectOutline(frame.x, frame.y, frame.w, frame.h, 2, m_timedMarkColor[0], m_timedMarkColor[1],
				m_timedMarkColor[2], 255);
		else
			clearTimedMark();
	}
	const std::uint8_t group = drawnGroup(*m_outfitType, m_animationGroup);
	std::uint8_t riding = 0;
	bool outfitLook = m_outfitType->m_category == THING_CATEGORY_OUTFIT;
	if(m_mountType && outfitLook)
	{
		// Asked for separately, since the outfit and the mount may not have the same groups to
		// draw.
		const std::uint8_t mountGroup = drawnGroup(*m_mountType, m_animationGroup);
		const FrameGroup& mount = m_mountType->m_frameGroups[mountGroup];
		// The mount is painted before the rider, who therefore covers it.
		for(std::uint8_t r = 0; r < mount.m_height; ++r)
			for(std::uint8_t c = 0; c < mount.m_width; ++c)
				drawSpriteAt(m_mountType->getSpriteId(mountGroup, c, r, 0, m_direction, 0, 0, m_mountPhase),
					x - 32 * c, y - 32 * r);
		// Picks the riding pattern where the look has one: a pattern depth of 1 gives 0, a depth
		// of 2 gives 1.
		riding = std::min<std::uint8_t>(1, std::uint8_t(m_outfitType->m_frameGroups[group].m_patternZ - 1));
	}
	const FrameGroup& look = m_outfitType->m_frameGroups[group];
	const OutfitColouring colouring = m_looksBefore.colouring({m_outfitType, m_outfitColors}, underneath);
	// Only outfits turn with the direction; items and effects use their first pattern.
	std::uint8_t patternX = m_outfitType->m_category == THING_CATEGORY_EFFECT || !outfitLook ? 0 : m_direction;
	for(std::uint8_t r = 0; r < look.m_height; ++r)
		for(std::uint8_t c = 0; c < look.m_width; ++c)
		{
			// Large figures grow left and up from the creature's square: column 1 of row 1 lies 32
			// pixels left and 32 above.
			std::int32_t cx = x - 32 * c, cy = y - 32 * r;
			// The figure (pattern y 0) and then each addon the creature wears (pattern y 1 and 2).
			for(std::uint8_t addon = 0; addon < 3; ++addon)
			{
				// The pattern number doubles as the addon's bit: with m_addons 2 the first addon
				// is skipped and the second drawn, with 3 both are.
				if(addon > 0 && (look.m_patternY <= 1 || !(m_addons & addon)))
					continue;
				std::uint32_t base = m_outfitType->getSpriteId(group, c, r, 0, patternX, addon, riding, m_outfitPhase);
				if(look.m_layers < 2 || base == 0)
				{
					drawSpriteAt(base, cx, cy);
					continue;
				}
				// Layer 1 marks the parts to be coloured; where it has no sprite, the base is
				// drawn plain.
				std::uint32_t mask = m_outfitType->getSpriteId(group, c, r, 1, patternX, addon, riding, m_outfitPhase);
				if(mask != 0)
					surface->drawColoredSprite(base, mask, cx, cy, colouring);
				else
					surface->drawSprite(base, cx, cy);
			}
		}
}

namespace
{
const std::uint16_t SKIN_SHEET = 3;
const std::int32_t ICON_SIZE = 11;
const std::int32_t LARGE_ICON_SIZE = 18;

void drawIcon(Surface& surface, const IconCell& cell, std::int32_t x, std::int32_t y, std::int32_t size)
{
	surface.drawPicture(SKIN_SHEET, cell.x, cell.y, x, y, size, size);
}
}

// Shields 7 and 8 blink, switching at most every 300 ms, in the view and the battle list alike.
bool Creature::isPartyShieldShown()
{
	if(m_partyShield != 7 && m_partyShield != 8)
		return true;
	// The first call after 300 ms flips the state and restarts the clock, so another call in the
	// same tick gets the same answer and the views stay in step.
	if(g_tickStamp - m_shieldBlinkTick >= 300)
	{
		m_shieldBlinkTick = g_tickStamp;
		m_shieldBlinkOn = !m_shieldBlinkOn;
	}
	return m_shieldBlinkOn;
}

void Creature::drawOverlay(std::int32_t viewX, std::int32_t viewY, std::int32_t x, std::int32_t y, float scale,
	bool visible)
{
	// Comes before the early returns, so a creature whose overlay is skipped is noted too.
	noteCreatureDrawn(*this);
	Surface* surface = g_engine.getSurface().get();
	Creature* player = g_map.getLocalPlayer();
	if(m_healthPercent == 0 || !surface || !player)
		return;
	const std::uint8_t grey[3] = {191, 191, 191};
	const std::uint8_t* color = visible ? m_healthColor : grey;
	std::int32_t dx = 0, dy = 0;
	getDisplacement(dx, dy);
	x += getWalkOffsetX(false) - dx;
	y += getWalkOffsetY(false) - dy;
	// Only the map position is scaled; the 16 pixels above it, like the text, bar and icon sizes,
	// are screen pixels. At scale 2, an x of 92 lands 184 pixels into the view.
	std::int32_t screenX = viewX + std::int32_t(float(x) * scale);
	std::int32_t screenY = viewY + std::int32_t(float(y) * scale) - 16;
	std::int32_t rowsToPlayer = player->getPosition().offsetY(m_position);
	std::int32_t columnsToPlayer = player->getPosition().offsetX(m_position);
	// Keeps the name from leaving through the top edge while the creature is still in range.
	if(rowsToPlayer <= 5 && screenY <= 3)
		screenY = 3;
	if(rowsToPlayer <= -6 || columnsToPlayer > 7 || columnsToPlayer < -7)
		return;
	const Rect& view = g_engine.getGameViewRect();
	if(g_engine.getCreatureInfo())
	{
		// Centres the name, then pushes it back inside the view. With half 30 and a view 480 wide
		// from 0, a creature at 460 gets its name at 418, ending at 478. One 50 pixels or more
		// past the right edge is not pulled back.
		std::int32_t half = m_halfNameWidth;
		std::int32_t nameX = screenX - half;
		if(screenX < view.x + half)
			nameX = view.x + 1;
		else if(screenX > view.x + view.w - (half + 2) && screenX < view.x + view.w + 50)
			nameX = view.x + view.w - (2 * half + 2);
		g_engine.drawKeptText(1, nameX, screenY, m_name, color[0], color[1], color[2]);
	}
	std::int32_t barX = screenX - 14;
	if(screenX - view.x < 14)
		barX = view.x + 1;
	else if(screenX > view.x + view.w - 14 && screenX < view.x + view.w + 50)
		barX = view.x + view.w - 29;
	surface->fillRect(barX, screenY + 12, 28, 4, 0, 0, 0, 255);
	// The fill has 26 pixels inside the 28 pixel bar, rounded down: 75 percent gives 19.
	surface->fillRect(barX + 1, screenY + 13, std::int32_t(float(barPercent(m_healthPercent)) * 0.26f), 2, color[0],
		color[1], color[2], 255);
	g_overlayScale = scale;
	std::int32_t iconX = screenX + 9;
	std::int32_t iconY = screenY + 18;
	if(g_engine.getShowCreatureIcons())
	{
		if(m_partyShield != 0)
		{
			if(isPartyShieldShown())
				drawIcon(*surface, m_partyShieldCell, iconX, iconY, ICON_SIZE);
			// The room is kept while the shield is blinked off, so the icons after it do not jump.
			iconX += 13;
		}
		// The emblem sits one row lower and takes no room in the row of the other icons.
		if(m_guildEmblem != 0)
			drawIcon(*surface, m_guildEmblemCell, iconX, iconY + 13, ICON_SIZE);
		if(m_skull != 0)
		{
			drawIcon(*surface, m_skullCell, iconX, iconY, ICON_SIZE);
			iconX += 13;
		}
	}
	// Outside the icon option above, so the type icon shows even with the other icons off. After a
	// shield and a skull it lands 26 pixels further right.
	if(m_type == 3 || m_type == 4)
	{
		drawIcon(*surface, m_typeCell, iconX, iconY, ICON_SIZE);
		iconX += 13;
	}
	if(m_largeIcon != 0 && g_engine.getShowLargeCreatureIcon())
		drawIcon(*surface, m_largeIconCell, iconX, iconY, LARGE_ICON_SIZE);
}

void Creature::drawInBattleList(std::int32_t x, std::int32_t y, bool twoBars)
{
	Surface* surface = g_engine.getSurface().get();
	if(!surface)
		return;
	if(m_outfitType)
		g_engine.drawOutfitScaled(m_outfitType, x + 1, y + 1, 18, 2, 0, 0, lookPhase(false, 0, false), m_outfitColors);
	std::uint8_t nameColor[3] = {128, 128, 128};
	if(m_inBattleList)
		nameColor[0] = nameColor[1] = nameColor[2] = 192;
	Rect frame(x, y, 20, 20);
	auto drawFrame = [&](const std::uint8_t* color) {
		surface->drawRectOutline(frame.x, frame.y, frame.w, frame.h, 1, color[0], color[1], color[2], 255);
		// Shrinks the captured frame, so marks drawn one after another nest: 20, 18, then 16
		// pixels.
		frame = Rect(frame.x + 1, frame.y + 1, frame.w - 2, frame.h - 2);
	};
	std::uint8_t targetColor[3];
	if(getTargetFrameColor(targetColor))
	{
		drawFrame(targetColor);
		// The name takes the target's colour, over the dim or bright grey chosen before.
		std::copy(targetColor, targetColor + 3, nameColor);
	}
	if(m_permanentMarkShown && g_engine.getShowCreatureMarks())
		drawFrame(m_permanentMarkColor);
	// The game view clears an old timed mark; the row shows it until then.
	if(m_timedMarkShown)
		drawFrame(m_timedMarkColor);

	const std::int32_t barX = x + 23, barY = y + 1;
	auto drawBar = [&](std::int32_t top, std::int32_t width, const std::uint8_t* color) {
		// The black outline lies one pixel outside the 120 by 3 bar and shows its full length
		// however little is filled.
		surface->drawRectOutline(barX - 1, top - 1, 122, 5, 1, 0, 0, 0, 255);
		surface->fillRect(barX, top, width, 3, color[0], color[1], color[2], 255);
	};
	const std::uint8_t unknown[3] = {112, 112, 112};
	const std::uint8_t manaColor[3] = {0, 0, 255};
	if(!m_statusKnown)
	{
		// Until the status is known, full grey bars stand at the same heights as the real ones.
		drawBar(twoBars ? barY + 10 : barY + 13, 120, unknown);
		if(twoBars)
			drawBar(barY + 15, 120, unknown);
	}
	else if(twoBars)
	{
		// Whole-number arithmetic rounds down: 33 percent fills 39 of the 120 pixels.
		drawBar(barY + 10, barPercent(m_healthPercent) * 120 / 100, m_healthColor);
		drawBar(barY + 15, barPercent(m_manaPercent) * 120 / 100, manaColor);
	}
	else
		drawBar(barY + 13, barPercent(m_healthPercent) * 120 / 100, m_healthColor);

	std::int32_t iconX = barX;
	if(m_partyShield != 0)
	{
		if(isPartyShieldShown())
			drawIcon(*surface, m_partyShieldCell, iconX, barY, ICON_SIZE);
		iconX += 13;
	}
	// The order here is the order on the row. Hidden icons take no room, so the name begins
	// straight after the last one shown.
	const struct
	{
		bool shown;
		const IconCell& cell;
	} icons[] = {{m_guildEmblem != 0, m_guildEmblemCell}, {m_type == 3 || m_type == 4, m_typeCell},
		{m_skull != 0, m_skullCell}};
	for(const auto& icon : icons)
		if(icon.shown)
		{
			drawIcon(*surface, icon.cell, iconX, barY, ICON_SIZE);
			iconX += 13;
		}
	g_engine.drawText(0, iconX, barY, m_name, nameColor[0], nameColor[1], nameColor[2], 0);
}
