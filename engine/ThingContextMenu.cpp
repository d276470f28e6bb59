#include "engine/ThingContextMenu.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/MouseMode.h"
#include "foundation/PlatformHelpers.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "game/IgnoreList.h"
#include "game/PartyShield.h"
#include "gui/GUI_ContextMenu.h"
#include "ui/panels/VipList.h"
#include "world/Creature.h"
#include "world/Item.h"
#include "world/ItemUI.h"
#include "world/Map.h"
#include "world/ThingType.h"
#include "world/Tile.h"

#include <cstdio>

// The menu of a thing on the map, in a panel window or of a creature. The builder remembers the
// thing in the engine's thing location 0; the handler runs later from the event queue and looks
// a map square up again, so a thing that has gone in between makes the entry do nothing.
//
// [SECTION] Building
// [SECTION] Handling

namespace
{
const std::uint64_t CONTAINER_FLAG = 0x10;
const std::uint64_t MULTI_USE_FLAG = 0x80;
const std::uint64_t PICKUPABLE_FLAG = 0x10000;
const std::uint64_t ROTATABLE_FLAG = 0x100000;
const std::uint64_t WRAPPABLE_FLAG = 0x800000000;
const std::uint64_t UNWRAPPABLE_FLAG = 0x1000000000;
const std::uint8_t OPEN_CONTAINER_FLAG = 0x40;
const std::uint8_t CONTAINER_INDEX_MASK = 0x0F;
const std::uint16_t CREATURE_THING_ID = 98;
// The container slot a thing moved up goes to: the parent container.
const std::uint8_t PARENT_CONTAINER_SLOT = 254;

// [SECTION] Building

// The shortcut hints of the modern control scheme; the classic scheme shows none.
struct Shortcuts
{
	const char* look;
	const char* use;
	const char* attack;
};
const Shortcuts MODERN_SHORTCUTS = {"(Shift)", "(Ctrl)", "(Alt)"};
const Shortcuts CLASSIC_SHORTCUTS = {"", "", ""};

// A text with the creature's name put in; the name is only ever an argument.
std::string withName(const char* format, const std::string& name)
{
	std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, format, name.c_str());
	return g_formatBuffer;
}

void addEntry(GUI_ContextMenu& menu, std::uint32_t eventId, const std::string& text, const char* shortcut = "")
{
	menu.addEntry(CONTEXT_MENU_PLAIN, eventId, text, shortcut);
}

// The Open, Use with ... or Use entry of an item type.
void addUseEntry(GUI_ContextMenu& menu, const ThingType& type, const Shortcuts& shortcuts)
{
	if(type.hasFlag(CONTAINER_FLAG))
		addEntry(menu, THING_MENU_OPEN, "Open", shortcuts.use);
	else if(type.hasFlag(MULTI_USE_FLAG))
		addEntry(menu, THING_MENU_USE_WITH, "Use with ...", shortcuts.use);
	else
		addEntry(menu, THING_MENU_USE, "Use", shortcuts.use);
}

void addTradeEntry(GUI_ContextMenu& menu, const ThingType& type)
{
	if(!type.hasFlag(PICKUPABLE_FLAG))
		return;
	menu.addSeparator();
	addEntry(menu, THING_MENU_TRADE_WITH, "Trade with ...");
}

void addMapItemEntries(GUI_ContextMenu& menu, const Item& item, const Shortcuts& shortcuts)
{
	addEntry(menu, THING_MENU_LOOK, "Look", shortcuts.look);
	const ThingType* type = item.getThingType();
	if(!type)
	{
		addEntry(menu, THING_MENU_USE, "Use", shortcuts.use);
		return;
	}
	addUseEntry(menu, *type, shortcuts);
	if(type->hasFlag(WRAPPABLE_FLAG))
		addEntry(menu, THING_MENU_WRAP, "Wrap");
	else if(type->hasFlag(UNWRAPPABLE_FLAG))
		addEntry(menu, THING_MENU_WRAP, "Unwrap");
	if(type->hasFlag(ROTATABLE_FLAG))
		addEntry(menu, THING_MENU_ROTATE, "Rotate");
	if(hasFeature(FeatureBrowseField))
		addEntry(menu, THING_MENU_BROWSE_FIELD, "Browse Field");
	addTradeEntry(menu, *type);
}

