/*
 * Turns the creature and item records inside server messages into Creature, Item and ItemUI
 * objects. A leading 16-bit id tells the two apart: three reserved values announce creatures, and
 * other values are item types whose flags decide which fields follow. New creatures are registered
 * in g_map, while later records find them there by id. A record for a creature that is not found
 * yields null but is still read to its end, because the next record starts right behind it.
 */
#include "net/ProtocolGame.h"

#include "game/Game.h"
#include "game/GameFeature.h"
#include "net/OutfitLook.h"
#include "world/Creature.h"
#include "world/Item.h"
#include "world/ItemUI.h"
#include "world/Map.h"
#include "world/ThingType.h"
#include "world/ThingTypeDatabase.h"
#include "world/Tile.h"

namespace
{
const std::uint8_t CREATURE_TYPE_PLAYER = 0;
const std::uint8_t CREATURE_TYPE_OWN_SUMMON = 3;
const std::uint8_t CREATURE_TYPE_OTHER_SUMMON = 4;
// Means that the record gave no starting phase. It must differ from -2 and -3, which
// readItemFields produces, and from the plain phases 0 to 253.
const std::int32_t NO_PHASE = -1;

// Before 910 the type is not sent; the id ranges tell players from the two other kinds.
std::uint8_t typeFromId(std::uint32_t id)
{
	// For example, 0x10000000 gives 0, 0x40000000 gives 1 and 0x80000000 gives 2.
	if(id < 0x40000000)
		return 0;
	return id < 0x80000000 ? 1 : 2;
}

// A summon whose master is not the local player belongs to someone else.
std::uint8_t readSummonMaster(NetworkMessage& message, std::uint8_t type)
{
	// The master's id is on the wire from 1121, and just for this one type. Reading it in other
	// cases would shift the rest of the record.
	if(ProtocolGame::getClientVersion() < 1121 || type != CREATURE_TYPE_OWN_SUMMON)
		return type;
	return message.getU32() == g_game.getPlayerId() ? type : CREATURE_TYPE_OTHER_SUMMON;
}

// Everything of a creature record after its id and name; the setters are skipped for a creature
// the client does not know, but every field is read.
void readCommonPart(NetworkMessage& message, Creature* creature, bool newCreature)
{
	const std::uint32_t version = ProtocolGame::getClientVersion();
	const std::uint8_t health = message.getU8();
	const std::uint8_t direction = message.getU8();
	const OutfitLook look = readOutfitLook(message);
	const std::uint8_t lightIntensity = message.getU8();
	const std::uint8_t lightColor = message.getU8();
	const std::uint16_t speed = message.getU16();
	if(version >= 1240)
	{
		const std::uint8_t icons = message.getU8();
		// Each entry takes three bytes. The eof test ends the loop early when the message is
		// shorter than its count claims.
		for(std::uint8_t i = 0; i < icons && !message.eof(); ++i)
		{
			message.getU8();
			message.getU16();
		}
	}
	const std::uint8_t skull = message.getU8();
	const std::uint8_t shield = message.getU8();
	// An emblem is sent for new creatures alone; the 0 used otherwise means "not sent" and is not
	// stored below.
	const std::uint8_t emblem = hasFeature(FeatureGuildEmblem) && newCreature ? message.getU8() : 0;
	if(hasFeature(FeatureCreatureType))
	{
		// The type byte is read first, as the argument, and the master's id may follow it.
		const std::uint8_t type = readSummonMaster(message, message.getU8());
		if(creature)
			creature->setType(type);
		if(version >= 1220 && type == CREATURE_TYPE_PLAYER)
		{
			const std::uint8_t vocation = message.getU8();
			// Keeps the last decimal digit, so 14 is stored as 4 and 4 stays 4.
			if(creature)
				creature->setVocation(vocation % 10);
		}
	}
	const std::uint8_t largeIcon = hasFeature(FeatureCreatureIcon) ? message.getU8() : 0;
	if(hasFeature(FeatureCreatureMark))
	{
		const std::uint8_t mark = message.getU8();
		// 255 is the value for "no mark"; any other value is a mark to set.
		if(creature && mark == 255)
			creature->clearPermanentMark();
		else if(creature)
			creature->setPermanentMark(mark);
	}
	if(hasFeature(FeatureCreatureExtraByte))
		message.getU8();
	// This word is on the wire from 1000 to 1184, both included.
	if(version >= 1000 && version <= 1184)
	{
		const std::uint16_t helpers = message.getU16();
		if(creature)
			creature->setHelpers(helpers);
	}
	const bool unpassable = version >= 854 ? message.getBool() : true;
	// The whole record has been consumed by now, so leaving here keeps the reader in step.
	if(!creature)
		return;
	creature->setHealthPercent(health);
	creature->setDirection(direction);
	creature->setOutfit(look.m_lookType, look.m_itemLook, look.m_head, look.m_body, look.m_legs, look.m_feet,
		look.m_addons, look.m_mount);
	creature->setSpeed(speed);
	creature->setSkull(skull);
	creature->setPartyShield(shield);
	creature->setUnpassable(unpassable);
	creature->setLight(lightIntensity, lightColor);
	creature->setLargeIcon(largeIcon);
	if(newCreature)
		creature->setGuildEmblem(emblem);
}

// Equal ids mean the server expects the client to hold this creature already, and it is updated in
// place. Otherwise removeId names the creature to drop and a fresh one is registered under id. The
// result is null if the expected creature is not in the map.
Creature* readNewCreature(NetworkMessage& message)
{
	const std::uint32_t removeId = message.getU32();
	const std::uint32_t id = message.getU32();
	std::uint8_t type = ProtocolGame::getClientVersion() >= 910 ? message.getU8() : typeFromId(id);
	type = readSummonMaster(message, type);
	const std::string name = message.getString();
	Creature* creature = nullptr;
	if(removeId == id)
	{
		creature = g_map.getCreatureById(id);
		if(creature)
		{
			creature->setType(type);
			creature->setName(name);
		}
	}
	else
	{
		g_map.removeCreature(removeId);
		creature = new Creature();
		creature->setId(id);
		creature->setType(type);
		creature->setName(name);
		g_map.addCreature(id, creature);
		// Covers a player creature that arrives after the player id is known; makeLocalPlayer
		// covers the opposite order.
		if(id == g_game.getPlayerId())
		{
			g_map.setLocalPlayer(creature);
			creature->setIsLocalPlayer(true);
		}
	}
	readCommonPart(message, creature, true);
	return creature;
}

// The count and starting phase of an item record after its id (and mark byte). `hangCount` is the
// count of a hangable item, which the record does not carry.
void readItemFields(NetworkMessage& message, const ThingType& type, std::uint16_t hangCount, std::uint16_t& count,
	std::int32_t& phase)
{
	// The first matching case below sets the count; an item that matches none keeps 1.
	count = 1;
	if(type.hasFlag(ThingFlag::Stackable | ThingFlag::Chargeable))
		count = hasFeature(FeatureItemCountU16) ? message.getU16() : message.getU8();
	else if(type.hasFlag(ThingFlag::FluidContainer | ThingFlag::Splash))
		count = message.getU8();
	else if(type.hasFlag(ThingFlag::Hangable))
		count = hangCount;
	// The order of the tests matters: the bool is read just for containers on servers with the
	// feature, and four more bytes follow when it is true.
	if(hasFeature(FeatureContainerLootFlags) && type.hasFlag(ThingFlag::Container) && message.getBool())
		message.getU32();
	phase = NO_PHASE;
	if(hasFeature(FeatureItemAnimationPhase) && type.m_frameGroups[0].m_phases > 1)
	{
		const std::uint8_t start = message.getU8();
		// 255 becomes -3 and 254 becomes -2; a lower byte such as 7 is the phase itself.
		phase = start == 255 ? -3 : (start == 254 ? -2 : start);
	}
}

const ThingType* readItemType(NetworkMessage& message, std::uint16_t id)
{
	// The mark byte comes before the type's own fields and is consumed even when the type turns
	// out to be unknown.
	if(hasFeature(FeatureItemMark))
		message.getU8();
	return g_thingTypes.getThingType(THING_CATEGORY_ITEM, id);
}
}

