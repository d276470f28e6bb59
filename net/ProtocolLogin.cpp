/*
 * Runs the login connection: it sends the credentials once connected, then handles the server's
 * replies by opcode. The login packet is built in a fixed order, and a step that cannot be done
 * returns a refusal before anything is sent. Replies turn into notices, a message of the day, a
 * session key or a character list. Both list formats fill a CharacterListDetail and end in
 * handOverCharacterList, which stores it in g_engine and opens the list window. The object deletes
 * itself when the connection closes.
 */
#include "net/ProtocolLogin.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/DebugLog.h"
#include "foundation/TextHelpers.h"
#include "game/Game.h"
#include "game/GameFeature.h"
#include "gui/GUI_Window.h"
#include "net/Connection.h"
#include "net/LoginPacket.h"
#include "net/NetworkMessage.h"
#include "net/ProtocolNotices.h"
#include "net/RsaKey.h"
#include "render/Surface.h"
#include "ui/dialogs/CharacterList.h"
#include "ui/dialogs/MessageWindow.h"
#include "ui/dialogs/Motd.h"
#include "world/ClassicThingTypeFile.h"
#include "world/SpriteCatalog.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace
{
const std::int32_t MESSAGE_DIALOG_TYPE = 12;
const std::uint16_t UNLIMITED_DAYS = 0xFFFF;
const std::int64_t SECONDS_PER_DAY = 86400;

// Does nothing when no such dialog is open, so callers need not check first.
void closeConnectingMessage()
{
	if(GUI_Window* window = g_engine.findDialog(MESSAGE_DIALOG_TYPE))
		g_engine.closeDialog(window);
}

// From 1102 the world name goes as a line of its own to whatever address the list names, a service
// on the player's machine among them: a name with a line break, or any control byte, would reach it
// as commands of the server's choosing. Before, the name is only shown.
bool isSendableWorldName(const std::string& name)
{
	// The cast matters where char is signed: a byte such as 0xE9 would be negative there, compare
	// as below 32 and get a name with an accented letter refused. 127 is a control character too
	// but lies outside that range, hence its own test.
	return !hasFeature(FeatureWorldNameLine) ||
		std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
}

// The player hears of characters missing from the list before it shows, which waits behind the
// message.
void leaveOutUnsendableWorldNames(std::vector<CharacterDetail>& characters)
{
	// remove_if only moves the kept characters to the front, in their old order. The number left
	// out must be taken before erase, which makes the iterator invalid.
	const auto kept = std::remove_if(characters.begin(), characters.end(),
		[](const CharacterDetail& character) { return !isSendableWorldName(character.m_worldName); });
	const auto count = std::distance(kept, characters.end());
	if(count == 0)
		return;
	characters.erase(kept, characters.end());
	DebugLog::addLogLine(DEBUG_LOG_WARNING, "[handOverCharacterList] Left out " + std::to_string(count) +
			" character(s) whose world name has control bytes.");
	showMessage("Character List",
		count == 1 ? "1 character is not listed: the name of its game world\nholds a line break or another control character."
				   : std::to_string(count) + " characters are not listed: the names of their game\n"
											 "worlds hold line breaks or other control characters.",
		DialogOwner::Program);
}
}

// Whole days left, with both times in seconds. An end of 0 or one in the past gives 0. Less than a
// day still counts as 1, so that running premium never shows as none: 3600 seconds give 1, 90000
// also give 1 and 172800 give 2. The result is capped to fit 32 bits.
std::int32_t premiumDaysUntil(std::int64_t end, std::int64_t now)
{
	if(end == 0 || end < now)
		return 0;
	const std::int64_t days = (end - now) / SECONDS_PER_DAY;
	return days < 1 ? 1 : std::int32_t(days > INT32_MAX ? INT32_MAX : days);
}

void handOverCharacterList(CharacterListDetail list)
{
	closeConnectingMessage();
	// Must run before the list is stored, so that the engine and the selected index 0 refer to the
	// filtered list. Moving m_characters out afterwards leaves the other members of list readable.
	leaveOutUnsendableWorldNames(list.m_characters);
	g_engine.setCharacterList(std::move(list.m_characters));
	g_engine.setAccountStatus(list.m_accountStatus);
	g_engine.setPremium(list.m_premium);
	g_engine.setPremiumDays(list.m_premiumDays);
	g_engine.setCharacterListOutfits(list.m_outfits);
	g_engine.setSelectedCharacterIndex(0);
	openCharacterList();
}

void ProtocolLogin::onConnect()
{
	// The result is passed on in every case, LoginRefusal::None included.
	reportLoginRefusal(sendLoginPacket());
}

