/*
 * Steps over further messages by reading counts, kinds and flags and dropping what they describe;
 * no handler keeps anything once it returns. The largest part deals with the store, whose
 * categories and offers have one layout before 1180 and another from there on, with smaller
 * changes at later versions. Handlers choose the layout by version, feature or kind byte, while
 * 0xAE and 0xB1 have separate handlers that the dispatch table selects. Nested lists are skipped
 * by lambdas that read from the same message, so every inner count is taken at its place in the
 * stream.
 */
#include "net/ProtocolGame.h"

#include "game/Game.h"
#include "game/GameFeature.h"
#include "net/MessageSkipping.h"

// More server messages whose content the client does not use, mostly of the later generations:
// each reads exactly its own fields and changes nothing.
namespace
{
// A u32 and a string, the most common record of these lists.
void skipIdAndName(NetworkMessage& message)
{
	message.getU32();
	message.skipString();
}

// A u8 count of (string, string) pairs.
void skipPairList(NetworkMessage& message)
{
	skipRecords(message, message.getU8(), [&] { skipStrings(message, 2); });
}

// The entry shape shared by both lists of 0xEB; the first list wraps it in a flag and eight
// further bytes, the second uses it bare.
void skipEBEntry(NetworkMessage& message)
{
	message.getU32();
	skipStrings(message, 3);
	skipBytes(message, 2 + 4 + 1);
	skipRecords(message, message.getU8(), [&] {
		message.getU16();
		message.skipString();
		message.getU16();
	});
	skipBytes(message, 4 + 1 + 4);
}

// Half of an entry of 0xE4. Kind 1 is a byte and a list of fixed shape, kind 2 a list whose
// entries each choose their own shape, and any other kind is the kind byte alone.
void skipE4SubRecord(NetworkMessage& message)
{
	const std::uint8_t kind = message.getU8();
	if(kind == 1)
	{
		message.getU8();
		skipRecords(message, message.getU8(), [&] {
			message.getU16();
			message.skipString();
			message.getU32();
		});
	}
	else if(kind == 2)
		skipRecords(message, message.getU8(), [&] {
			// Behind this byte come a u16, a string and a byte for 1, one byte for 2, two bytes
			// for 3 and nothing for other values.
			const std::uint8_t entryKind = message.getU8();
			if(entryKind == 1)
			{
				message.getU16();
				message.skipString();
				message.getU8();
			}
			else if(entryKind == 2)
				message.getU8();
			else if(entryKind == 3)
				message.getU16();
		});
}

// The look of a store offer: a kind byte and its fields.
void skipStoreLook(NetworkMessage& message)
{
	switch(message.getU8())
	{
		case 0:
			message.skipString();
			break;
		case 1:
		case 3:
			message.getU16();
			break;
		case 2:
			// The look type widens from one byte to two with the feature, which makes this 5 or 6
			// bytes.
			skipBytes(message, (hasFeature(FeatureLookTypeU16) ? 2 : 1) + 4);
			break;
		case 4:
			skipBytes(message, 1 + 2 + 2 + 4);
			break;
		default:
			break;
	}
}

// The offer layout before 1180, used by skipMessageFC; skipStoreOffer is its counterpart for later
// versions.
void skipStoreOfferOld(NetworkMessage& message)
{
	message.getU32();
	skipStrings(message, 2);
	message.getU32();
	const std::uint8_t kind = message.getU8();
	// Both conditions count: without the feature, kind 2 is followed directly by the state byte or
	// the string list.
	if(kind == 2 && hasFeature(FeatureStoreOfferTimes))
		skipBytes(message, 4 + 4);
	// Servers before the store states send no state byte at all, as in their categories.
	if(hasFeature(FeatureStoreStates) && message.getU8() == 1)
		message.skipString();
	skipStringList(message);
	skipRecords(message, message.getU16(), [&] {
		skipStrings(message, 2);
		skipStringList(message);
		message.skipString();
	});
}

// The offer layout from 1180 on: a string, a list of variants, the look, the fixed fields, and
// last a list of strings with looks of their own.
void skipStoreOffer(NetworkMessage& message)
{
	message.skipString();
	skipRecords(message, message.getU8(), [&] {
		skipBytes(message, 4 + 2 + 4 + 1);
		if(message.getBool())
			skipStringList(message);
		// The comparison consumes the byte in any case; only the value 2 brings eight more bytes.
		if(message.getU8() == 2)
			skipBytes(message, 4 + 4);
	});
	skipStoreLook(message);
	if(ProtocolGame::getClientVersion() >= 1212)
		message.getU8();
	message.skipString();
	skipBytes(message, 2 + 4 + 1);
	skipRecords(message, message.getU16(), [&] {
		message.skipString();
		skipStoreLook(message);
	});
}

// The section behind the offers of the "Home" category.
void skipStoreHome(NetworkMessage& message)
{
	skipRecords(message, message.getU8(), [&] {
		message.skipString();
		// The kind decides the middle of the record. Each break leaves only the switch, so the two
		// bytes behind it are skipped for every kind, unknown ones included.
		switch(message.getU8())
		{
			case 1:
			case 3:
				message.getU8();
				break;
			case 2:
				skipStrings(message, 2);
				break;
			case 4:
				message.getU32();
				break;
			case 5:
				message.skipString();
				break;
			default:
				break;
		}
		skipBytes(message, 2);
	});
	message.getU8();
}
}

