/*
 * Reads the messages behind the text, list and outfit windows, the VIP list, tutorial hints and
 * map marks, and passes the results to g_game or g_automap. Fields that depend on a client version
 * or a feature are read only when the server sends them, and a default takes their place
 * otherwise. Since the fields have no tags, each must be read in wire order, even when its value
 * is dropped. Loops over counted lists also stop at the end of the message, so a count that is too
 * large cannot keep them running.
 */
#include "net/ProtocolGame.h"

#include "engine/Engine.h"
#include "foundation/DebugLog.h"
#include "game/Game.h"
#include "game/GameFeature.h"
#include "game/OutfitChoices.h"
#include "net/OutfitLook.h"
#include "ui/panels/VipList.h"
#include "world/Automap.h"
#include "world/ItemUI.h"

#include <cstdio>
#include <memory>

namespace
{
const std::uint8_t VIP_OFFLINE = 0;
const std::uint8_t VIP_ONLINE = 1;

// Counts of the outfit window's lists grew to two bytes.
std::uint16_t readOutfitCount(NetworkMessage& message)
{
	return ProtocolGame::getClientVersion() >= 1185 ? message.getU16() : message.getU8();
}

// From 1185 every outfit and mount carries a mode, and mode 1 a word more.
void skipOutfitMode(NetworkMessage& message)
{
	if(ProtocolGame::getClientVersion() < 1185)
		return;
	// The mode is one byte, so an entry carries one extra byte, or five when the mode is 1.
	if(message.getU8() == 1)
		message.getU32();
}

// The outfits offered in the outfit window: a list, or before lists the range of look types the
// character may wear, all under one name.
OutfitChoices readOutfitList(NetworkMessage& message)
{
	OutfitChoices outfits;
	if(!hasFeature(FeatureOutfitList))
	{
		// Both ends of the range have the same width as a look type: two bytes with the feature,
		// otherwise one.
		const bool wide = hasFeature(FeatureLookTypeU16);
		const std::uint16_t first = wide ? message.getU16() : message.getU8();
		const std::uint16_t last = wide ? message.getU16() : message.getU8();
		outfits.setRange(first, last, "Your Character");
		// In this layout no count and no names follow, so the list code below must not run.
		return outfits;
	}
	const std::uint16_t count = readOutfitCount(message);
	for(std::uint32_t i = 0; i < count && !message.eof(); ++i)
	{
		OutfitDetail outfit;
		outfit.m_lookType = message.getU16();
		outfit.m_name = message.getString();
		outfit.m_addons = message.getU8();
		// The mode stands between the addons of this outfit and the look type of the next, so it
		// has to be consumed inside the loop.
		skipOutfitMode(message);
		outfits.push_back(std::move(outfit));
	}
	return outfits;
}

std::vector<MountDetail> readMountList(NetworkMessage& message)
{
	std::vector<MountDetail> mounts;
	// Without mounts the message has no mount count either; nothing is read and the window gets an
	// empty list.
	if(!hasFeature(FeatureMounts))
		return mounts;
	const std::uint16_t count = readOutfitCount(message);
	for(std::uint32_t i = 0; i < count && !message.eof(); ++i)
	{
		MountDetail mount;
		mount.m_lookType = message.getU16();
		mount.m_name = message.getString();
		skipOutfitMode(message);
		mounts.push_back(std::move(mount));
	}
	return mounts;
}

// Consumes what follows the mount list from 1185 on; none of it is used. A kind byte and a flag
// come first, and the kind tells how much more there is. Kind 4 with a count of 2, for example,
// takes 1 + 1 + 2 + 2 * 4 = 12 bytes.
void skipOutfitTrailer(NetworkMessage& message)
{
	if(ProtocolGame::getClientVersion() < 1185)
		return;
	const std::uint8_t kind = message.getU8();
	message.getBool();
	if(kind == 3)
		message.getU32();
	else if(kind == 4)
	{
		const std::uint16_t count = message.getU16();
		for(std::uint32_t i = 0; i < count && !message.eof(); ++i)
		{
			message.getU16();
			message.getU16();
		}
	}
}

}

void ProtocolGame::parseEditTextWindow(NetworkMessage& message)
{
	const std::uint32_t windowId = message.getU32();
	const std::uint16_t itemId = message.getU16();
	std::unique_ptr<ItemUI> item(readItem(message, itemId));
	const std::uint16_t maximumLength = message.getU16();
	const std::string text = message.getString();
	const std::string writer = message.getString();
	// Only sent with the feature; otherwise the date is an empty string and nothing is read for
	// it.
	const std::string date = hasFeature(FeatureTextWindowWriter) ? message.getString() : std::string();
	// An unknown item is logged, but the window is still opened, with a null item.
	if(!item)
	{
		char line[128];
		std::snprintf(line, sizeof(line), "[ProtocolGame::parseEditTextWindow] Item not found(ThingID: %u).",
			unsigned(itemId));
		DebugLog::addLogLine(DEBUG_LOG_ERROR, line);
	}
	g_game.onEditText(windowId, std::move(item), maximumLength, text, writer, date);
}

void ProtocolGame::parseEditList(NetworkMessage& message)
{
	const std::uint8_t listType = message.getU8();
	const std::uint32_t listId = message.getU32();
	g_game.onEditList(listType, listId, message.getString());
}

void ProtocolGame::parseOutfitWindow(NetworkMessage& message)
{
	// These four reads follow the wire order. Each starts where the one before it stopped, so they
	// cannot be swapped or left out.
	const OutfitLook look = readOutfitLook(message);
	OutfitChoices outfits = readOutfitList(message);
	std::vector<MountDetail> mounts = readMountList(message);
	skipOutfitTrailer(message);
	g_game.onOutfitWindow(look.m_lookType, look.m_head, look.m_body, look.m_legs, look.m_feet, look.m_addons,
		look.m_mount, outfits, mounts);
}

