#pragma once

#include "net/NetworkMessage.h"

#include <cstdint>

// Stepping over the fields of server messages the client does not use. A hostile count must not
// make the client loop for nothing: every loop stops as soon as the message is exhausted or a record
// reads no byte at all.

// Skips up to `count` bytes, no further than the end of the message.
inline void skipBytes(NetworkMessage& message, std::uint32_t count)
{
	const std::uint32_t unread = message.getUnreadSize();
	message.setOffset(message.getOffset() + (count < unread ? count : unread));
}

// Runs `read` once per record, up to `count` times.
template<typename Read> void skipRecords(NetworkMessage& message, std::uint64_t count, Read read)
{
	for(std::uint64_t i = 0; i < count && !message.eof(); ++i)
	{
		const std::uint32_t before = message.getOffset();
		read();
		if(message.getOffset() == before)
			return;
	}
}

// `count` strings in a row.
void skipStrings(NetworkMessage& message, std::uint32_t count);
// A u8 count and that many strings.
void skipStringList(NetworkMessage& message);
// The outfit block of these messages: the look type (u16 from feature 3), then the four colours
// and, with feature 7, the addons, or a u16 item look when the look type is 0. No mount.
void skipOutfitBlock(NetworkMessage& message);
// A u16 item id and the fields the item reader takes for it; the item made is thrown away.
void skipItem(NetworkMessage& message);
