/*
 * Moves the read position of a packet past messages whose fields have no use here, field by field.
 * Each handler is entered just after the opcode and takes its counts, flags and kind bytes from
 * the message itself, so the order of the reads is the format. Client version and features decide
 * some widths and optional fields. Records that need more than a line go to local helpers, with
 * items, outfits and lists left to the shared skipping functions. Two handlers do more: 0xCD
 * passes its tail to parseVipAdd, and the character data may show an error instead of being
 * skipped.
 */
#include "net/ProtocolGame.h"

#include "game/Game.h"
#include "game/GameFeature.h"
#include "net/MessageSkipping.h"
#include "ui/dialogs/MessageWindow.h"

// Server messages whose content the client does not use: each reads exactly its own fields, so
// that the next message of the packet starts at the right byte, and changes nothing.
namespace
{
// A skill of the character data: its level and, with base skills, the base level, each a u16 from
// feature 49 and a u8 before.
void skipSkillEntry(NetworkMessage& message)
{
	// With both features an entry takes 2 * 2 = 4 bytes, with neither it takes 1.
	const std::uint32_t width = hasFeature(FeatureSkillsU16) ? 2 : 1;
	skipBytes(message, hasFeature(FeatureBaseSkills) ? 2 * width : width);
}

// The record of 0xC4 kind 4; the two lists came with 1240.
void skipC4Record(NetworkMessage& message)
{
	message.getU32();
	message.skipString();
	skipBytes(message, 2 + 4 + 4);
	message.skipString();
	skipBytes(message, 4 + 4 + 2);
	// Before 1240 the outfit block comes straight after the fixed bytes, so reading counts there
	// would take its first bytes for list lengths.
	if(ProtocolGame::getClientVersion() >= 1240)
	{
		// The count byte is present even for an empty list; two entries make 1 + 2 * 3 = 7 bytes.
		skipRecords(message, message.getU8(), [&] { skipBytes(message, 1 + 2); });
		skipRecords(message, message.getU8(), [&] { skipBytes(message, 2 + 1); });
	}
	skipOutfitBlock(message);
	skipBytes(message, 4 + 4);
}

// A u8 `c` flag followed by two bytes when it is set; returns the flag.
bool skipFlaggedPair(NetworkMessage& message)
{
	const bool flag = message.getBool();
	if(flag)
		skipBytes(message, 2);
	// skipC7Record needs the first pair's flag again at the end of its record, long after the pair
	// itself.
	return flag;
}

// One record of 0xC7: five fixed bytes, then a kind that picks the layout. Kind 0 has a form of
// its own; kinds 2 to 4 share a beginning, after which 3 and 4 go on and 3 carries the extra
// block.
void skipC7Record(NetworkMessage& message)
{
	skipBytes(message, 4 + 1);
	const std::uint8_t kind = message.getU8();
	if(kind == 0)
	{
		// The text is kept because its emptiness decides whether twelve more bytes follow.
		const std::string name = message.getString();
		// This flag is read early, but the u64 it announces is the last field, behind the bytes
		// that depend on the name.
		const bool b = message.getBool();
		message.getU8();
		if(!name.empty())
			skipBytes(message, 4 + 8);
		if(b)
			message.getU64();
		return;
	}
	// Kind 0 has returned above, so this leaves kind 1 and those above 4, whose records are 4 + 1
	// + 1 = 6 bytes long.
	if(kind < 2 || kind > 4)
		return;
	message.skipString();
	message.getU32();
	const bool c = skipFlaggedPair(message);
	// Kind 2 stops here even with c set; the closing byte for c belongs to kinds 3 and 4.
	if(kind == 2)
		return;
	message.getU32();
	if(kind == 3)
	{
		message.skipString();
		skipBytes(message, 1 + 8);
		// The result of this second pair is not used: the closing byte below still hangs on the
		// first flag.
		skipFlaggedPair(message);
	}
	if(c)
		message.getU8();
}

// Skips the body that parseCharacterData leaves after the kind byte and, from 1215, the status
// flag. The kind selects a layout, and a value outside 0 to 11 consumes nothing.
void skipCharacterData(NetworkMessage& message, std::uint8_t kind)
{
	const std::uint32_t version = ProtocolGame::getClientVersion();
	switch(kind)
	{
		case 0:
			skipStrings(message, 2);
			message.getU16();
			skipOutfitBlock(message);
			skipBytes(message, 2);
			message.skipString();
			break;
		case 1:
			skipBytes(message, 8 + 2 + 1 + 2);
			// This u32 sits between the fixed fields, which is why they are skipped in two parts
			// of 13 and 40 bytes.
			if(version >= 1215)
				message.getU32();
			skipBytes(message, 4 * 2 + 1 + 4 * 2 + 1 + 5 * 2 + 3 * 4);
			// A skill takes 1 + 1 + 1 = 3 bytes with none of the three features and 1 + 4 + 4 = 9
			// with all of them.
			skipRecords(message, message.getU8(), [&] {
				message.getU8();
				skipSkillEntry(message);
				skipBytes(message, hasFeature(FeatureSkillPercentHundredths) ? 4 : 1);
			});
			break;
		case 2:
			// No count is sent for these six entries, so they take from 6 * 1 to 6 * 4 bytes
			// depending on the features.
			for(int i = 0; i < 6; ++i)
				skipSkillEntry(message);
			skipBytes(message, 1 + 1 + 2 + 1 + 1 + 1 + 2 + 2);
			skipRecords(message, message.getU8(), [&] { skipBytes(message, 2); });
			break;
		case 3:
		case 4:
			skipBytes(message, 2 + 2);
			skipRecords(message, message.getU16(), [&] {
				message.getU32();
				message.skipString();
				// Kinds 3 and 4 differ in this byte alone, once per record: three records make
				// kind 4 three bytes longer.
				if(kind == 4)
					message.getU8();
			});
			break;
		case 5:
			skipBytes(message, 2 + 2);
			skipRecords(message, message.getU16(), [&] {
				skipBytes(message, 2 + 4);
				// The flag belongs to the single record, so records with and without the two
				// strings may be mixed in one list.
				if(message.getBool())
				{
					skipStrings(message, 2);
					message.getU8();
				}
			});
			break;
		case 6:
			// Five lists in a row, each with its own count, so even an empty body is 5 * 2 = 10
			// bytes.
			for(int i = 0; i < 5; ++i)
				skipRecords(message, message.getU16(), [&] { skipBytes(message, 2 + 4); });
			break;
		case 7:
		{
			// The count is stored because it is needed again once the list has been consumed.
			const std::uint16_t count = message.getU16();
			skipRecords(message, count, [&] {
				message.getU16();
				message.skipString();
				skipBytes(message, 1 + 1 + 4);
			});
			// These four bytes exist only behind a list with entries; after a zero count the next
			// list's count follows directly.
			if(count != 0)
				skipBytes(message, 4);
			skipRecords(message, message.getU16(), [&] {
				message.getU16();
				message.skipString();
				skipBytes(message, 1 + 4);
			});
			break;
		}
		case 8:
			skipBytes(message, 4 + 4);
			skipRecords(message, message.getU8(), [&] {
				message.skipString();
				message.getU8();
			});
			skipBytes(message, 5);
			skipRecords(message, message.getU8(), [&] { message.getU8(); });
			skipRecords(message, message.getU8(), [&] {
				message.skipString();
				message.getU8();
			});
			skipRecords(message, message.getU16(), [&] {
				message.getU16();
				message.skipString();
				message.getU8();
			});
			break;
		case 9:
			skipRecords(message, message.getU8(), [&] {
				message.getU8();
				message.skipString();
				skipItem(message);
				// The inner counts are read while the lambda runs, after the item of the current
				// record, so every record brings its own two lists.
				skipRecords(message, message.getU8(), [&] { message.getU16(); });
				skipRecords(message, message.getU8(), [&] { skipStrings(message, 2); });
			});
			message.skipString();
			skipOutfitBlock(message);
			skipRecords(message, message.getU8(), [&] { skipStrings(message, 2); });
			break;
		case 10:
			// A clear flag is the whole body; the fields below are then not sent.
			if(!message.getBool())
				break;
			skipBytes(message, 2);
			message.skipString();
			skipRecords(message, message.getU8(), [&] {
				message.getU32();
				message.skipString();
			});
			break;
		case 11:
			message.getU8();
			skipRecords(message, message.getU8(), [&] {
				message.getU8();
				skipStrings(message, 2);
				skipBytes(message, 2);
			});
			break;
		default:
			break;
	}
}

// The kind byte of a preview record and the words that follow it.
void skipPreviewKind(NetworkMessage& message)
{
	// The part is 3 bytes long for kinds 1 and 3, 5 bytes for kind 2 and 1 byte for other kinds.
	const std::uint8_t kind = message.getU8();
	if(kind == 1 || kind == 3)
		message.getU16();
	else if(kind == 2)
	{
		message.getU16();
		message.getU16();
	}
}
}

