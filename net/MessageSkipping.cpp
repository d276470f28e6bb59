/*
 * Steps over fields by reading just enough of each to learn its length, which leaves the offset at
 * the next field.
 */
#include "net/MessageSkipping.h"

#include "game/GameFeature.h"
#include "net/ProtocolGame.h"
#include "world/ItemUI.h"

#include <memory>

void skipStrings(NetworkMessage& message, std::uint32_t count)
{
	skipRecords(message, count, [&] { message.skipString(); });
}

void skipStringList(NetworkMessage& message)
{
	skipStrings(message, message.getU8());
}

void skipOutfitBlock(NetworkMessage& message)
{
	const std::uint16_t lookType = hasFeature(FeatureLookTypeU16) ? message.getU16() : message.getU8();
	if(lookType == 0)
	{
		message.getU16();
		return;
	}
	skipBytes(message, hasFeature(FeatureOutfitAddons) ? 5 : 4);
}

void skipItem(NetworkMessage& message)
{
	const std::uint16_t id = message.getU16();
	// The item is built only because its reader knows which fields follow the id; the pointer
	// frees it at once.
	std::unique_ptr<ItemUI> item(ProtocolGame::readItem(message, id));
}
