/*
 * Shows the player's state as a row of small pictures with tooltips. Drawing and the hover test
 * each build the list anew from the session and the local player, then walk it from the same
 * margin by the same step, so an icon's place in the list is its place on screen. No list is kept
 * between calls, and a change to the layout has to reach both walks.
 */
#include "ui/panels/GUI_Icons.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "gui/Skin.h"
#include "world/Creature.h"
#include "world/Map.h"

#include <vector>

namespace
{
struct ConditionIcon
{
	// The picture's top left corner on the skin sheet; its size is ICON_SIZE both ways.
	std::int32_t pictureX;
	std::int32_t pictureY;
	const char* tooltip;
};

const std::int32_t ICON_SIZE = 9;
// Nine pixels of icon and one of gap: the first icon starts 2 pixels into the panel, the second
// 12, the third 22.
const std::int32_t ICON_STEP = 10;
const std::int32_t ICON_MARGIN = 2;

// In the order they are shown, which is not the order of the bits.
const struct
{
	std::uint32_t bit;
	ConditionIcon icon;
} CONDITIONS[] = {
	{0x1, {279, 32, "You are poisoned"}},
	{0x2, {288, 32, "You are burning"}},
	{0x4, {297, 32, "You are electrified"}},
	{0x80, {306, 32, "You may not logout during a fight"}},
	{0x8, {279, 41, "You are drunk"}},
	{0x10, {288, 41, "You are protected by a magic shield"}},
	{0x40, {297, 41, "You are hasted"}},
	{0x20, {306, 41, "You are paralysed"}},
	{0x100, {279, 59, "You are drowning"}},
	{0x200, {279, 68, "You are freezing"}},
	{0x400, {279, 77, "You are dazzled"}},
	{0x800, {279, 86, "You are cursed"}},
	{0x1000, {307, 148, "You are strengthened"}},
	{0x2000, {310, 191, "You may not logout or enter a protection zone"}},
	{0x4000, {310, 182, "You are within a protection zone"}},
	{0x8000, {322, 0, "You are bleeding"}},
	{0x10000, {388, 40, "You are suffering from a lesser hex (reduces received healing)"}},
	{0x20000, {388, 49, "You are suffering from an intense hex (reduces damage output, reduces received healing)"}},
	{0x40000, {380, 40,
				  "You are suffering from a greater hex (reduces maximum hit points, reduces damage output, reduces "
				  "received healing)"}},
};

const ConditionIcon HUNGRY = {220, 251, "You are hungry"};

// By skull value 1..6.
const ConditionIcon SKULLS[] = {
	{288, 50, "You may be attacked by other players"},
	{279, 50, "You are a member of a party"},
	{297, 50, "You have attacked an unmarked player"},
	{306, 50, "You have killed too many unmarked players"},
	{342, 200, "You have excessively killed unmarked players"},
	{242, 218, "You may suffer revenge from your former victim"},
};

const ConditionIcon GUILD_WAR = {251, 218, "You are involved in a guild war"};

// The icons shown now, left to right.
std::vector<const ConditionIcon*> activeIcons()
{
	// The pointers lead into the constant tables above, so they stay valid after the list is gone.
	std::vector<const ConditionIcon*> icons;
	std::uint32_t bits = g_game.getConditionIcons();
	for(const auto& condition : CONDITIONS)
		if(bits & condition.bit)
			icons.push_back(&condition.icon);
	const Creature* player = g_map.getLocalPlayer();
	// Without a local player the condition bits still show; skull, emblem and hunger are left out.
	if(!player)
		return icons;
	if(hasFeature(FeatureRegenerationTime) && g_game.getRegenerationTime() == 0)
		icons.push_back(&HUNGRY);
	std::uint8_t skull = player->getSkull();
	// The check guards the table index: skull 3 takes SKULLS[2], while 0 or anything above 6 adds
	// no icon.
	if(skull >= 1 && skull <= 6)
		icons.push_back(&SKULLS[skull - 1]);
	std::uint8_t emblem = player->getGuildEmblem();
	// The three emblem values share one icon, so the tooltip does not tell them apart.
	if(emblem >= 1 && emblem <= 3)
		icons.push_back(&GUILD_WAR);
	return icons;
}
}

GUI_Icons::GUI_Icons(const Rect& rect, std::int32_t elementId)
{
	m_id = elementId;
	m_rect = rect;
}

void GUI_Icons::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	if(!isPointerOver(x, y, inside))
		return;
	Rect box(m_rect.x + ICON_MARGIN, m_rect.y + ICON_MARGIN, ICON_SIZE, ICON_SIZE);
	for(const ConditionIcon* icon : activeIcons())
	{
		if(box.contains(x, y))
		{
			g_engine.showToolTip(x, y, icon->tooltip, TOOLTIP_DELAY_MS);
			return;
		}
		// Icons carry no position of their own; the box has to move on for each one passed over.
		box.x += ICON_STEP;
	}
}

void GUI_Icons::render()
{
	Surface& surface = *g_engine.getSurface();
	surface.drawPicture(SKIN_SHEET, 98, 240, m_rect.x, m_rect.y, m_rect.w, m_rect.h);
	std::int32_t x = m_rect.x + ICON_MARGIN;
	for(const ConditionIcon* icon : activeIcons())
	{
		surface.drawPicture(SKIN_SHEET, icon->pictureX, icon->pictureY, x, m_rect.y + ICON_MARGIN, ICON_SIZE, ICON_SIZE);
		x += ICON_STEP;
	}
}