void ProtocolGame::skipMessage19(NetworkMessage& message)
{
	skipBytes(message, 2);
}

void ProtocolGame::skipMessage29(NetworkMessage& message)
{
	// Three records give 2 + 3 * 6 + 2 = 22 bytes with the closing u16.
	skipRecords(message, message.getU16(), [&] { skipBytes(message, 6); });
	message.getU16();
}

void ProtocolGame::skipMessage2A(NetworkMessage& message)
{
	skipBytes(message, 2);
}

void ProtocolGame::skipMessage2B(NetworkMessage& message)
{
	skipBytes(message, 4 + 4 + 1);
	skipRecords(message, message.getU8(), [&] { skipBytes(message, 4 + 1 + 4 * 8); });
	// The second list has no count byte at all when the flag is clear, which differs from an empty
	// list.
	if(!message.getBool())
		return;
	skipRecords(message, message.getU8(), [&] {
		message.getU32();
		message.skipString();
	});
}

void ProtocolGame::skipMessage2C(NetworkMessage& message)
{
	// Here a set flag means that nothing follows, the reverse of the flag in 0xCD's neighbours
	// 0xD0 and 0xDF.
	if(message.getBool())
		return;
	skipBytes(message, 2 + 2 + 1 + 2 + 2 + 4);
	skipPreviewKind(message);
	skipRecords(message, message.getU16(), [&] {
		message.getU32();
		message.skipString();
		skipBytes(message, 4);
	});
}