LoginRefusal ProtocolLogin::sendLoginPacket()
{
	// Checked before the packet is begun, so that no credentials are put together for a peer the
	// key does not serve.
	if(hasFeature(FeatureRsa) && !rsaKeyServesPeer())
		return LoginRefusal::BuiltInKey;
	LoginPacket packet(0x01);
	NetworkMessage& message = packet.message();
	message.addU32(g_datSignature);
	message.addU32(g_sprSignature);
	message.addU32(g_pictureSignature);
	if(hasFeature(FeaturePreviewState))
		message.addU8(0);

	// Start of the block that finishBlock closes further down. The XTEA key, account and password
	// all have to be added between the two. The zero byte in front keeps the block, read as one
	// big number, below the RSA modulus.
	const std::uint32_t blockStart = message.getOffset();
	if(hasFeature(FeatureRsa))
		message.addU8(0);
	else
		DebugLog::addLogLine(DEBUG_LOG_WARNING,
			"[ProtocolLogin::onConnect] This protocol version sends the account and password without encryption.");
	if(!packet.addXteaKey())
		return LoginRefusal::NoRandomKey;
	// Without account names the account is a number: "123456" is sent as the integer 123456, and a
	// text that does not start with a number becomes 0.
	if(hasFeature(FeatureAccountName))
		addCredential(message, g_engine.getAccountName());
	else
		message.addU32(std::uint32_t(std::strtoul(g_engine.getAccountName().c_str(), nullptr, 10)));
	addCredential(message, g_engine.getPassword());
	// The block is closed before the graphics fields are added, as those go behind it and are not
	// part of it.
	if(hasFeature(FeatureRsa) && !g_rsaKey.finishBlock(message, blockStart))
		return LoginRefusal::TooLong;
	if(hasFeature(FeatureGraphicsInfo))
	{
		// The surface may be missing; empty strings then keep both fields in place.
		Surface* surface = g_engine.getSurface().get();
		message.addU8(1);
		message.addU8(1);
		message.addString(surface ? surface->getAdapterName() : "");
		message.addString(surface ? surface->getApiText() : "");
	}
	if(hasFeature(FeatureAuthToken))
	{
		// The token gets a block of its own, with its own start offset and leading zero byte. It
		// has to come after the graphics fields, at the end of the packet.
		const std::uint32_t tokenStart = message.getOffset();
		message.addU8(0);
		message.addString(g_engine.getAuthToken());
		if(hasFeature(FeatureSessionKey))
			message.addU8(1);
		if(!g_rsaKey.finishBlock(message, tokenStart))
			return LoginRefusal::TooLong;
	}
	packet.send(*this, CHECKSUM_ADLER32);
	// Reached only once the packet has been handed over; each refusal above returns before it.
	passwordSent();
	return LoginRefusal::None;
}

void ProtocolLogin::onConnectionError(std::int32_t code)
{
	// Records as well whether the server had already answered when the error came.
	m_failure.record(code, m_messageReceived);
}

void ProtocolLogin::onClose()
{
	reportClosedConnection(m_failure, "login");
	// The object must have been created with new, and nothing may touch it after this call. The
	// failure is reported first because m_failure goes with the object.
	delete this;
}

void ProtocolLogin::parseMessage(NetworkMessage& message)
{
	// Set before the opcode is looked at, so an unsupported message also counts as an answer.
	m_messageReceived = true;
	const std::uint8_t opcode = message.getU8();
	switch(opcode)
	{
		case 0x0A:
		case 0x0B:
			parseError(message);
			break;
		case 0x0C:
			parseTokenSuccess(message);
			break;
		case 0x0D:
			parseTokenError(message);
			break;
		case 0x14:
			parseMotd(message);
			break;
		case 0x15:
		case 0x1E:
		case 0x1F:
			parseUpdateRequired(message);
			break;
		case 0x20:
			parseIgnoredString(message);
			break;
		case 0x28:
			parseSessionKey(message);
			break;
		case 0x64:
			parseCharacterList(message);
			break;
		case 0x65:
			parseCharacterListWithOutfits(message);
			break;
		default:
			dropUnsupportedMessage(message, opcode, DialogOwner::Program);
			break;
	}
}

void ProtocolLogin::parseError(NetworkMessage& message)
{
	showMessageOnce("Sorry", message.getString(), DialogOwner::Program);
}

void ProtocolLogin::parseTokenSuccess(NetworkMessage& message)
{
	// The value is not used, but reading it moves past the byte.
	message.getU8();
}

void ProtocolLogin::parseTokenError(NetworkMessage& message)
{
	message.getU8();
	showMessageOnce("Two-Factor Authentification", "Invalid authentification token.\nPlease enter a new, valid token:",
		DialogOwner::Program);
}

void ProtocolLogin::parseMotd(NetworkMessage& message)
{
	const std::string motd = message.getString();
	const std::size_t lineBreak = motd.find('\n');
	// The text holds a number, a line break and the message: "12\nHello" gives number 12 and
	// "Hello". Without a line break it is ignored, and the "Connecting" message stays open.
	if(lineBreak == std::string::npos)
		return;
	const auto number = std::uint32_t(std::strtoul(motd.substr(0, lineBreak).c_str(), nullptr, 10));
	// The "Connecting" message closes either way; only a new number opens the window.
	closeConnectingMessage();
	if(number == g_engine.getLastMotd())
		return;
	g_engine.setLastMotd(number);
	g_engine.setMotd(motd.substr(lineBreak + 1));
	openMotd();
}

