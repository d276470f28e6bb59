/*
 * Routes each server message to the member function that reads it. parseMessages hands a packet to
 * the base class while an automap limit is in force; parseMessage takes the opcode, notes that the
 * server has answered and asks findHandler for the row of the table that fits the opcode and the
 * client version. The handler then reads on from the first byte after the opcode. An opcode
 * without a fitting row goes to dropUnsupportedMessage.
 */
#include "net/ProtocolGame.h"

#include "net/ProtocolNotices.h"
#include "world/Automap.h"

namespace
{
// Used as the exclusive upper bound of a row that has no end: every smaller version number passes
// the test against it.
const std::uint32_t ANY_VERSION = 0xFFFFFFFF;

// One server opcode's handler for the client versions from..below (below exclusive).
struct OpcodeHandler
{
	std::uint8_t m_opcode;
	// A pointer to a member function, which needs an object to be called on; parseMessage supplies
	// its own.
	ProtocolGame::Handler m_handler;
	// Inclusive, so 0 means that the row has no lower limit.
	std::uint32_t m_fromVersion;
	// Exclusive, so that one row can end at the number where the next begins: 0x0B changes handler
	// at 1100 without a gap or an overlap.
	std::uint32_t m_belowVersion;
};

using P = ProtocolGame;

// The table of all handled opcodes. The search takes the first row that fits, so rows of one
// opcode must have separate version ranges; an overlap would hide the later row. The ascending
// order is for the reader alone. A range is split here when a version replaces the whole handler,
// as for 0x83 at 1203, while smaller differences are tested inside the handler, as in 0xC1. An
// opcode with no row, such as 0x73, is unsupported in every version.
const OpcodeHandler HANDLERS[] = {
	{0x03, &P::parseCreatureRecord, 0, ANY_VERSION},
	{0x04, &P::parseEnterWorld, 0, ANY_VERSION},
	{0x05, &P::parseValidationTimer, 0, ANY_VERSION},
	{0x0A, &P::parseLoginPending, 0, ANY_VERSION},
	{0x0B, &P::parseGmActions, 0, 1100},
	{0x0B, &P::parseSessionKey, 1100, ANY_VERSION},
	{0x0F, &P::parseEnterGame, 0, ANY_VERSION},
	{0x11, &P::parseUpdateRequired, 0, ANY_VERSION},
	{0x14, &P::parseLoginError, 0, ANY_VERSION},
	{0x15, &P::parseLoginAdvice, 0, ANY_VERSION},
	{0x16, &P::parseLoginWait, 0, ANY_VERSION},
	{0x17, &P::parseLoginSuccess, 0, ANY_VERSION},
	{0x18, &P::parseLoginTokenError, 0, ANY_VERSION},
	{0x19, &P::skipMessage19, 0, ANY_VERSION},
	{0x1D, &P::parsePing, 0, ANY_VERSION},
	{0x1E, &P::parsePingBack, 0, ANY_VERSION},
	{0x1F, &P::parseChallenge, 0, ANY_VERSION},
	{0x28, &P::parseDeath, 0, ANY_VERSION},
	{0x29, &P::skipMessage29, 0, ANY_VERSION},
	{0x2A, &P::skipMessage2A, 0, ANY_VERSION},
	{0x2B, &P::skipMessage2B, 0, ANY_VERSION},
	{0x2C, &P::skipMessage2C, 0, ANY_VERSION},
	{0x2D, &P::skipMessage2D, 0, ANY_VERSION},
	{0x32, &P::skipMessage32, 0, ANY_VERSION},
	{0x63, &P::parseEchoBytes, 0, ANY_VERSION},
	{0x64, &P::parseMapDescription, 0, ANY_VERSION},
	{0x65, &P::parseMapSliceNorth, 0, ANY_VERSION},
	{0x66, &P::parseMapSliceEast, 0, ANY_VERSION},
	{0x67, &P::parseMapSliceSouth, 0, ANY_VERSION},
	{0x68, &P::parseMapSliceWest, 0, ANY_VERSION},
	{0x69, &P::parseTileUpdate, 0, ANY_VERSION},
	{0x6A, &P::parseTileAddThing, 0, ANY_VERSION},
	{0x6B, &P::parseTileTransformThing, 0, ANY_VERSION},
	{0x6C, &P::parseTileRemoveThing, 0, ANY_VERSION},
	{0x6D, &P::parseTileMoveCreature, 0, ANY_VERSION},
	{0x6E, &P::parseContainerOpen, 0, ANY_VERSION},
	{0x6F, &P::parseContainerClose, 0, ANY_VERSION},
	{0x70, &P::parseContainerAddItem, 0, ANY_VERSION},
	{0x71, &P::parseContainerUpdateItem, 0, ANY_VERSION},
	{0x72, &P::parseContainerRemoveItem, 0, ANY_VERSION},
	{0x74, &P::skipMessage74, 0, ANY_VERSION},
	{0x75, &P::skipMessage75, 0, ANY_VERSION},
	{0x76, &P::skipMessage76, 0, ANY_VERSION},
	{0x77, &P::skipMessage77, 0, ANY_VERSION},
	{0x78, &P::parseInventoryTransformItem, 0, ANY_VERSION},
	{0x79, &P::parseInventoryClearItem, 0, ANY_VERSION},
	{0x7A, &P::parseNpcTradeOffer, 0, ANY_VERSION},
	{0x7B, &P::parsePlayerGoods, 0, ANY_VERSION},
	{0x7C, &P::parseCloseNpcTrade, 0, ANY_VERSION},
	{0x7D, &P::parseTradeOwn, 0, ANY_VERSION},
	{0x7E, &P::parseTradeCounter, 0, ANY_VERSION},
	{0x7F, &P::parseCloseTrade, 0, ANY_VERSION},
	{0x80, &P::skipMessage80, 0, ANY_VERSION},
	{0x82, &P::parseWorldLight, 0, ANY_VERSION},
	{0x83, &P::parseMagicEffect, 0, 1203},
	{0x83, &P::parseMagicEffects, 1203, ANY_VERSION},
	{0x84, &P::parseAnimatedText, 0, 1200},
	{0x84, &P::parseRemoveMagicEffect, 1200, ANY_VERSION},
	{0x85, &P::parseDistanceEffect, 0, ANY_VERSION},
	{0x86, &P::parseCreatureMark, 0, ANY_VERSION},
	{0x87, &P::parseCreatureTrappers, 0, ANY_VERSION},
	{0x8B, &P::parseCreatureUpdate, 0, ANY_VERSION},
	{0x8C, &P::parseCreatureHealth, 0, ANY_VERSION},
	{0x8D, &P::parseCreatureLight, 0, ANY_VERSION},
	{0x8E, &P::parseCreatureOutfit, 0, ANY_VERSION},
	{0x8F, &P::parseCreatureSpeed, 0, ANY_VERSION},
	{0x90, &P::parseCreatureSkull, 0, ANY_VERSION},
	{0x91, &P::parseCreatureParty, 0, ANY_VERSION},
	{0x92, &P::parseCreatureUnpassable, 0, ANY_VERSION},
	{0x93, &P::parseCreatureMarks, 0, ANY_VERSION},
	{0x94, &P::parseCreatureHelpers, 0, 1220},
	{0x94, &P::skipMessage94, 1220, ANY_VERSION},
	{0x95, &P::parseCreatureType, 0, ANY_VERSION},
	{0x96, &P::parseEditTextWindow, 0, ANY_VERSION},
	{0x97, &P::parseEditList, 0, ANY_VERSION},
	{0x98, &P::skipMessage98, 0, ANY_VERSION},
	{0x99, &P::skipMessage99, 0, ANY_VERSION},
	{0x9A, &P::skipMessage9A, 0, ANY_VERSION},
	{0x9B, &P::skipMessage9B, 0, ANY_VERSION},
	{0x9C, &P::skipMessage9C, 0, ANY_VERSION},
	{0x9D, &P::skipMessage9D, 0, ANY_VERSION},
	{0x9E, &P::skipMessage9E, 0, ANY_VERSION},
	{0x9F, &P::skipMessage9F, 0, ANY_VERSION},
	{0xA0, &P::parsePlayerStats, 0, ANY_VERSION},
	{0xA1, &P::parsePlayerSkills, 0, ANY_VERSION},
	{0xA2, &P::parseConditionIcons, 0, ANY_VERSION},
	{0xA3, &P::parseCancelTarget, 0, ANY_VERSION},
	{0xA4, &P::parseSpellDelay, 0, ANY_VERSION},
	{0xA5, &P::parseSpellGroupDelay, 0, ANY_VERSION},
	{0xA6, &P::parseMultiUseDelay, 0, ANY_VERSION},
	{0xA7, &P::parsePlayerModes, 0, ANY_VERSION},
	{0xA8, &P::skipMessageA8, 0, ANY_VERSION},
	{0xA9, &P::skipMessageA9, 0, ANY_VERSION},
	{0xAA, &P::parseTalk, 0, ANY_VERSION},
	{0xAB, &P::parseChannelList, 0, ANY_VERSION},
	{0xAC, &P::parseOpenChannel, 0, ANY_VERSION},
	{0xAD, &P::parseOpenPrivateChannel, 0, ANY_VERSION},
	{0xAE, &P::skipMessageAEOld, 0, 1070},
	{0xAE, &P::skipMessageAE, 1070, ANY_VERSION},
	{0xAF, &P::skipMessageAF, 0, ANY_VERSION},
	{0xB0, &P::skipMessageB0, 0, ANY_VERSION},
	{0xB1, &P::skipMessageB1Old, 0, 1070},
	{0xB1, &P::skipMessageB1, 1070, ANY_VERSION},
	{0xB2, &P::parseOpenOwnChannel, 0, ANY_VERSION},
	{0xB3, &P::parseCloseChannel, 0, ANY_VERSION},
	{0xB4, &P::parseTextMessage, 0, ANY_VERSION},
	{0xB5, &P::parseCancelWalk, 0, ANY_VERSION},
	{0xB6, &P::parseWalkWait, 0, ANY_VERSION},
	{0xB7, &P::skipMessageB7, 0, ANY_VERSION},
	{0xB8, &P::skipMessageB8, 0, ANY_VERSION},
	{0xB9, &P::skipMessageB9, 0, ANY_VERSION},
	{0xBA, &P::skipMessageBA, 0, ANY_VERSION},
	{0xBB, &P::skipMessageBB, 0, ANY_VERSION},
	{0xBE, &P::parseFloorChangeUp, 0, ANY_VERSION},
	{0xBF, &P::parseFloorChangeDown, 0, ANY_VERSION},
	{0xC0, &P::skipMessageC0, 0, ANY_VERSION},
	{0xC1, &P::skipMessageC1, 0, ANY_VERSION},
	{0xC3, &P::skipMessageC3, 0, ANY_VERSION},
	{0xC4, &P::skipMessageC4, 0, ANY_VERSION},
	{0xC5, &P::skipMessageC5, 0, ANY_VERSION},
	{0xC6, &P::skipMessageC6, 0, ANY_VERSION},
	{0xC7, &P::skipMessageC7, 0, ANY_VERSION},
	{0xC8, &P::parseOutfitWindow, 0, ANY_VERSION},
	{0xC9, &P::skipMessageC9, 0, ANY_VERSION},
	{0xCA, &P::skipMessageCA, 0, ANY_VERSION},
	{0xCB, &P::skipMessageCB, 0, ANY_VERSION},
	{0xCC, &P::skipMessageCC, 0, ANY_VERSION},
	{0xCD, &P::skipMessageCD, 0, ANY_VERSION},
	{0xCE, &P::skipMessageCE, 0, ANY_VERSION},
	{0xCF, &P::skipMessageCF, 0, ANY_VERSION},
	{0xD0, &P::skipMessageD0, 0, ANY_VERSION},
	{0xD1, &P::skipMessageD1, 0, ANY_VERSION},
	{0xD2, &P::parseVipAdd, 0, ANY_VERSION},
	{0xD3, &P::parseVipState, 0, ANY_VERSION},
	{0xD4, &P::parseVipGroups, 0, ANY_VERSION},
	{0xD5, &P::skipMessageD5, 0, ANY_VERSION},
	{0xD6, &P::skipMessageD6, 0, ANY_VERSION},
	{0xD7, &P::skipMessageD7, 0, ANY_VERSION},
	{0xD8, &P::skipMessageD8, 0, ANY_VERSION},
	{0xD9, &P::skipMessageD9, 0, ANY_VERSION},
	{0xDA, &P::parseCharacterData, 0, ANY_VERSION},
	{0xDB, &P::skipMessageDB, 0, ANY_VERSION},
	{0xDC, &P::parseTutorialHint, 0, ANY_VERSION},
	{0xDD, &P::parseMapMark, 0, 1180},
	{0xDD, &P::parseAutomapData, 1180, ANY_VERSION},
	{0xDE, &P::skipMessageDE, 0, ANY_VERSION},
	{0xDF, &P::skipMessageDF, 0, ANY_VERSION},
	{0xE0, &P::skipMessageE0, 0, ANY_VERSION},
	{0xE1, &P::skipMessageE1, 0, ANY_VERSION},
	{0xE2, &P::skipMessageE2, 0, ANY_VERSION},
	{0xE3, &P::skipMessageE3, 0, ANY_VERSION},
	{0xE4, &P::skipMessageE4, 0, ANY_VERSION},
	{0xE5, &P::skipMessageE5, 0, ANY_VERSION},
	{0xE6, &P::skipMessageE6, 0, ANY_VERSION},
	{0xE7, &P::skipMessageE7, 0, ANY_VERSION},
	{0xE8, &P::skipMessageE8, 0, ANY_VERSION},
	{0xE9, &P::skipMessageE9, 0, ANY_VERSION},
	{0xEA, &P::skipMessageEA, 0, ANY_VERSION},
	{0xEB, &P::skipMessageEB, 0, ANY_VERSION},
	{0xEC, &P::skipMessageEC, 0, ANY_VERSION},
	{0xED, &P::skipMessageED, 0, ANY_VERSION},
	{0xEE, &P::skipMessageEE, 0, ANY_VERSION},
	{0xEF, &P::parseWorldTime, 0, ANY_VERSION},
	{0xF0, &P::parseQuestLog, 0, ANY_VERSION},
	{0xF1, &P::parseQuestLine, 0, ANY_VERSION},
	{0xF2, &P::skipMessageF2, 0, ANY_VERSION},
	{0xF3, &P::parseChannelEvent, 0, ANY_VERSION},
	{0xF4, &P::skipMessageF4, 0, ANY_VERSION},
	{0xF5, &P::skipMessageF5, 0, ANY_VERSION},
	{0xF6, &P::skipMessageF6, 0, ANY_VERSION},
	{0xF7, &P::skipMessageF7, 0, ANY_VERSION},
	{0xF8, &P::skipMessageF8, 0, ANY_VERSION},
	{0xF9, &P::skipMessageF9, 0, ANY_VERSION},
	{0xFA, &P::parseModalDialog, 0, ANY_VERSION},
	{0xFB, &P::skipMessageFB, 0, ANY_VERSION},
	{0xFC, &P::skipMessageFC, 0, ANY_VERSION},
	{0xFD, &P::skipMessageFD, 0, ANY_VERSION},
	{0xFE, &P::skipMessageFE, 0, ANY_VERSION},
};
}