void ProtocolGame::skipMessage2D(NetworkMessage& message)
{
	if(message.getBool())
		return;
	skipRecords(message, message.getU16(), [&] {
		message.getU32();
		message.skipString();
		// The same 13 bytes and preview kind as in 0x2C, but repeated for each record and followed
		// by one more byte.
		skipBytes(message, 2 + 2 + 1 + 2 + 2 + 4);
		skipPreviewKind(message);
		message.getU8();
	});
}

void ProtocolGame::skipMessage32(NetworkMessage& message)
{
	message.getU8();
	message.skipString();
}

void ProtocolGame::skipMessageB7(NetworkMessage& message)
{
	skipBytes(message, 7);
}

void ProtocolGame::skipMessageB8(NetworkMessage& message)
{
	message.getU8();
}

void ProtocolGame::skipMessageB9(NetworkMessage& message)
{
	skipRecords(message, message.getU8(), [&] { skipBytes(message, 2 + 4 + 2 + 2 + 2 + 1); });
}

void ProtocolGame::skipMessageBA(NetworkMessage& message)
{
	skipRecords(message, message.getU16(), [&] { skipBytes(message, 3); });
	skipRecords(message, message.getU8(), [&] { skipBytes(message, 1 + 1 + 4 * 2); });
}

void ProtocolGame::skipMessageBB(NetworkMessage& message)
{
	// The first byte has no effect on the layout; the second is the kind. Kind 1 and kinds above 5
	// end after these two bytes.
	message.getU8();
	const std::uint8_t kind = message.getU8();
	if(kind == 0)
		message.getU8();
	else if(kind == 2 || kind == 3)
		skipRecords(message, message.getU16(), [&] { skipBytes(message, 3); });
	else if(kind == 4 || kind == 5)
		skipBytes(message, 2 + 1 + 2 + 2 + 1);
}