void ProtocolGame::skipMessage74(NetworkMessage& message)
{
	// Kinds without a case, such as 1 and 7, consume the kind byte and nothing else.
	switch(message.getU8())
	{
		case 0:
			// The second byte is read for every message of kind 0, the string only when that byte
			// is 1.
			if(message.getU8() == 1)
				message.skipString();
			break;
		case 2:
			skipRecords(message, message.getU16(), [&] {
				skipBytes(message, 4 + 4);
				skipStrings(message, 4);
				message.getU16();
				skipOutfitBlock(message);
				skipBytes(message, 1 + 4);
			});
			break;
		case 3:
			skipRecords(message, message.getU16(), [&] {
				skipBytes(message, 1 + 4);
				skipStrings(message, 3);
				message.getU32();
			});
			break;
		case 4:
			skipRecords(message, message.getU16(), [&] {
				skipIdAndName(message);
				message.getU32();
			});
			break;
		case 5:
		{
			skipBytes(message, 4 + 1 + 1);
			// The flag covers the whole block with its inner list; when it is clear, the count of
			// the next list follows at once.
			if(message.getBool())
			{
				skipBytes(message, 1 + 4 + 1);
				message.skipString();
				skipRecords(message, message.getU8(), [&] { skipIdAndName(message); });
			}
			skipRecords(message, message.getU8(), [&] {
				skipIdAndName(message);
				message.getBool();
				skipStrings(message, 3);
				skipBytes(message, 2 + 1);
				skipOutfitBlock(message);
			});
			break;
		}
		case 6:
			skipRecords(message, message.getU8(), [&] {
				skipIdAndName(message);
				message.skipString();
				skipBytes(message, 2);
			});
			break;
		case 8:
			skipRecords(message, message.getU8(), [&] { skipBytes(message, 4); });
			break;
		default:
			break;
	}
}

void ProtocolGame::skipMessage75(NetworkMessage& message)
{
	message.getU8();
}

void ProtocolGame::skipMessage76(NetworkMessage& message)
{
	const std::uint8_t kind = message.getU8();
	message.getU8();
	skipRecords(message, message.getU8(), [&] {
		// Kind 1 puts a byte in front of each record and, after the list, adds the string, outfit
		// and pairs read below. The kind must therefore outlive the list.
		if(kind == 1)
			message.getU8();
		message.skipString();
		skipItem(message);
		// A counted list of two-byte values: a count of 4 skips 8 bytes.
		skipBytes(message, 2 * std::uint32_t(message.getU8()));
		skipPairList(message);
	});
	if(kind != 1)
		return;
	message.skipString();
	skipOutfitBlock(message);
	skipPairList(message);
}

