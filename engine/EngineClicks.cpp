/*
 * Turns a screen point into targets, picks an action for the click and carries it out as a game
 * request, a menu, a walk or a switch of mouse mode. The targets are found once per click and
 * handed on to the method for the chosen action. A multi-use item is not used at once: its place
 * goes into thing location 0, and a later call that supplies the target reads that slot as the
 * source. The slot must therefore be filled before a use with or a trade request is completed.
 */
#include "engine/Engine.h"

#include "engine/Globals.h"
#include "engine/MatchedModifiers.h"
#include "engine/MouseMode.h"
#include "engine/ThingContextMenu.h"
#include "game/Game.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_Panel.h"
#include "world/Creature.h"
#include "world/Item.h"
#include "world/ItemUI.h"
#include "world/Map.h"
#include "world/ThingType.h"
#include "world/Tile.h"

// The click that ends a held button over the game view or a panel item, and the target of a
// pending use with or trade request. The control scheme and the modifier mask choose what the
// click does; the mask must match exactly, so Ctrl+Shift does nothing.

namespace
{
const std::uint64_t MULTI_USE_FLAG = 0x80;
const std::uint16_t CREATURE_THING_ID = 98;
const std::uint8_t OPEN_CONTAINER_FLAG = 0x40;
const std::uint8_t CONTAINER_INDEX_MASK = 0x0F;

enum ClickAction : std::uint8_t
{
	CLICK_NOTHING,
	CLICK_LOOK,
	CLICK_USE,
	CLICK_ATTACK_ELSE_USE,
	CLICK_ATTACK_ELSE_PANEL_ITEM_MENU,
	CLICK_WALK,
	CLICK_MENU
};

// What a click does with a modifier mask in a control scheme; the first matching row acts and a
// mask without a row does nothing.
struct ClickRule
{
	bool classic;
	std::uint16_t modifiers;
	ClickAction left;
	ClickAction right;
};

// Each pair of scheme and mask has one row, so the order of the rows does not matter. A plain
// right click, for example, gives CLICK_ATTACK_ELSE_USE in the classic scheme and CLICK_MENU in
// the other.
const ClickRule CLICK_RULES[] = {
	{false, KMOD_SHIFT, CLICK_LOOK, CLICK_LOOK},
	{true, KMOD_SHIFT, CLICK_LOOK, CLICK_LOOK},
	{false, KMOD_ALT, CLICK_ATTACK_ELSE_PANEL_ITEM_MENU, CLICK_ATTACK_ELSE_PANEL_ITEM_MENU},
	{false, KMOD_CTRL, CLICK_USE, CLICK_USE},
	{true, KMOD_ALT, CLICK_ATTACK_ELSE_USE, CLICK_ATTACK_ELSE_USE},
	{true, 0, CLICK_WALK, CLICK_ATTACK_ELSE_USE},
	{true, KMOD_CTRL, CLICK_MENU, CLICK_MENU},
	{false, 0, CLICK_WALK, CLICK_MENU},
};

ClickAction findClickAction(bool classic, std::uint16_t modifiers, bool left)
{
	for(const ClickRule& rule : CLICK_RULES)
		if(rule.classic == classic && rule.modifiers == modifiers)
			return left ? rule.left : rule.right;
	return CLICK_NOTHING;
}

bool isMultiUse(const ThingType* type)
{
	// An item without a type counts as not multi-use and is used directly.
	return type && type->hasFlag(MULTI_USE_FLAG);
}

// The map item among the targets, with its tile; null when it is not an item on a known tile.
Item* findMapItem(Thing* thing, Tile*& tile)
{
	Item* item = thing ? thing->getItem() : nullptr;
	// The tile is written even on failure, so a caller never keeps a stale one; a non-null result
	// guarantees a non-null tile for the stack position lookups.
	tile = item ? g_map.getTile(item->getPosition()) : nullptr;
	return tile ? item : nullptr;
}
}

struct Engine::ClickTargets
{
	Creature* creature = nullptr;
	ItemUI* panelItem = nullptr;
	Thing* lookThing = nullptr;
	Thing* useThing = nullptr;
	bool overPanel = false;

	// overPanel is left out on purpose of the test: a panel with no item under the point still
	// counts as empty.
	bool empty() const { return !creature && !panelItem && !lookThing && !useThing; }
};

