#include "ui/panels/GUI_BattleCreature.h"

#include "engine/Engine.h"
#include "engine/MatchedModifiers.h"
#include "engine/ThingContextMenu.h"
#include "game/Game.h"
#include "game/GameFeature.h"
#include "gui/GUI_Container.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/KeyModifiers.h"
#include "ui/panels/GUI_BattleRows.h"
#include "world/Creature.h"
#include "world/Map.h"
#include "world/Tile.h"

#include <algorithm>

namespace
{
// Presses on the very same pixel of a row, counted over the last ones kept, stop acting once they
// repeat too often, so a macro clicking one spot cannot attack through the list.
const size_t KEPT_CLICKS = 20;
const std::int64_t MOST_EQUAL_CLICKS = 10;

// The row that set the hovered creature. A creature may have a row in both windows: the row the
// pointer is not over must not clear the hover its twin just set. Once that row is gone (rows
// are rebuilt often), any row of the creature may clear it.
const GUI_BattleCreature* g_hoverOwner = nullptr;

// The thing id a look sends for a creature.
const std::uint16_t CREATURE_THING_ID = 98;

enum RowAction
{
	ROW_NOTHING,
	ROW_LOOK,
	ROW_MENU,
	ROW_ATTACK
};

// Records the press on the point; true when it repeats too often to act.
bool recordClick(std::int32_t x, std::int32_t y)
{
	std::vector<std::uint32_t> clicks = g_engine.getBattleListClicks();
	const std::uint32_t code = std::uint32_t(x + 10 * y);
	clicks.push_back(code);
	const bool repeated = std::count(clicks.begin(), clicks.end(), code) > MOST_EQUAL_CLICKS;
	if(clicks.size() > KEPT_CLICKS)
		clicks.erase(clicks.begin(), clicks.end() - KEPT_CLICKS);
	g_engine.setBattleListClicks(std::move(clicks));
	return repeated;
}

RowAction chooseAction(bool left, bool partyRow, bool both, std::uint16_t modifiers)
{
	if(left)
	{
		if((partyRow && modifiers != MODIFIERS_CTRL) || both || modifiers == MODIFIERS_SHIFT)
			return ROW_LOOK;
		if(modifiers == MODIFIERS_CTRL)
			return ROW_MENU;
		if(modifiers == 0 || modifiers == MODIFIERS_ALT)
			return ROW_ATTACK;
		return ROW_NOTHING;
	}
	if((partyRow && modifiers == MODIFIERS_ALT) || both || modifiers == MODIFIERS_SHIFT)
		return ROW_LOOK;
	if(modifiers == 0 || modifiers == MODIFIERS_CTRL)
		return ROW_MENU;
	if(!partyRow && modifiers == MODIFIERS_ALT)
		return ROW_ATTACK;
	return ROW_NOTHING;
}

void look(Creature& creature)
{
	if(hasFeature(FeatureLookAtCreature))
	{
		g_game.sendLookAtCreature(creature.getId());
		return;
	}
	const Position& position = creature.getPosition();
	if(Tile* tile = g_map.getTile(position))
		g_game.sendLook(position, CREATURE_THING_ID, std::uint8_t(tile->getStackPos(&creature)));
}

void openMenu(const Creature& creature, std::int32_t x, std::int32_t y)
{
	// The menu of a row offers what the creature offers, never the classic-control entries.
	bool classic = g_engine.getClassicControl();
	g_engine.setClassicControl(false);
	GUI_ContextMenu* menu = g_engine.buildThingContextMenu(&creature, nullptr, nullptr);
	menu->setHandler(onThingContextMenu);
	g_engine.openContextMenu(menu, x, y);
	g_engine.setClassicControl(classic);
}

void toggleAttack(const Creature& creature)
{
	g_game.sendAttack(g_game.getAttackTargetId() == creature.getId() ? nullptr : &creature);
}
}

GUI_BattleCreature::GUI_BattleCreature(GUI_BattleRows& list, const Rect& rect, std::uint32_t creatureId,
	bool partyRow) :
	m_list(list), m_creatureId(creatureId), m_partyRow(partyRow)
{
	m_rect = rect;
}

Creature* GUI_BattleCreature::creature() const
{
	return g_map.getCreatureById(m_creatureId);
}

bool GUI_BattleCreature::showsPoint(std::int32_t x, std::int32_t y) const
{
	return containsPoint(x, y) && m_list.showsPoint(x, y);
}

// A row that goes takes its hover along: the rows are rebuilt before they are drawn, and the new
// row under the pointer sets it again, but a creature that lost its row must not stay the target
// of a use-with on the list or keep its frame in the game view.
GUI_BattleCreature::~GUI_BattleCreature()
{
	if(g_hoverOwner != this)
		return;
	g_hoverOwner = nullptr;
	if(g_game.getHoveredCreature() == m_creatureId)
		g_game.setHoveredCreature(0);
}

void GUI_BattleCreature::hover(bool over, const Creature& creature)
{
	if(over)
	{
		g_game.setHoveredCreature(creature.getId());
		g_hoverOwner = this;
	}
	else if(g_game.getHoveredCreature() == creature.getId() && (!g_hoverOwner || g_hoverOwner == this))
	{
		g_game.setHoveredCreature(0);
		g_hoverOwner = nullptr;
	}
}

void GUI_BattleCreature::render()
{
	Creature* shown = creature();
	if(!shown)
		return;
	// The hover first: a row built in this frame draws its frame at once.
	hover(showsPoint(g_engine.getMouseX(), g_engine.getMouseY()), *shown);
	shown->drawInBattleList(m_rect.x, m_rect.y, m_partyRow);
}

void GUI_BattleCreature::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	if(Creature* shown = creature())
		hover(isPointerOver(x, y, inside), *shown);
}

void GUI_BattleCreature::press()
{
	const Creature* pressed = creature();
	m_list.press(pressed ? pressed->getId() : 0);
}

void GUI_BattleCreature::onLButtonDown(std::int32_t x, std::int32_t y)
{
	press();
	if(recordClick(x, y))
		m_list.dropPress();
}

void GUI_BattleCreature::onRButtonDown(std::int32_t, std::int32_t)
{
	press();
}

void GUI_BattleCreature::onLButtonUp(std::int32_t x, std::int32_t y)
{
	onButtonUp(x, y, true);
}

void GUI_BattleCreature::onRButtonUp(std::int32_t x, std::int32_t y)
{
	onButtonUp(x, y, false);
}

// The list ends the press once every row has heard the release.
void GUI_BattleCreature::onButtonUp(std::int32_t x, std::int32_t y, bool left)
{
	if(g_game.getHoveredCreature() == 0 || m_list.getClick() == GUI_BattleRows::CLICK_NONE)
		return;
	// With classic control both buttons together look; the second release acts.
	if(g_engine.getClassicControl() && g_engine.isMouseButtonHeld(!left))
		return;
	// Every row hears every release; a creature listed in both windows acts only through the row
	// released on.
	Creature* target = creature();
	if(!target || target->getId() != g_game.getHoveredCreature() || !showsPoint(x, y) ||
		target->getId() != m_list.getPressedCreature())
		return;
	const bool both = m_list.getClick() == GUI_BattleRows::CLICK_BOTH;
	switch(chooseAction(left, m_partyRow, both, heldKeyModifiers()))
	{
		case ROW_LOOK:
			look(*target);
			break;
		case ROW_MENU:
			openMenu(*target, x, y);
			break;
		case ROW_ATTACK:
			toggleAttack(*target);
			break;
		case ROW_NOTHING:
			break;
	}
}