void ProtocolGame::skipMessage98(NetworkMessage& message)
{
	skipBytes(message, 4 + 1);
}

void ProtocolGame::skipMessage99(NetworkMessage& message)
{
	message.getU16();
	// Two blocks of a u32 and an item list, each list with its own count. Items go through
	// skipItem rather than a fixed width.
	for(int i = 0; i < 2; ++i)
	{
		message.getU32();
		skipRecords(message, message.getU8(), [&] { skipItem(message); });
	}
	skipRecords(message, message.getU8(), [&] { skipBytes(message, 2 + 4); });
}

// The message is its opcode alone. It still needs a handler, or parseMessage would treat it as
// unsupported.
void ProtocolGame::skipMessage9A(NetworkMessage&) {}

void ProtocolGame::skipMessage9B(NetworkMessage& message)
{
	skipRecords(message, message.getU8(), [&] { skipBytes(message, 2 + 1 + 1); });
	skipBytes(message, 1 + 6 + 1 + 1);
	skipRecords(message, message.getU8(), [&] {
		skipBytes(message, 4 + 1);
		message.skipString();
	});
}

void ProtocolGame::skipMessage9C(NetworkMessage& message)
{
	skipBytes(message, getClientVersion() >= 1121 ? 3 : 2);
}

void ProtocolGame::skipMessage9D(NetworkMessage& message)
{
	skipBytes(message, 4);
}

void ProtocolGame::skipMessage9E(NetworkMessage& message)
{
	// The byte is a length: a value of 5 skips five bytes after it.
	skipBytes(message, message.getU8());
	if(getClientVersion() <= 1096)
		message.getBool();
}

void ProtocolGame::skipMessageC0(NetworkMessage& message)
{
	message.getBool();
	skipRecords(message, message.getU8(), [&] { skipBytes(message, 1 + 2); });
}

void ProtocolGame::skipMessageC1(NetworkMessage& message)
{
	// Older versions send no kind byte, so the test has to come before the kind is read.
	if(getClientVersion() < 1240)
	{
		skipBytes(message, 4);
		return;
	}
	// With the kind byte the body is 5 bytes for kinds 0 and 1, 9 for kind 2 and 1 for others.
	const std::uint8_t kind = message.getU8();
	if(kind <= 1)
		skipBytes(message, 4);
	else if(kind == 2)
		skipBytes(message, 8);
}

void ProtocolGame::skipMessageC3(NetworkMessage& message)
{
	message.getU32();
	const std::uint8_t a = message.getU8();
	const std::uint8_t b = message.getU8();
	// Both bytes must be consumed before the test, as the flag follows only the combination 1 and
	// 0.
	if(a == 1 && b == 0)
		message.getBool();
}

void ProtocolGame::skipMessageC4(NetworkMessage& message)
{
	const bool from1240 = getClientVersion() >= 1240;
	switch(message.getU8())
	{
		case 0:
		{
			skipBytes(message, 1 + 4 + 1 + 4);
			const std::uint8_t k = message.getU8();
			if(k == 1 || k == 2)
				skipBytes(message, 1 + 1 + 2);
			break;
		}
		case 1:
			skipBytes(message, 4 + 4 + 4 + 1 + 4 + 4);
			break;
		case 2:
			message.getU8();
			// The plain u32 of older versions gave way to a flag and a kind with its value: 6
			// bytes for kinds 0 and 1, 10 for kind 2, otherwise 2.
			if(!from1240)
				message.getU32();
			else
			{
				message.getBool();
				const std::uint8_t k = message.getU8();
				if(k <= 1)
					skipBytes(message, 4);
				else if(k == 2)
					skipBytes(message, 8);
			}
			skipBytes(message, 5 * 2 + 1 + 1);
			skipStrings(message, from1240 ? 3 : 2);
			break;
		case 3:
			skipStringList(message);
			skipStringList(message);
			skipBytes(message, message.getU8());
			skipStringList(message);
			if(message.getBool())
			{
				message.skipString();
				message.getU8();
				message.skipString();
			}
			break;
		case 4:
			// Each record has its own flag in front, so with the first flag clear the second one
			// is the very next byte.
			if(message.getBool())
				skipC4Record(message);
			if(message.getBool())
				skipC4Record(message);
			break;
		case 5:
			message.getBool();
			break;
		default:
			break;
	}
}