// A panel takes precedence over the game view, so map targets are not looked up beneath it. The
// creature is filled in through the reference passed to getTileAtScreenPoint.
Engine::ClickTargets Engine::findClickTargets(std::int32_t x, std::int32_t y, bool withLookThing)
{
	ClickTargets targets;
	if(GUI_Panel* panel = findPanelAt(x, y))
	{
		targets.overPanel = true;
		targets.panelItem = panel->hitTest(x, y);
	}
	else if(m_gameViewRect.contains(x, y))
	{
		Tile* tile =
			g_map.getTileAtScreenPoint(x, y, m_gameViewRect, m_tileSize, m_gameViewScale, targets.creature, true);
		if(tile)
		{
			targets.lookThing = withLookThing ? tile->getTopLookItem() : nullptr;
			targets.useThing = tile->getTopUseItem();
		}
	}
	return targets;
}

void Engine::click(std::int32_t x, std::int32_t y, bool left, bool bothButtons)
{
	ClickTargets targets = findClickTargets(x, y, true);
	std::uint16_t modifiers = heldKeyModifiers();
	if(targets.empty())
	{
		if(left && modifiers == 0)
			walkTo(x, y, false);
		return;
	}
	// With both buttons the table is skipped, so the click looks whatever modifiers are held.
	ClickAction action = bothButtons ? CLICK_LOOK : findClickAction(m_classicControl, modifiers, left);
	switch(action)
	{
		case CLICK_LOOK:
			look(targets);
			break;
		case CLICK_USE:
			use(targets, false);
			break;
		case CLICK_ATTACK_ELSE_USE:
			// attack returns false for no creature or the player's own, so an item under the
			// player can still be used. The flag is true only for the right button in the classic
			// scheme.
			if(!attack(targets))
				use(targets, m_classicControl && !left);
			break;
		case CLICK_ATTACK_ELSE_PANEL_ITEM_MENU:
			if(!attack(targets))
				openThingMenu(targets, x, y, true);
			break;
		case CLICK_WALK:
			walkTo(x, y, true);
			break;
		case CLICK_MENU:
			openThingMenu(targets, x, y, false);
			break;
		case CLICK_NOTHING:
			break;
	}
}

void Engine::look(const ClickTargets& targets)
{
	Tile* tile = nullptr;
	// A creature hides the items: if its tile is unknown, nothing is sent and the look does not
	// fall back to them.
	if(Creature* creature = targets.creature)
	{
		if(hasFeature(FeatureLookAtCreature))
			g_game.sendLookAtCreature(creature->getId());
		else if((tile = g_map.getTile(creature->getPosition())) != nullptr)
			g_game.sendLook(creature->getPosition(), CREATURE_THING_ID, tile->getStackPos(creature));
	}
	else if(Item* item = findMapItem(targets.lookThing, tile))
		g_game.sendLook(item->getPosition(), item->getId(), tile->getStackPos(item));
	else if(ItemUI* panelItem = targets.panelItem)
		g_game.sendLook(panelItem->getPosition(), panelItem->getId(), 0);
}

bool Engine::attack(const ClickTargets& targets)
{
	Creature* creature = targets.creature;
	if(!creature || creature->getId() == g_game.getPlayerId())
		return false;
	// Clicking the current target again sends null in place of the creature. That still counts as
	// handled, so the caller does not go on to use an item.
	g_game.sendAttack(g_game.getAttackTargetId() == creature->getId() ? nullptr : creature);
	return true;
}

void Engine::use(const ClickTargets& targets, bool classicRightButton)
{
	Tile* tile = nullptr;
	if(Item* item = findMapItem(targets.useThing, tile))
	{
		const Position& position = item->getPosition();
		if(isMultiUse(item->getThingType()))
		{
			// Nothing is sent yet; slot 0 holds the source until useWith reads it.
			setThingLocation(0, 0, item->getId(), position.x, position.y, position.z, tile->getItemStackPos(item));
			setMouseMode(MOUSE_MODE_USE_WITH);
			return;
		}
		g_game.stopAutoWalk();
		g_game.sendUseItem(position, item->getId(), tile->getItemStackPos(item), g_game.findFreeContainerSlot());
		return;
	}
	ItemUI* item = targets.panelItem;
	if(!item)
		return;
	const Position& position = item->getPosition();
	if(isMultiUse(item->getThingType()))
	{
		setThingLocation(0, 0, item->getId(), position.x, position.y, position.z, 0);
		setMouseMode(MOUSE_MODE_USE_WITH);
		return;
	}
	// For an item in an open container, y carries the flag and the container index: 0x43 has 0x40
	// set and gives index 3. Without the flag a free container slot is asked for.
	bool inOpenContainer = (position.y & OPEN_CONTAINER_FLAG) != 0;
	auto index = inOpenContainer ? std::uint8_t(position.y & CONTAINER_INDEX_MASK) : g_game.findFreeContainerSlot();
	bool noticeAfterUse = classicRightButton && inOpenContainer;
	// notifyMouseClick runs exactly once, before the request or, for a classic right click in an
	// open container, after it.
	if(!noticeAfterUse)
		notifyMouseClick();
	g_game.sendUseItem(position, item->getId(), 0, index);
	if(noticeAfterUse)
		notifyMouseClick();
}

