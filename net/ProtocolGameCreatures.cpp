/*
 * Applies the server's changes to single creatures, such as health, light, outfit, speed and
 * marks, and reads past two messages whose contents are not used. The usual path is to read the
 * fields, look the creature up in g_map through findCreature, and set the new value if it is
 * there. The fields are read before the lookup, so an unknown creature costs a log line but leaves
 * the message at the right place. Lists go through skipRecords, which runs a lambda for each
 * record, whether that lambda uses the data or drops it. Version checks decide which extra fields
 * are on the wire.
 */
#include "net/ProtocolGame.h"

#include "engine/Engine.h"
#include "foundation/DebugLog.h"
#include "game/Game.h"
#include "game/GameFeature.h"
#include "net/MessageSkipping.h"
#include "net/OutfitLook.h"
#include "ui/panels/BattleList.h"
#include "world/Creature.h"
#include "world/Map.h"

#include <cstdio>

namespace
{
const std::uint8_t CREATURE_TYPE_OWN_SUMMON = 3;
const std::uint8_t CREATURE_TYPE_OTHER_SUMMON = 4;
// Sent in place of a mark to take the permanent one away. It has this meaning only for untimed
// marks.
const std::uint8_t NO_PERMANENT_MARK = 255;

// The creature with the id, or null after the handler's "not found" line.
Creature* findCreature(std::uint32_t id, const char* handler)
{
	Creature* creature = g_map.getCreatureById(id);
	if(!creature)
	{
		char line[128];
		std::snprintf(line, sizeof(line), "[ProtocolGame::%s] Creature not found(ID: %u).", handler, id);
		DebugLog::addLogLine(DEBUG_LOG_ERROR, line);
	}
	return creature;
}

void applyMark(Creature& creature, bool timed, std::uint8_t mark)
{
	// The timed case is tested first, so a timed mark of 255 is set like any other value and does
	// not clear the permanent mark.
	if(timed)
		creature.setTimedMark(mark);
	else if(mark == NO_PERMANENT_MARK)
		creature.clearPermanentMark();
	else
		creature.setPermanentMark(mark);
}
}

// The first byte picks one of several layouts, and each branch must consume exactly the fields of
// its own.
void ProtocolGame::skipMessage80(NetworkMessage& message)
{
	const std::uint8_t kind = message.getU8();
	if(kind == 0)
	{
		message.skipString();
		// Steps over 14 bytes in one go, which puts the reader on the count of the list that
		// follows.
		skipBytes(message, 2 + 1 + 1 + 4 + 4 + 2);
		skipRecords(message, message.getU8(), [&] {
			message.skipString();
			message.getBool();
		});
	}
	else if(kind == 1 || kind == 2)
		skipRecords(message, message.getU16(), [&] { skipBytes(message, 6); });
	else if(kind == 3)
	{
		skipRecords(message, message.getU8(), [&] {
			message.getU8();
			message.skipString();
			// The inner count is read inside the lambda because each outer record carries its own.
			skipRecords(message, message.getU16(), [&] {
				message.getU16();
				message.skipString();
			});
		});
	}
	else if(kind == 4)
	{
		message.getU16();
		skipRecords(message, message.getU8(), [&] { message.skipString(); });
	}
}

void ProtocolGame::parseCreatureMark(NetworkMessage& message)
{
	// This message has no timed flag; its mark is always a timed one, unlike those of
	// parseCreatureMarks.
	const std::uint32_t id = message.getU32();
	const std::uint8_t color = message.getU8();
	if(Creature* creature = findCreature(id, "parseCreatureMark"))
		creature->setTimedMark(color);
}

void ProtocolGame::parseCreatureTrappers(NetworkMessage& message)
{
	skipRecords(message, message.getU8(), [&] { findCreature(message.getU32(), "parseCreatureTrappers"); });
}

void ProtocolGame::parseCreatureUpdate(NetworkMessage& message)
{
	const std::uint32_t id = message.getU32();
	const std::uint8_t kind = message.getU8();
	// The kind decides both the layout of the rest and the property that changes. For a kind not
	// listed here nothing further is read.
	switch(kind)
	{
		case 0:
		{
			// Creature data follows only after a marker from 0x61 to 0x63, and the marker is
			// passed on to readCreature. The id read above plays no part in this case.
			const std::uint16_t marker = message.getU16();
			if(marker >= 0x61 && marker <= 0x63)
				readCreature(message, marker);
			break;
		}
		case 11:
		{
			const std::uint8_t mana = message.getU8();
			if(Creature* creature = findCreature(id, "parseCreatureUpdate"))
				creature->setManaPercent(mana);
			break;
		}
		case 12:
		{
			const bool visible = message.getBool();
			if(Creature* creature = findCreature(id, "parseCreatureUpdate"))
				creature->setStatusKnown(visible);
			break;
		}
		case 13:
		{
			const std::uint8_t vocation = message.getU8();
			if(Creature* creature = findCreature(id, "parseCreatureUpdate"))
				creature->setVocation(vocation % 10);
			break;
		}
		case 14:
			// Each record takes three bytes, so a count of 4 steps over 12.
			skipRecords(message, message.getU8(), [&] { skipBytes(message, 3); });
			break;
		default:
			break;
	}
}