Thing* ProtocolGame::readThing(NetworkMessage& message, const Position& position)
{
	const std::uint16_t id = message.getU16();
	// These three ids are record kinds, not item types. The position matters for items alone.
	if(id >= 0x61 && id <= 0x63)
		return readCreature(message, id);
	return readMapItem(message, id, position);
}

Creature* ProtocolGame::readCreature(NetworkMessage& message, std::uint16_t kind)
{
	if(kind == 0x61)
		return readNewCreature(message);
	// Null for an unknown id, so the setters below are guarded while the reads are not.
	Creature* creature = g_map.getCreatureById(message.getU32());
	if(kind == 0x62)
	{
		readCommonPart(message, creature, false);
		return creature;
	}
	// What remains is 0x63, a short record with a direction and, from 953, whether the creature
	// blocks the way.
	const std::uint8_t direction = message.getU8();
	if(creature)
		creature->setDirection(direction);
	if(getClientVersion() >= 953)
	{
		const bool unpassable = message.getBool();
		if(creature)
			creature->setUnpassable(unpassable);
	}
	return creature;
}

Item* ProtocolGame::readMapItem(NetworkMessage& message, std::uint16_t id, const Position& position)
{
	const ThingType* type = readItemType(message, id);
	std::uint16_t count = 0;
	std::int32_t phase = NO_PHASE;
	if(type)
	{
		std::uint16_t hangCount = 1;
		// A hangable item takes its count from the hooks of its tile: 2 for the first kind, 3 for
		// the second, 1 without a hook or a tile.
		if(const Tile* tile = g_map.getTile(position))
			hangCount = tile->hasHookKind1() ? 2 : (tile->hasHookKind2() ? 3 : 1);
		readItemFields(message, *type, hangCount, count, phase);
	}
	return createItem(position, id, count, phase);
}

ItemUI* ProtocolGame::readItem(NetworkMessage& message, std::uint16_t id)
{
	const ThingType* type = readItemType(message, id);
	// Without a type the fields that follow cannot be told, so none are read and the caller gets
	// null.
	if(!type)
		return nullptr;
	std::uint16_t count = 0;
	std::int32_t phase = NO_PHASE;
	readItemFields(message, *type, 1, count, phase);
	return ItemUI::createFromType(type, count, phase);
}

void ProtocolGame::parseCreatureRecord(NetworkMessage& message)
{
	// This message has no leading kind, so 0x61 is supplied. The result can be dropped because
	// g_map already holds the creature.
	readCreature(message, 0x61);
}