void Engine::openThingMenu(const ClickTargets& targets, std::int32_t x, std::int32_t y, bool panelItemOnly)
{
	// With panelItemOnly the creature and map item are dropped, so a failed attack over the map
	// opens no menu.
	Creature* creature = panelItemOnly ? nullptr : targets.creature;
	Item* mapItem = panelItemOnly || !targets.useThing ? nullptr : targets.useThing->getItem();
	// A menu about nothing would only swallow the next release.
	if(!creature && !mapItem && !targets.panelItem)
		return;
	GUI_ContextMenu* menu = buildThingContextMenu(creature, targets.panelItem, mapItem);
	menu->setHandler(onThingContextMenu);
	openContextMenu(menu, x, y);
}

void Engine::walkTo(std::int32_t x, std::int32_t y, bool stopFirst)
{
	if(!m_gameViewRect.contains(x, y))
		return;
	// Needed only as an output argument; the walk ignores any creature found.
	Creature* creature = nullptr;
	Tile* tile = g_map.getTileAtScreenPoint(x, y, m_gameViewRect, m_tileSize, m_gameViewScale, creature, false);
	if(!tile)
		return;
	if(stopFirst)
		g_game.stopWalk();
	// The session walks only on the request made in this very frame.
	setWalkRequestTime(g_tickStamp);
	g_game.autoWalk(tile->getPosition());
}

void Engine::useWith(std::int32_t x, std::int32_t y)
{
	ClickTargets targets = findClickTargets(x, y, false);
	// Over a panel spot without an item, the hovered creature becomes the target; id 0 means there
	// is none.
	if(targets.overPanel && !targets.panelItem && g_game.getHoveredCreature() != 0)
		targets.creature = g_map.getCreatureById(g_game.getHoveredCreature());
	const ThingLocation& source = m_thingLocations[0];
	// Here a map item comes before a creature, the reverse of look. A use target that is not an
	// item on a known tile sends nothing, and the creature is not tried.
	if(targets.useThing)
	{
		Tile* tile = nullptr;
		if(Item* item = findMapItem(targets.useThing, tile))
			g_game.sendUseItemWith(source.m_position, source.m_thingId, source.m_stackPos, item->getPosition(),
				item->getId(), tile->getStackPos(item));
	}
	else if(targets.creature)
		g_game.sendUseOnCreature(source.m_position, source.m_thingId, source.m_stackPos, targets.creature->getId());
	else if(ItemUI* item = targets.panelItem)
		g_game.sendUseItemWith(source.m_position, source.m_thingId, source.m_stackPos, item->getPosition(),
			item->getId(), 0);
}

void Engine::tradeWith(std::int32_t x, std::int32_t y)
{
	Creature* creature = nullptr;
	// Over any panel the hovered creature is taken, even when an item lies under the point.
	// Outside both panel and view the creature stays null and the failure message is shown.
	if(findPanelAt(x, y))
		creature = g_map.getCreatureById(g_game.getHoveredCreature());
	else if(m_gameViewRect.contains(x, y))
		g_map.getTileAtScreenPoint(x, y, m_gameViewRect, m_tileSize, m_gameViewScale, creature, true);
	const ThingLocation& source = m_thingLocations[0];
	if(creature && creature->isPlayer())
		g_game.sendRequestTrade(source.m_position, source.m_thingId, source.m_stackPos, creature->getId());
	else
		g_game.showTextMessage(MessageMode::Failure, "Select a player to trade with.");
}