// Returns whether Move up was added.
bool addPanelItemEntries(GUI_ContextMenu& menu, const ItemUI& item, const Shortcuts& shortcuts)
{
	addEntry(menu, THING_MENU_LOOK, "Look", shortcuts.look);
	const ThingType* type = item.getThingType();
	if(!type)
	{
		addEntry(menu, THING_MENU_USE, "Use", shortcuts.use);
		return false;
	}
	bool inOpenContainer = (item.getPosition().y & OPEN_CONTAINER_FLAG) != 0;
	addUseEntry(menu, *type, shortcuts);
	if(type->hasFlag(CONTAINER_FLAG) && inOpenContainer)
		addEntry(menu, THING_MENU_USE, "Open in new window");
	addTradeEntry(menu, *type);
	if(!inOpenContainer || !g_game.containerHasParent(std::uint8_t(item.getPosition().y & CONTAINER_INDEX_MASK)))
		return false;
	addEntry(menu, THING_MENU_MOVE_UP, "Move up");
	return true;
}

void addOwnCharacterEntries(GUI_ContextMenu& menu, const Creature& player)
{
	addEntry(menu, THING_MENU_SET_OUTFIT, "Set Outfit");
	if(hasFeature(FeatureMounts))
	{
		if(player.getMountType())
			addEntry(menu, THING_MENU_DISMOUNT, "Dismount");
		else
			addEntry(menu, THING_MENU_MOUNT, "Mount");
	}
	std::uint8_t shield = player.getPartyShield();
	if(!isPartyMemberShield(shield))
		return;
	if(isPartyLeaderShield(shield))
	{
		if(isSharedExpShield(shield))
			addEntry(menu, THING_MENU_DISABLE_SHARED_EXPERIENCE, "Disable Shared Experience");
		else
			addEntry(menu, THING_MENU_TOGGLE_EXP_SHARE, "Enable / Disable Exp Share");
	}
	if((g_game.getConditionIcons() & CONDITION_IN_BATTLE) == 0)
		addEntry(menu, THING_MENU_LEAVE_PARTY, "Leave Party");
}

// The party entry for another player, by the local player's shield and the other's.
void addPartyEntry(GUI_ContextMenu& menu, std::uint8_t own, const Creature& other)
{
	std::uint8_t shield = other.getPartyShield();
	const std::string& name = other.getName();
	bool ownInParty = own >= 3 && own <= 10;
	if(own == 0 || own == 2)
	{
		if(shield == 1)
			addEntry(menu, THING_MENU_JOIN_PARTY, withName("Join %s's Party", name));
		else if(shield != 11)
			addEntry(menu, THING_MENU_INVITE_TO_PARTY, "Invite to Party");
	}
	else if((own == 1 || ownInParty) && shield == 2)
		addEntry(menu, THING_MENU_REVOKE_INVITATION, withName("Revoke %s's Invitation", name));
	else if(ownInParty)
	{
		if(shield == 3 || shield == 5 || shield == 7 || shield == 9)
			addEntry(menu, THING_MENU_PASS_LEADERSHIP, withName("Pass Leadership to %s", name));
		else if(shield == 11)
			addEntry(menu, THING_MENU_JOIN_AGGRESSION, "Join Aggression");
		else
			addEntry(menu, THING_MENU_INVITE_TO_PARTY, "Invite to Party");
	}
}