void ProtocolGame::parseVipAdd(NetworkMessage& message)
{
	const std::uint32_t id = message.getU32();
	const std::string name = message.getString();
	// Three sources in turn: the message when it carries the details, then the data the engine
	// holds for this id, and last these defaults, an empty description, icon 0 and no
	// notification.
	std::string description;
	std::uint32_t icon = 0;
	bool notify = false;
	if(hasFeature(FeatureVipDetails))
	{
		description = message.getString();
		icon = message.getU32();
		notify = message.getBool();
	}
	else if(const VipData* own = g_engine.findVipData(id))
	{
		description = own->m_description;
		icon = own->m_icon;
		notify = own->m_notify;
	}
	// The status stands after the optional details and before the groups, so it can only be read
	// here.
	const std::uint8_t status = message.getU8();
	// Stays empty when the server does not send groups.
	std::vector<std::uint8_t> groups;
	if(hasFeature(FeatureVipGroups))
	{
		const std::uint8_t count = message.getU8();
		for(std::uint32_t i = 0; i < count && !message.eof(); ++i)
			groups.push_back(message.getU8());
	}
	g_game.onVipAdd(id, name, description, icon, notify, status, groups);
}

void ProtocolGame::parseVipState(NetworkMessage& message)
{
	const std::uint32_t id = message.getU32();
	// Without the feature the message has no status byte, and its arrival alone means the contact
	// came online. The matching logout comes through parseVipGroups.
	g_game.onVipState(id, hasFeature(FeatureVipStatus) ? message.getU8() : VIP_ONLINE);
}

void ProtocolGame::parseVipGroups(NetworkMessage& message)
{
	// Before groups existed the same opcode told of a logout.
	if(!hasFeature(FeatureVipGroups))
	{
		// In this form the message holds only the id of the contact.
		g_game.onVipState(message.getU32(), VIP_OFFLINE);
		return;
	}
	std::vector<VipGroups> groups;
	const std::uint8_t count = message.getU8();
	for(std::uint32_t i = 0; i < count && !message.eof(); ++i)
	{
		VipGroups group;
		group.id = message.getU8();
		group.name = message.getString();
		group.editable = message.getBool();
		groups.push_back(std::move(group));
	}
	// One more byte follows the last group and must be read after the loop.
	g_game.onVipGroups(groups, message.getU8());
}

void ProtocolGame::parseTutorialHint(NetworkMessage& message)
{
	g_game.onTutorialHint(message.getU8());
}

void ProtocolGame::parseMapMark(NetworkMessage& message)
{
	const Position position = message.getPosition();
	const std::uint8_t type = message.getU8();
	const std::string description = message.getString();
	// Older servers send no removal flag; the mark is then always set and no byte is read.
	const bool remove = hasFeature(FeatureMapMarkRemoval) && message.getBool();
	g_automap.setMark(position.x, position.y, position.z, type, description, remove);
}

// Of the automap data only the marks are used; the other kinds are read past.
void ProtocolGame::parseAutomapData(NetworkMessage& message)
{
	const std::uint8_t kind = message.getU8();
	// Runs skipOne once per record until the count or the message is used up. It captures the
	// message, so callers pass only the count, which is read just before the first record.
	auto skipRecords = [&message](std::uint32_t count, auto skipOne) {
		for(std::uint32_t i = 0; i < count && !message.eof(); ++i)
			skipOne();
	};
	switch(kind)
	{
		case 0:
		{
			const Position position = message.getPosition();
			const std::uint8_t type = message.getU8();
			const std::string description = message.getString();
			// The last argument is the removal flag of parseMapMark. This layout has none, so the
			// mark is always set.
			g_automap.setMark(position.x, position.y, position.z, type, description, false);
			break;
		}
		case 1:
			// Three lists in a row, each with its own two-byte count. The first has records of
			// four bytes, the other two of two bytes.
			skipRecords(message.getU16(), [&] {
				message.getU16();
				message.getU8();
				message.getU8();
			});
			skipRecords(message.getU16(), [&] { message.getU16(); });
			skipRecords(message.getU16(), [&] { message.getU16(); });
			break;
		case 2:
			message.getPosition();
			message.getBool();
			break;
		case 3:
		case 4:
			message.getU16();
			message.getU8();
			break;
		case 5:
			message.getU16();
			message.getU8();
			// The count stands after the two fixed fields above, so those have to be read first.
			skipRecords(message.getU8(), [&] {
				message.getPosition();
				message.getBool();
			});
			break;
		case 6:
			message.getPosition();
			skipRecords(message.getU8(), [&] { message.getU16(); });
			break;
		case 7:
			// A list within a list: each outer record brings its own inner count. Two outer
			// records with three inner ones each take 2 * (2 + 1 + 3 * 4) = 30 bytes after the
			// outer count.
			skipRecords(message.getU8(), [&] {
				message.getU16();
				skipRecords(message.getU8(), [&] {
					message.getU16();
					message.getBool();
					message.getU8();
				});
			});
			break;
		case 8:
			message.getU16();
			message.getBool();
			break;
		case 9:
			message.getU64();
			// Each record here takes eleven bytes: two, one and eight.
			skipRecords(message.getU8(), [&] {
				message.getU16();
				message.getBool();
				message.getU64();
			});
			break;
		case 10:
			message.getU16();
			break;
		default:
			break;
	}
}