void ProtocolGame::skipMessage77(NetworkMessage& message)
{
	skipBytes(message, 4 + 1);
}

// The 0xAE message before 1070. The dispatch table picks between this handler and skipMessageAE,
// so neither tests the version.
void ProtocolGame::skipMessageAEOld(NetworkMessage& message)
{
	message.getU16();
}

void ProtocolGame::skipMessageAE(NetworkMessage& message)
{
	message.skipString();
}

void ProtocolGame::skipMessageAF(NetworkMessage& message)
{
	message.skipString();
}

void ProtocolGame::skipMessageB0(NetworkMessage& message)
{
	message.skipString();
}

// Before 1070 this message has no fields, and the empty handler only keeps it from being reported
// as unsupported.
void ProtocolGame::skipMessageB1Old(NetworkMessage&) {}

void ProtocolGame::skipMessageB1(NetworkMessage& message)
{
	// A set flag ends the message; the lists are sent only when it is clear.
	if(message.getBool())
		return;
	skipStringList(message);
	message.skipString();
	skipRecords(message, message.getU8(), [&] { skipIdAndName(message); });
	message.getU32();
	skipRecords(message, message.getU8(), [&] {
		message.getU8();
		message.skipString();
		skipBytes(message, 1 + 2 + 2 + 1 + 4);
		skipStrings(message, 2);
		message.getU8();
		message.skipString();
		skipBytes(message, 2 + 1 + 8);
	});
	skipBytes(message, 1 + 1 + 1 + 4);
}

void ProtocolGame::skipMessageE0(NetworkMessage& message)
{
	message.getU8();
	message.skipString();
}

void ProtocolGame::skipMessageE1(NetworkMessage& message)
{
	message.getU32();
	// Kinds 9, 11 and 12 have content; with any other the body is 4 + 1 = 5 bytes.
	const std::uint8_t kind = message.getU8();
	if(kind == 9)
	{
		message.getBool();
		skipRecords(message, message.getU8(), [&] {
			message.skipString();
			skipBytes(message, 1 + 1 + 1);
		});
		skipBytes(message, 5);
	}
	else if(kind == 11)
	{
		message.skipString();
		skipStringList(message);
		// A length in bytes read from the message itself, not a count of strings as in the lists
		// around it.
		skipBytes(message, message.getU8());
		skipStringList(message);
	}
	else if(kind == 12)
		skipRecords(message, message.getU8(), [&] {
			skipStrings(message, 3);
			message.getU16();
		});
}

void ProtocolGame::skipMessageE2(NetworkMessage& message)
{
	skipBytes(message, 1 + 4 + 1);
	// A non-zero byte announces the string; the eight bytes below follow in both cases.
	if(message.getU8() != 0)
		message.skipString();
	skipBytes(message, 4 + 2 + 2);
}

void ProtocolGame::skipMessageE3(NetworkMessage&) {}

void ProtocolGame::skipMessageE4(NetworkMessage& message)
{
	// Every entry holds two halves, each with its own kind byte, so an entry is never shorter than
	// two bytes.
	skipRecords(message, message.getU8(), [&] {
		skipE4SubRecord(message);
		skipE4SubRecord(message);
	});
	skipRecords(message, message.getU8(), [&] {
		message.skipString();
		message.getU8();
	});
	message.getU8();
}

void ProtocolGame::skipMessageE5(NetworkMessage& message)
{
	skipRecords(message, message.getU8(), [&] {
		skipBytes(message, 4 + 1);
		message.skipString();
		message.getU16();
	});
}

void ProtocolGame::skipMessageE6(NetworkMessage& message)
{
	skipBytes(message, 1 + 2);
}

