/*
 * Reads the container and inventory messages, builds the items they carry and hands the results to
 * g_game. Items come from readItem and are held in unique_ptr at once, so each has one owner until
 * it is moved into the game call. An unknown item does not stop a handler: the call is still made,
 * with a null item or, for the contents of an opened container, without that entry. Whether
 * FeatureContainerPages is on decides the width and presence of several fields.
 */
#include "net/ProtocolGame.h"

#include "foundation/DebugLog.h"
#include "game/Game.h"
#include "game/GameFeature.h"
#include "world/ItemUI.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace
{
// The item of an item field, or null after the handler's "not found" line.
std::unique_ptr<ItemUI> readKnownItem(NetworkMessage& message, const char* handler)
{
	const std::uint16_t id = message.getU16();
	std::unique_ptr<ItemUI> item(ProtocolGame::readItem(message, id));
	if(!item)
	{
		char line[128];
		std::snprintf(line, sizeof(line), "[ProtocolGame::%s] Item not found(ThingID: %u).", handler, unsigned(id));
		DebugLog::addLogLine(DEBUG_LOG_ERROR, line);
	}
	return item;
}

// The wire counts inventory slots from 1; slot 0 goes to the first slot as well.
std::size_t inventorySlot(std::uint8_t wireSlot)
{
	return wireSlot == 0 ? 0 : wireSlot - 1u;
}
}

std::string titleCase(std::string name)
{
	// One flag carries the state through a single pass, so "bag OF gold" becomes "Bag Of Gold".
	// Only ASCII letters are changed; other bytes stay as they are.
	bool wordStart = true;
	for(char& c : name)
	{
		if(wordStart)
		{
			if(c >= 'a' && c <= 'z')
				c = char(c - 'a' + 'A');
			wordStart = false;
		}
		else if(c == ' ')
			wordStart = true;
		else if(c >= 'A' && c <= 'Z')
			c = char(c - 'A' + 'a');
	}
	return name;
}

void ProtocolGame::parseContainerOpen(NetworkMessage& message)
{
	const std::uint8_t id = message.getU8();
	const std::uint16_t containerItemId = message.getU16();
	std::unique_ptr<ItemUI> containerItem(readItem(message, containerItemId));
	std::string name = titleCase(message.getString());
	const std::uint8_t capacity = message.getU8();
	const bool hasParent = message.getBool();
	// The version test must come first: older servers send no such byte, and reading one would
	// shift every field after it.
	const bool hasSearchButton = getClientVersion() >= 1220 && message.getBool();
	// Without paging these defaults stand: an unlocked container with no pages, size 0 and first
	// index 0.
	bool unlocked = true;
	bool hasPages = false;
	std::uint16_t size = 0;
	std::uint16_t firstIndex = 0;
	if(hasFeature(FeatureContainerPages))
	{
		unlocked = message.getBool();
		hasPages = message.getBool();
		size = message.getU16();
		firstIndex = message.getU16();
	}
	const std::uint8_t count = message.getU8();
	std::vector<std::unique_ptr<ItemUI>> items;
	// The end check stops a count that promises more than the message holds. Unknown items are
	// left out, so the vector can be shorter than count.
	for(std::uint8_t i = 0; i < count && !message.eof(); ++i)
	{
		if(std::unique_ptr<ItemUI> item = readKnownItem(message, "parseContainerOpen"))
			items.push_back(std::move(item));
	}
	if(!containerItem)
	{
		char line[128];
		std::snprintf(line, sizeof(line), "[ProtocolGame::parseContainerOpen] Item not found(ThingID: %u).",
			unsigned(containerItemId));
		DebugLog::addLogLine(DEBUG_LOG_ERROR, line);
	}
	g_game.onOpenContainer(id, std::move(containerItem), std::move(name), capacity, hasParent, hasSearchButton,
		unlocked, hasPages, size, firstIndex, std::move(items));
}

void ProtocolGame::parseContainerClose(NetworkMessage& message)
{
	g_game.onCloseContainer(message.getU8());
}

void ProtocolGame::parseInventoryTransformItem(NetworkMessage& message)
{
	// Read in a statement of its own because C++ does not fix the order in which call arguments
	// are evaluated, and the slot byte comes before the item.
	const std::uint8_t slot = message.getU8();
	g_game.onInventoryItem(inventorySlot(slot), readKnownItem(message, "parseInventoryTransformItem"));
}

void ProtocolGame::parseInventoryClearItem(NetworkMessage& message)
{
	g_game.onInventoryItem(inventorySlot(message.getU8()), nullptr);
}

// An unknown item in the three container changes is passed on as none, without a line.
void ProtocolGame::parseContainerAddItem(NetworkMessage& message)
{
	const std::uint8_t id = message.getU8();
	// Without paging the message carries no slot, and 0 is passed on.
	const std::uint16_t slot = hasFeature(FeatureContainerPages) ? message.getU16() : 0;
	const std::uint16_t itemId = message.getU16();
	g_game.onContainerAddItem(id, slot, std::unique_ptr<ItemUI>(readItem(message, itemId)));
}

void ProtocolGame::parseContainerUpdateItem(NetworkMessage& message)
{
	const std::uint8_t id = message.getU8();
	// Here the slot is always sent; paging only widens it from one byte to two.
	const std::uint16_t slot = hasFeature(FeatureContainerPages) ? message.getU16() : message.getU8();
	const std::uint16_t itemId = message.getU16();
	g_game.onContainerUpdateItem(id, slot, std::unique_ptr<ItemUI>(readItem(message, itemId)));
}

void ProtocolGame::parseContainerRemoveItem(NetworkMessage& message)
{
	const std::uint8_t id = message.getU8();
	if(!hasFeature(FeatureContainerPages))
	{
		g_game.onContainerRemoveItem(id, message.getU8(), nullptr);
		return;
	}
	const std::uint16_t slot = message.getU16();
	// The item that moves up into the page, or 0 when none follows.
	const std::uint16_t itemId = message.getU16();
	// With id 0 readItem is not called, so nothing more is read and the game is told that no item
	// moved in.
	std::unique_ptr<ItemUI> movedIntoView(itemId != 0 ? readItem(message, itemId) : nullptr);
	g_game.onContainerRemoveItem(id, slot, std::move(movedIntoView));
}