void addOtherCreatureEntries(GUI_ContextMenu& menu, const Creature& creature, const Shortcuts& shortcuts)
{
	std::uint32_t id = creature.getId();
	addEntry(menu, THING_MENU_ATTACK, g_game.getAttackTargetId() == id ? "Stop Attack" : "Attack", shortcuts.attack);
	addEntry(menu, THING_MENU_FOLLOW, g_game.getFollowTargetId() == id ? "Stop Follow" : "Follow");
	if(!creature.isPlayer())
		return;
	const std::string& name = creature.getName();
	menu.addSeparator();
	addEntry(menu, THING_MENU_MESSAGE, withName("Message to %s", name));
	if(g_chat.getOwnChannelId() != -1)
	{
		addEntry(menu, THING_MENU_INVITE_TO_PRIVATE_CHAT, "Invite to private chat");
		addEntry(menu, THING_MENU_EXCLUDE_FROM_PRIVATE_CHAT, "Exclude from private chat");
	}
	if(!isVip(name))
		addEntry(menu, THING_MENU_ADD_TO_VIP, "Add to VIP list");
	if(!isWhiteListed(name))
		addEntry(menu, THING_MENU_IGNORE, withName(isIgnored(name) ? "Unignore %s" : "Ignore %s", name));
	Creature* player = g_map.getLocalPlayer();
	addPartyEntry(menu, player ? player->getPartyShield() : 0, creature);
}
}

GUI_ContextMenu* Engine::buildThingContextMenu(const Creature* creature, const ItemUI* panelItem, Item* mapItem)
{
	auto* menu = new GUI_ContextMenu();
	const Shortcuts& shortcuts = m_classicControl ? CLASSIC_SHORTCUTS : MODERN_SHORTCUTS;
	setThingLocation(0, creature ? creature->getId() : 0, 0, OFF_MAP, 0, 0, 0);
	if(mapItem)
	{
		addMapItemEntries(*menu, *mapItem, shortcuts);
		const Position& position = mapItem->getPosition();
		setThingLocation(0, m_thingLocations[0].m_creatureId, mapItem->getId(), position.x, position.y, position.z, 0);
	}
	else if(panelItem)
	{
		if(addPanelItemEntries(*menu, *panelItem, shortcuts))
			m_thingLocations[1].m_thingId = panelItem->getCount();
		const Position& position = panelItem->getPosition();
		setThingLocation(0, m_thingLocations[0].m_creatureId, panelItem->getId(), position.x, position.y, position.z,
			0);
	}
	if(creature)
	{
		menu->addSeparator();
		if(creature->getId() == g_game.getPlayerId())
			addOwnCharacterEntries(*menu, *creature);
		else
			addOtherCreatureEntries(*menu, *creature, shortcuts);
		menu->addSeparator();
		addEntry(*menu, THING_MENU_COPY_NAME, "Copy Name");
	}
	return menu;
}

// [SECTION] Handling