void ProtocolGame::skipMessageE7(NetworkMessage& message)
{
	skipBytes(message, 1 + 2);
}

void ProtocolGame::skipMessageE8(NetworkMessage& message)
{
	message.getU8();
	// Kinds 3 and 4 share this list. The caller reads the count and passes it in, because kind 4
	// has four bytes in front of it.
	const auto skipNamedOutfits = [&](std::uint32_t count) {
		skipRecords(message, count, [&] {
			message.skipString();
			skipOutfitBlock(message);
		});
	};
	switch(message.getU8())
	{
		case 0:
			message.getU8();
			break;
		case 2:
			message.skipString();
			skipOutfitBlock(message);
			skipBytes(message, 1 + 2 + 1 + 2);
			break;
		case 3:
			skipNamedOutfits(message.getU8());
			break;
		case 4:
			skipBytes(message, 1 + 2 + 1);
			skipNamedOutfits(message.getU8());
			break;
		case 5:
			skipBytes(message, 2 * std::uint32_t(message.getU16()));
			break;
		// The content of kind 5 with four bytes in front, just as kind 4 extends kind 3.
		case 6:
			skipBytes(message, 1 + 2 + 1);
			skipBytes(message, 2 * std::uint32_t(message.getU16()));
			break;
		default:
			break;
	}
	// The tail is common to all kinds, also to those without a case above, so it has to stay
	// outside the switch.
	message.getU16();
	if(getClientVersion() >= 1190)
		message.getU8();
}

void ProtocolGame::skipMessageE9(NetworkMessage& message)
{
	const std::uint32_t version = getClientVersion();
	message.getU32();
	// The additions build on each other: 4 bytes before 1190, 6 up to 1229 and 4 + 2 + 10 = 16
	// from 1230.
	if(version >= 1190)
		skipBytes(message, 1 + 1);
	if(version >= 1230)
		skipBytes(message, 4 + 4 + 1 + 1);
}

void ProtocolGame::skipMessageEA(NetworkMessage& message)
{
	skipIdAndName(message);
}

void ProtocolGame::skipMessageEB(NetworkMessage& message)
{
	message.getU16();
	skipRecords(message, message.getU8(), [&] {
		// The return leaves the lambda, not the handler: a clear flag makes a record of one byte,
		// and the lists after it are still read.
		if(!message.getBool())
			return;
		skipEBEntry(message);
		skipBytes(message, 4 + 4);
	});
	skipRecords(message, message.getU16(), [&] { skipEBEntry(message); });
	// Unlike the two lists above, this one has a u32 count; a narrower read would leave part of
	// the count to be taken for entries.
	skipRecords(message, message.getU32(), [&] { skipBytes(message, 2 + 2); });
}

void ProtocolGame::skipMessageEC(NetworkMessage&) {}

void ProtocolGame::skipMessageED(NetworkMessage& message)
{
	message.getU8();
	message.skipString();
}

void ProtocolGame::skipMessageEE(NetworkMessage& message)
{
	const std::uint8_t kind = message.getU8();
	// The conditional applies to the whole || expression, so both 30 and 60 give 4 bytes and every
	// other kind 8.
	skipBytes(message, kind == 30 || kind == 60 ? 4 : 8);
}

void ProtocolGame::skipMessageF2(NetworkMessage& message)
{
	message.getBool();
}

void ProtocolGame::skipMessageF4(NetworkMessage& message)
{
	skipRecords(message, message.getU8(), [&] {
		skipBytes(message, 2 + 1);
		message.skipString();
	});
}

void ProtocolGame::skipMessageF5(NetworkMessage& message)
{
	skipBytes(message, 5 * std::uint32_t(message.getU16()));
}

void ProtocolGame::skipMessageF6(NetworkMessage& message)
{
	const std::uint32_t version = getClientVersion();
	// Two separate version limits shape the head: 4 + 1 + 1 bytes before 950, 4 + 1 from 950 to
	// 980 and 8 + 1 from 981. The counted list of four-byte values follows in all three.
	skipBytes(message, version >= 981 ? 8 : 4);
	if(version < 950)
		message.getU8();
	message.getU8();
	skipBytes(message, 4 * std::uint32_t(message.getU16()));
}