// Uses only its two arguments and the constant table, so the same pair gives the same result each
// time. The null result is part of the contract, and callers have to test for it before making the
// call.
ProtocolGame::Handler ProtocolGame::findHandler(std::uint8_t opcode, std::uint32_t clientVersion)
{
	for(const OpcodeHandler& row : HANDLERS)
	{
		// For opcode 0xAE, version 1069 fits the row ending below 1070 and gets skipMessageAEOld;
		// version 1070 fails that row's upper test and matches the next, skipMessageAE.
		if(row.m_opcode == opcode && clientVersion >= row.m_fromVersion && clientVersion < row.m_belowVersion)
			return row.m_handler;
	}
	// Reached both for an opcode that is not in the table and for a version outside the ranges of
	// its rows.
	return nullptr;
}

void ProtocolGame::parseMessages(NetworkMessage& message)
{
	// However many map and mark messages a packet holds, they reach only so many automap areas.
	const AutomapPacketLimit limit(g_automap);
	// The limit is a named local so that it lives until this call is done, also when an exception
	// leaves it. An unnamed temporary would be destroyed before the first message was read.
	Protocol::parseMessages(message);
}

// Handles one message: consumes its opcode and has the matching handler consume the rest. The
// handler has to stop exactly at the end of its fields, since nothing here corrects the position
// afterwards.
void ProtocolGame::parseMessage(NetworkMessage& message)
{
	// Taking the opcode moves the position to the first field, which is where handlers expect it;
	// none of them reads the opcode again.
	const std::uint8_t opcode = message.getU8();
	// A failure right after the challenge must still be reported, so the challenge alone does
	// not count as an answer.
	if(opcode != 0x1F)
		m_messageReceived = true;
	// The lookup comes after the flag is set, so a message with an unsupported opcode counts as an
	// answer too.
	const Handler handler = findHandler(opcode, getClientVersion());
	// Calling through a null member pointer is undefined behaviour, so the test must stay in front
	// of the call.
	if(handler)
	{
		(this->*handler)(message);
		// Without this return, a message that has just been handled would also be dropped as
		// unsupported.
		return;
	}
	// The opcode is passed along because it has already been taken from the message and could not
	// be read there again.
	dropUnsupportedMessage(message, opcode, DialogOwner::Game);
}