void ProtocolGame::parseCreatureHealth(NetworkMessage& message)
{
	const std::uint32_t id = message.getU32();
	const std::uint8_t percent = message.getU8();
	Creature* creature = findCreature(id, "parseCreatureHealth");
	// An unknown creature changes nothing in the battle list, so its order can stay.
	if(!creature)
		return;
	creature->setHealthPercent(percent);
	// Sorted by hit points, the list's order changes with them.
	const std::uint8_t sort = g_engine.getBattleSortMethod();
	// Only these two sort methods depend on health. With the others the sorted list stays valid
	// and is not marked.
	if(sort == 4 || sort == 5)
		markBattleListUnsorted();
}

void ProtocolGame::parseCreatureLight(NetworkMessage& message)
{
	const std::uint32_t id = message.getU32();
	const std::uint8_t intensity = message.getU8();
	const std::uint8_t color = message.getU8();
	if(Creature* creature = findCreature(id, "parseCreatureLight"))
		creature->setLight(intensity, color);
}

void ProtocolGame::parseCreatureOutfit(NetworkMessage& message)
{
	const std::uint32_t id = message.getU32();
	// The look is read even if the creature turns out to be unknown, because its length depends on
	// its contents and the version.
	const OutfitLook look = readOutfitLook(message);
	if(Creature* creature = findCreature(id, "parseCreatureOutfit"))
		creature->setOutfit(look.m_lookType, look.m_itemLook, look.m_head, look.m_body, look.m_legs, look.m_feet,
			look.m_addons, look.m_mount);
}

void ProtocolGame::parseCreatureSpeed(NetworkMessage& message)
{
	const std::uint32_t id = message.getU32();
	// From 1059 another two-byte value stands before the speed. It is dropped, but without this
	// read it would be taken for the speed.
	if(getClientVersion() >= 1059)
		message.getU16();
	const std::uint16_t speed = message.getU16();
	if(Creature* creature = findCreature(id, "parseCreatureSpeed"))
		creature->setSpeed(speed);
}

void ProtocolGame::parseCreatureSkull(NetworkMessage& message)
{
	const std::uint32_t id = message.getU32();
	const std::uint8_t skull = message.getU8();
	if(Creature* creature = findCreature(id, "parseCreatureSkull"))
		creature->setSkull(skull);
}

void ProtocolGame::parseCreatureParty(NetworkMessage& message)
{
	const std::uint32_t id = message.getU32();
	const std::uint8_t shield = message.getU8();
	if(Creature* creature = findCreature(id, "parseCreatureParty"))
		creature->setPartyShield(shield);
}

void ProtocolGame::parseCreatureUnpassable(NetworkMessage& message)
{
	const std::uint32_t id = message.getU32();
	const bool unpassable = message.getBool();
	if(Creature* creature = findCreature(id, "parseCreatureUnpassable"))
		creature->setUnpassable(unpassable);
}

void ProtocolGame::parseCreatureMarks(NetworkMessage& message)
{
	// Before 1035 a count byte leads the message; from then on it holds exactly one record and no
	// count.
	const std::uint32_t count = getClientVersion() < 1035 ? message.getU8() : 1;
	// Despite the name, these records are used: the lambda applies each mark. An unknown creature
	// is logged and the next record still follows, since all three fields were read first.
	skipRecords(message, count, [&] {
		const std::uint32_t id = message.getU32();
		const bool timed = message.getBool();
		const std::uint8_t mark = message.getU8();
		if(Creature* creature = findCreature(id, "parseCreatureMarks"))
			applyMark(*creature, timed, mark);
	});
}

void ProtocolGame::parseCreatureHelpers(NetworkMessage& message)
{
	const std::uint32_t id = message.getU32();
	const std::uint16_t helpers = message.getU16();
	if(Creature* creature = findCreature(id, "parseCreatureHelpers"))
		creature->setHelpers(helpers);
}

void ProtocolGame::skipMessage94(NetworkMessage& message)
{
	// A two-byte count and then four bytes per record, so a count of 3 means 12 bytes after the
	// count.
	skipRecords(message, message.getU16(), [&] { skipBytes(message, 4); });
}

void ProtocolGame::parseCreatureType(NetworkMessage& message)
{
	const std::uint32_t id = message.getU32();
	std::uint8_t type = message.getU8();
	// The order of the tests matters, because the last one reads four bytes that are sent only
	// from 1121 and only for type 3. They hold the owner's id: if it is the player's, the type
	// stays 3, otherwise it becomes 4.
	if(getClientVersion() >= 1121 && type == CREATURE_TYPE_OWN_SUMMON && message.getU32() != g_game.getPlayerId())
		type = CREATURE_TYPE_OTHER_SUMMON;
	if(Creature* creature = findCreature(id, "parseCreatureType"))
		creature->setType(type);
}