void ProtocolGame::skipMessageF7(NetworkMessage&) {}

void ProtocolGame::skipMessageF8(NetworkMessage& message)
{
	message.getU16();
	// The feature adds one string; with the wrong number, the first list count would be read from
	// the middle of text or past it.
	skipStrings(message, hasFeature(FeatureMarketDetailText) ? 16 : 15);
	skipBytes(message, 16 * std::uint32_t(message.getU8()));
	skipBytes(message, 16 * std::uint32_t(message.getU8()));
}

void ProtocolGame::skipMessageF9(NetworkMessage& message)
{
	// The kind is sent once but shapes each entry of both lists: 15 bytes for 65535, 14 for 65534,
	// and 12 bytes plus a string for the others.
	const std::uint16_t kind = message.getU16();
	for(int list = 0; list < 2; ++list)
		skipRecords(message, message.getU32(), [&] {
			skipBytes(message, 4 + 2);
			if(kind >= 65534)
				message.getU16();
			skipBytes(message, 2 + 4);
			if(kind == 65535)
				message.getU8();
			else if(kind != 65534)
				message.skipString();
		});
}

void ProtocolGame::skipMessageFB(NetworkMessage& message)
{
	const bool before1180 = getClientVersion() < 1180;
	// Before 1180 the message opens with the fields of 0xDF, including the flag that may cut them
	// short; the categories follow either way.
	if(before1180)
		skipMessageDF(message);
	skipRecords(message, message.getU16(), [&] {
		// Older categories have a second string, and the state byte depends on the feature rather
		// than on this version limit.
		skipStrings(message, before1180 ? 2 : 1);
		if(hasFeature(FeatureStoreStates))
			message.getU8();
		skipStringList(message);
		message.skipString();
	});
}

void ProtocolGame::skipMessageFC(NetworkMessage& message)
{
	// The name is kept because, from 1180 on, it decides what follows the offers. Older versions
	// send it too, but there the offers are the end of the message.
	const std::string category = message.getString();
	const std::uint32_t version = getClientVersion();
	if(version < 1180)
	{
		skipRecords(message, message.getU16(), [&] { skipStoreOfferOld(message); });
		return;
	}
	skipBytes(message, 4 + 1);
	skipStringList(message);
	if(version >= 1185)
		message.skipString();
	skipRecords(message, message.getU16(), [&] { skipStoreOffer(message); });
	// Only these two exact names have a tail. Any other category ends with its offers, so testing
	// for it by name avoids reading into the next message.
	if(category == "Home")
		skipStoreHome(message);
	else if(category == "Search")
		message.getBool();
}

void ProtocolGame::skipMessageFD(NetworkMessage& message)
{
	const std::uint32_t version = getClientVersion();
	// The head grew from 3 to 8 bytes at 1097; the count of the list comes right after it.
	skipBytes(message, version >= 1097 ? 4 + 4 : 2 + 1);
	skipRecords(message, message.getU8(), [&] {
		if(version >= 1208)
		{
			skipBytes(message, 4 + 4 + 1 + 4 + 1);
			message.skipString();
			message.getBool();
			// This ends only the current record. From 1208 a record is 14 bytes, a string and a
			// flag; before, it is 9 bytes, one more from 1200 to 1207, and a string.
			return;
		}
		skipBytes(message, 4 + 1 + 4);
		if(version >= 1200)
			message.getU8();
		message.skipString();
	});
}

void ProtocolGame::skipMessageFE(NetworkMessage& message)
{
	message.getU8();
	message.skipString();
	// The eight closing bytes were dropped at 1215.
	if(getClientVersion() < 1215)
		skipBytes(message, 4 + 4);
}