void ProtocolLogin::parseUpdateRequired(NetworkMessage& message)
{
	message.getU8();
	message.getU32();
	showMessageOnce("Error", "Client needs update.", DialogOwner::Program);
}

void ProtocolLogin::parseIgnoredString(NetworkMessage& message)
{
	message.skipString();
}

void ProtocolLogin::parseSessionKey(NetworkMessage& message)
{
	g_engine.setSessionKey(message.getString());
}

void ProtocolLogin::parseCharacterList(NetworkMessage& message)
{
	CharacterListDetail list;
	const std::uint32_t version = getClientVersion();
	// Below 1012 each character carries its world's name, address and port. From 1012 the worlds
	// come first in a table, and a character names its world by a one-byte id.
	if(version < 1012)
	{
		const std::uint8_t count = message.getU8();
		for(std::uint8_t i = 0; i < count; ++i)
		{
			CharacterDetail character;
			character.m_name = message.getString();
			character.m_worldName = message.getString();
			character.m_worldAddress = ipToString(message.getU32());
			character.m_worldPort = message.getU16();
			if(hasFeature(FeaturePreviewState))
				character.m_previewState = message.getBool() ? 1 : 0;
			list.m_characters.push_back(std::move(character));
		}
	}
	else
	{
		std::map<std::uint8_t, WorldDetail> worlds;
		const std::uint8_t worldCount = message.getU8();
		for(std::uint8_t i = 0; i < worldCount; ++i)
		{
			const std::uint8_t id = message.getU8();
			WorldDetail world;
			world.m_name = message.getString();
			world.m_address = message.getString();
			world.m_port = message.getU16();
			world.m_previewState = message.getBool() ? 1 : 0;
			// An id sent twice keeps its last world.
			worlds[id] = std::move(world);
		}
		const std::uint8_t count = message.getU8();
		for(std::uint8_t i = 0; i < count; ++i)
		{
			CharacterDetail character;
			const auto found = worlds.find(message.getU8());
			if(found == worlds.end())
				message.skipString();
			else
			{
				character.m_name = message.getString();
				character.m_worldName = found->second.m_name;
				character.m_worldAddress = found->second.m_address;
				character.m_worldPort = found->second.m_port;
				character.m_previewState = found->second.m_previewState;
			}
			list.m_characters.push_back(std::move(character));
		}
	}
	if(version < 1080)
	{
		const std::uint16_t days = message.getU16();
		// Taken from the raw count, so 65535 gives premium with -1 days, and 0 gives no premium.
		list.m_premium = days > 0;
		list.m_premiumDays = days == UNLIMITED_DAYS ? -1 : days;
	}
	else
	{
		// Versions 1080 and 1081 send no status, and the field keeps its default.
		if(version >= 1082)
			list.m_accountStatus = message.getU8();
		list.m_premium = message.getU8() != 0;
		// From 1080 the server sends the time at which premium ends, not a number of days. The
		// days are worked out against the local clock, so a clock that is wrong shifts them.
		list.m_premiumDays = premiumDaysUntil(message.getU32(), std::int64_t(std::time(nullptr)));
	}
	handOverCharacterList(std::move(list));
}

void ProtocolLogin::parseCharacterListWithOutfits(NetworkMessage& message)
{
	CharacterListDetail list;
	// Tells the engine that these entries carry level, outfit, health, mana and vocation, which
	// parseCharacterList does not fill in.
	list.m_outfits = true;
	const std::uint8_t count = message.getU8();
	for(std::uint8_t i = 0; i < count; ++i)
	{
		CharacterDetail character;
		character.m_level = message.getU16();
		character.m_outfitId = message.getU16();
		character.m_headColor = message.getU8();
		character.m_torsoColor = message.getU8();
		character.m_legsColor = message.getU8();
		character.m_detailColor = message.getU8();
		character.m_addons = message.getU8();
		character.m_health = message.getU32();
		character.m_healthMax = message.getU32();
		character.m_mana = message.getU32();
		character.m_manaMax = message.getU32();
		character.m_vocation = message.getString();
		character.m_name = message.getString();
		character.m_worldName = message.getString();
		// The address comes as a 32-bit number and is turned into text, the form in which the
		// world table of the other list already has it.
		character.m_worldAddress = ipToString(message.getU32());
		character.m_worldPort = message.getU16();
		list.m_characters.push_back(std::move(character));
	}
	const std::uint16_t days = message.getU16();
	list.m_premium = days != 0;
	list.m_premiumDays = days == UNLIMITED_DAYS ? 0 : days;
	handOverCharacterList(std::move(list));
}