void ProtocolGame::skipMessageC5(NetworkMessage& message)
{
	const std::uint8_t kind = message.getU8();
	// The flag stands left of the || so that it is consumed whatever the kind is; with the
	// operands swapped, a kind above 1 would leave it unread.
	if(message.getBool() || kind > 1)
		return;
	// Kind 0 only adds this leading part; the list and closing fields below are common to kinds 0
	// and 1.
	if(kind == 0)
	{
		const std::uint32_t names = getClientVersion() >= 1240 ? 2 : 1;
		skipRecords(message, message.getU8(), [&] { skipStrings(message, names); });
		message.skipString();
		skipBytes(message, 2 + 2 + 2);
	}
	skipRecords(message, message.getU8(), [&] {
		skipBytes(message, 4 + 4);
		message.skipString();
		skipBytes(message, 1 + 8 + 1 + 1 + 1);
	});
	message.getU8();
	message.skipString();
}

void ProtocolGame::skipMessageC6(NetworkMessage& message)
{
	skipBytes(message, 4 + 6);
	// The u8 and u16 counts are entries of four bytes, not byte lengths: a count of 3 skips 12
	// bytes.
	skipBytes(message, 4 * std::uint32_t(message.getU8()));
	skipBytes(message, 4 * std::uint32_t(message.getU16()));
}

void ProtocolGame::skipMessageC7(NetworkMessage& message)
{
	skipRecords(message, message.getU16(), [&] { skipC7Record(message); });
}

void ProtocolGame::skipMessageC9(NetworkMessage&) {}

void ProtocolGame::skipMessageCA(NetworkMessage& message)
{
	skipBytes(message, 6);
	for(int i = 0; i < 4; ++i)
		skipStrings(message, message.getU16());
}

void ProtocolGame::skipMessageCB(NetworkMessage& message)
{
	message.getU32();
	const std::uint8_t kind = message.getU8();
	// Kinds other than 0 and 1 end here, after five bytes.
	if(kind == 0)
	{
		message.getU32();
		skipStrings(message, 2);
		skipBytes(message, 4 * 3);
	}
	else if(kind == 1)
	{
		message.skipString();
		skipBytes(message, 4 * 5);
		skipRecords(message, message.getU16(), [&] {
			message.getU32();
			message.skipString();
			skipBytes(message, 1 + 4);
		});
	}
}

void ProtocolGame::skipMessageCC(NetworkMessage& message)
{
	skipBytes(message, 1 + 4);
}

void ProtocolGame::skipMessageCD(NetworkMessage& message)
{
	// The pairs must be consumed to the last one, because parseVipAdd starts reading wherever the
	// position stands.
	skipRecords(message, message.getU16(), [&] { skipBytes(message, 2 + 4); });
	// A VIP entry follows the pairs, and the VIP list takes it as it takes one of the VIP-add message.
	parseVipAdd(message);
}

void ProtocolGame::skipMessageCE(NetworkMessage& message)
{
	skipBytes(message, 2);
}

void ProtocolGame::skipMessageCF(NetworkMessage& message)
{
	skipItem(message);
	message.skipString();
}

void ProtocolGame::skipMessageD0(NetworkMessage& message)
{
	// A clear flag means a single entry with two strings, a set one a counted list whose entries
	// have three.
	if(!message.getBool())
	{
		message.getU16();
		skipStrings(message, 2);
		return;
	}
	message.getU8();
	skipRecords(message, message.getU8(), [&] {
		message.getU16();
		skipStrings(message, 3);
	});
}