namespace
{
// The thing now on top of the square: the one a use refers to, or the one a look does. Its id is
// 98 for a creature; its stack position is counted as the protocol counts items, or for a look
// among all things.
struct MapThing
{
	Thing* thing = nullptr;
	std::uint16_t id = 0;
	std::uint8_t stackPos = 0;
};

MapThing findMapThing(const Position& position, bool forLook)
{
	MapThing found;
	Tile* tile = g_map.getTile(position);
	found.thing = !tile ? nullptr : forLook ? tile->getTopLookItem() : tile->getTopUseItem();
	if(!found.thing)
		return found;
	Item* item = found.thing->getItem();
	found.id = item ? item->getId() : CREATURE_THING_ID;
	found.stackPos = forLook ? tile->getStackPos(found.thing) : tile->getItemStackPos(found.thing);
	return found;
}

bool isOffMap(const ThingLocation& location)
{
	return location.m_position.x == OFF_MAP;
}

std::uint8_t containerIndexFor(const Position& position)
{
	if(position.y & OPEN_CONTAINER_FLAG)
		return std::uint8_t(position.y & CONTAINER_INDEX_MASK);
	return g_game.findFreeContainerSlot();
}

void look(const ThingLocation& location)
{
	if(isOffMap(location))
	{
		g_game.sendLook(location.m_position, location.m_thingId, location.m_stackPos);
		return;
	}
	if(Creature* creature = g_map.getCreatureById(location.m_creatureId))
	{
		if(hasFeature(FeatureLookAtCreature))
			g_game.sendLookAtCreature(creature->getId());
		else if(Tile* tile = g_map.getTile(creature->getPosition()))
			g_game.sendLook(creature->getPosition(), CREATURE_THING_ID, tile->getStackPos(creature));
		return;
	}
	MapThing target = findMapThing(location.m_position, true);
	if(target.thing)
		g_game.sendLook(location.m_position, target.id, target.stackPos);
}

// Open on the map is a use of the thing on top; off the map it opens into the container the item
// lies in, or a free one.
void open(const ThingLocation& location)
{
	if(isOffMap(location))
	{
		g_game.sendUseItem(location.m_position, location.m_thingId, location.m_stackPos,
			containerIndexFor(location.m_position));
		return;
	}
	MapThing target = findMapThing(location.m_position, false);
	if(target.thing)
		g_game.sendUseItem(location.m_position, target.id, target.stackPos, g_game.findFreeContainerSlot());
}

// Use, and Open in new window: off the map always into a free container.
void use(const ThingLocation& location)
{
	if(isOffMap(location))
		g_game.sendUseItem(location.m_position, location.m_thingId, location.m_stackPos,
			g_game.findFreeContainerSlot());
	else
		open(location);
}

// Use with and Trade with wait for their target; on the map they take the item now on top.
void awaitTarget(const ThingLocation& location, std::uint8_t mode, bool multiUseOnly)
{
	if(isOffMap(location))
	{
		g_engine.setMouseMode(mode);
		return;
	}
	MapThing target = findMapThing(location.m_position, false);
	Item* item = target.thing ? target.thing->getItem() : nullptr;
	if(!item)
		return;
	const ThingType* type = item->getThingType();
	if(multiUseOnly && !(type && type->hasFlag(MULTI_USE_FLAG)))
		return;
	const Position& position = location.m_position;
	g_engine.setThingLocation(0, 0, target.id, position.x, position.y, position.z, target.stackPos);
	g_engine.setMouseMode(mode);
}

void useWith(const ThingLocation& location)
{
	awaitTarget(location, MOUSE_MODE_USE_WITH, true);
}

void tradeWith(const ThingLocation& location)
{
	awaitTarget(location, MOUSE_MODE_TRADE_WITH, false);
}

// Rotate, Wrap and Browse Field act on map squares only.
template<void (Game::*send)(const Position&, std::uint16_t, std::uint8_t)>
void sendForTopUseItem(const ThingLocation& location)
{
	if(isOffMap(location))
		return;
	MapThing target = findMapThing(location.m_position, false);
	if(target.thing)
		(g_game.*send)(location.m_position, target.id, target.stackPos);
}

void browseField(const ThingLocation& location)
{
	if(!isOffMap(location))
		g_game.sendBrowseField(location.m_position);
}

void moveUp(const ThingLocation& location)
{
	if(!isOffMap(location))
		return;
	const Position& from = location.m_position;
	g_game.sendMove(from, location.m_thingId, 0, Position(OFF_MAP, from.y, PARENT_CONTAINER_SLOT),
		g_engine.getThingLocation(1).m_thingId);
}

void setOutfit(const ThingLocation&)
{
	g_game.sendRequestOutfit();
}

void mount(const ThingLocation&)
{
	g_game.sendMount(1);
}

void dismount(const ThingLocation&)
{
	g_game.sendMount(0);
}

// Choosing the current target again stops; a creature that has gone stops too.
void attack(const ThingLocation& location)
{
	bool current = g_game.getAttackTargetId() == location.m_creatureId;
	g_game.sendAttack(current ? nullptr : g_map.getCreatureById(location.m_creatureId));
}

void follow(const ThingLocation& location)
{
	bool current = g_game.getFollowTargetId() == location.m_creatureId;
	g_game.sendFollow(current ? nullptr : g_map.getCreatureById(location.m_creatureId));
}

template<void (Game::*send)(std::uint32_t)>
void sendForCreatureId(const ThingLocation& location)
{
	(g_game.*send)(location.m_creatureId);
}

void leaveParty(const ThingLocation&)
{
	g_game.sendLeaveParty();
}

void toggleSharedExperience(const ThingLocation&)
{
	g_game.sendTalk(MessageMode::Say, 0, "", "!share");
}

// The entries about a creature by name act only while the creature is known.
template<void (*act)(const std::string& name)>
void actOnName(const ThingLocation& location)
{
	if(Creature* creature = g_map.getCreatureById(location.m_creatureId))
		act(creature->getName());
}

void copyName(const std::string& name)
{
	setClipboardTextLatin1(name.c_str());
}

void openPrivateChannel(const std::string& name)
{
	g_game.sendOpenPrivateChannel(name);
}

void inviteToOwnChannel(const std::string& name)
{
	g_game.sendInviteToChannel(name, g_chat.getOwnChannelId());
}

void excludeFromOwnChannel(const std::string& name)
{
	g_game.sendExcludeFromChannel(name, g_chat.getOwnChannelId());
}

void addVip(const std::string& name)
{
	g_game.sendAddVip(name);
}

struct ThingMenuHandler
{
	std::uint32_t eventId;
	void (*handle)(const ThingLocation& location);
};

const ThingMenuHandler THING_MENU_HANDLERS[] = {
	{THING_MENU_LOOK, &look},
	{THING_MENU_OPEN, &open},
	{THING_MENU_USE, &use},
	{THING_MENU_USE_WITH, &useWith},
	{THING_MENU_ROTATE, &sendForTopUseItem<&Game::sendRotateItem>},
	{THING_MENU_TRADE_WITH, &tradeWith},
	{THING_MENU_WRAP, &sendForTopUseItem<&Game::sendWrapItem>},
	{THING_MENU_MOVE_UP, &moveUp},
	{THING_MENU_BROWSE_FIELD, &browseField},
	{THING_MENU_SET_OUTFIT, &setOutfit},
	{THING_MENU_MOUNT, &mount},
	{THING_MENU_DISMOUNT, &dismount},
	{THING_MENU_ATTACK, &attack},
	{THING_MENU_FOLLOW, &follow},
	{THING_MENU_COPY_NAME, &actOnName<&copyName>},
	{THING_MENU_INVITE_TO_PARTY, &sendForCreatureId<&Game::sendInviteToParty>},
	{THING_MENU_JOIN_PARTY, &sendForCreatureId<&Game::sendJoinParty>},
	{THING_MENU_REVOKE_INVITATION, &sendForCreatureId<&Game::sendRevokePartyInvitation>},
	{THING_MENU_PASS_LEADERSHIP, &sendForCreatureId<&Game::sendPassPartyLeadership>},
	{THING_MENU_LEAVE_PARTY, &leaveParty},
	{THING_MENU_TOGGLE_EXP_SHARE, &toggleSharedExperience},
	{THING_MENU_DISABLE_SHARED_EXPERIENCE, &toggleSharedExperience},
	{THING_MENU_JOIN_AGGRESSION, &sendForCreatureId<&Game::sendJoinAggression>},
	{THING_MENU_MESSAGE, &actOnName<&openPrivateChannel>},
	{THING_MENU_INVITE_TO_PRIVATE_CHAT, &actOnName<&inviteToOwnChannel>},
	{THING_MENU_EXCLUDE_FROM_PRIVATE_CHAT, &actOnName<&excludeFromOwnChannel>},
	{THING_MENU_ADD_TO_VIP, &actOnName<&addVip>},
	{THING_MENU_IGNORE, &actOnName<&toggleIgnore>},
};
}

void onThingContextMenu(std::uint32_t eventId, std::int32_t)
{
	for(const ThingMenuHandler& handler : THING_MENU_HANDLERS)
		if(handler.eventId == eventId)
		{
			// A copy: a handler may set the location anew.
			ThingLocation location = g_engine.getThingLocation(0);
			handler.handle(location);
			return;
		}
}