void ProtocolGame::skipMessageD1(NetworkMessage& message)
{
	message.skipString();
	skipOutfitBlock(message);
	skipRecords(message, message.getU8(), [&] { skipItem(message); });
}

void ProtocolGame::skipMessageD5(NetworkMessage& message)
{
	skipRecords(message, message.getU16(), [&] {
		message.skipString();
		skipBytes(message, 2 + 2);
	});
}

void ProtocolGame::skipMessageD6(NetworkMessage& message)
{
	message.skipString();
	skipRecords(message, message.getU16(), [&] {
		message.getU16();
		// An entry is 3 bytes long when this byte is zero and 4 otherwise.
		if(message.getU8() != 0)
			message.getU8();
	});
}

void ProtocolGame::skipMessageD7(NetworkMessage& message)
{
	message.getU16();
	message.skipString();
	// The kind comes before the ten fixed bytes but takes effect after them. The sections are
	// cumulative: kind 3 reads those of 1, 2 and 3, so their order must stay ascending.
	const std::uint8_t kind = message.getU8();
	skipBytes(message, 4 + 2 + 2 + 2);
	if(kind >= 1)
	{
		skipBytes(message, 2);
		skipRecords(message, message.getU8(), [&] {
			const std::uint16_t a = message.getU16();
			skipBytes(message, 1 + 1);
			// A zero first word marks a short entry of four bytes without string and flag.
			if(a != 0)
			{
				message.skipString();
				message.getBool();
			}
		});
	}
	if(kind >= 2)
		skipBytes(message, 2 + 1 + 1 + 4 + 4 + 2 + 2);
	if(kind >= 3)
	{
		skipRecords(message, message.getU8(), [&] { skipBytes(message, 1 + 2); });
		skipStrings(message, message.getU16());
	}
	// getBool consumes the flag itself, so the bytes counted here come after it: five when set,
	// one when clear.
	if(kind >= 4)
		skipBytes(message, message.getBool() ? 1 + 4 : 1);
}

void ProtocolGame::skipMessageD8(NetworkMessage& message)
{
	message.getU32();
	skipRecords(message, message.getU8(), [&] {
		message.getU8();
		skipStrings(message, 2);
		skipBytes(message, 1 + 2 + 1);
		if(message.getBool())
			skipBytes(message, 2 + 4);
	});
	message.getU8();
	skipBytes(message, 2 * std::uint32_t(message.getU16()));
}

void ProtocolGame::skipMessageD9(NetworkMessage& message)
{
	skipBytes(message, 2);
}

void ProtocolGame::parseCharacterData(NetworkMessage& message)
{
	const std::uint8_t kind = message.getU8();
	// The && keeps the flag from being read before 1215, where the byte already belongs to the
	// body. When it is set, no body follows and the message ends here.
	if(getClientVersion() >= 1215 && message.getBool())
	{
		showMessage("Error",
			"No data available at the moment. Please try again later. Note that it takes approximately 15 "
			"minutes if this character has recently logged out from a game world.",
			DialogOwner::Game);
		return;
	}
	skipCharacterData(message, kind);
}

void ProtocolGame::skipMessageDB(NetworkMessage& message)
{
	skipBytes(message, 4 + 4);
}

void ProtocolGame::skipMessageDE(NetworkMessage& message)
{
	message.getBool();
}

// Also used by skipMessageFB, whose message starts with these same fields before 1180. The body is
// a single byte when the flag is clear and at most 1 + 8 + 4 + 4 = 17.
void ProtocolGame::skipMessageDF(NetworkMessage& message)
{
	if(!message.getBool())
		return;
	skipBytes(message, 4 + 4);
	if(getClientVersion() >= 1250)
		message.getU32();
	// This u32 depends on a feature and the one above on the version, so either can appear without
	// the other.
	if(hasFeature(FeatureTournament))
		message.getU32();
}
