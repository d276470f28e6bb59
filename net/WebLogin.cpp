#include "net/WebLogin.h"

#include "engine/Engine.h"
#include "foundation/DebugLog.h"
#include "foundation/HostName.h"
#include "foundation/Json.h"
#include "foundation/SecretWipe.h"
#include "foundation/Utf8.h"
#include "game/GameFeature.h"
#include "net/Connection.h"
#include "net/HttpManager.h"
#include "net/LoginPacket.h"
#include "net/ProtocolLogin.h"
#include "net/ProtocolNotices.h"
#include "ui/dialogs/MessageWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <curl/curl.h>
#include <ctime>
#include <limits>
#include <map>
#include <strings.h>

namespace
{
std::uint32_t g_webLoginRequestId = 0;
// A login server's character list counts its characters in one byte and each text, the error message's
// too, in two; a reply of 16 MiB has no such counts, its every element makes an entry that copies its
// world's texts, and every line of a message box is a label of its own: it is held to the same.
const std::size_t MAX_CHARACTERS = 255;
const std::size_t MAX_TEXT_BYTES = 65535;

// A number as an integer of the field's width: only finite values within the field's range count,
// truncated toward zero; anything else is 0.
template<typename Integer>
Integer toInteger(const JSON_VALUE* value)
{
	if(!value || !value->isNumber())
		return 0;
	const double number = std::trunc(value->getNumber());
	if(!std::isfinite(number) || number < double(std::numeric_limits<Integer>::min()) ||
		number > double(std::numeric_limits<Integer>::max()))
		return 0;
	return Integer(number);
}

// The range check for the premium end and the error code, which are wider than the fields.
std::int64_t toInt64(const JSON_VALUE* value)
{
	if(!value || !value->isNumber())
		return 0;
	const double number = std::trunc(value->getNumber());
	// 2^62 keeps every later subtraction from overflowing.
	if(!std::isfinite(number) || std::fabs(number) > 4611686018427387904.0)
		return 0;
	return std::int64_t(number);
}

// JSON's text is UTF-8 and the game's Latin-1. A text of the reply in the game's letters, as long as a
// login server's can be; a character Latin-1 lacks shows as '?'.
std::string gameTextOf(const JSON_VALUE* value)
{
	return value && value->isString()
		? latin1FromUtf8(value->getString(), OutsideLatin1::QUESTION_MARK, MAX_TEXT_BYTES)
		: std::string();
}

std::string gameTextMember(const JSON_VALUE* object, const char* name)
{
	return gameTextOf(object->getMember(name));
}

// Whether a text of the reply holds a character that Latin-1 lacks: one that can be shown with '?' in
// its place, but not given back to a game server as the reply wrote it.
bool isBeyondLatin1(const JSON_VALUE* value)
{
	return value && value->isString() && classifyUtf8(value->getString()) != Utf8Content::LATIN1;
}

// A text that is not the game's: a host name or a port goes to the connection in the reply's UTF-8.
std::string systemTextOf(const JSON_VALUE* value)
{
	return value && value->isString() ? value->getString().substr(0, MAX_TEXT_BYTES) : std::string();
}

// The first of the names that is present, whatever its type.
const JSON_VALUE* firstPresent(const JSON_VALUE* object, std::initializer_list<const char*> names)
{
	for(const char* name : names)
	{
		if(const JSON_VALUE* member = object->getMember(name))
			return member;
	}
	return nullptr;
}

WorldDetail readWorld(const JSON_VALUE* object)
{
	WorldDetail world;
	world.m_name = gameTextMember(object, "name");
	world.m_nameBeyondLatin1 = isBeyondLatin1(object->getMember("name"));
	if(const JSON_VALUE* preview = object->getMember("previewstate"))
	{
		if(preview->isBool())
			world.m_previewState = preview->getBool() ? 1 : 0;
		else if(preview->isNumber())
			world.m_previewState = preview->getNumber() == 1.0 ? 1 : 0;
	}
	const JSON_VALUE* address =
		firstPresent(object, {"externaladdressprotected", "externaladdressunprotected", "externaladdress"});
	world.m_address = systemTextOf(address);
	const JSON_VALUE* port = firstPresent(object, {"externalportprotected", "externalportunprotected", "externalport"});
	if(port && port->isString())
	{
		const unsigned long number = std::strtoul(port->getString().c_str(), nullptr, 10);
		world.m_port = number <= 0xFFFF ? std::uint16_t(number) : 0;
	}
	else
		world.m_port = toInteger<std::uint16_t>(port);
	return world;
}

void readCharacter(const JSON_VALUE* object, CharacterDetail& character)
{
	character.m_name = gameTextMember(object, "name");
	character.m_nameBeyondLatin1 = isBeyondLatin1(object->getMember("name"));
	character.m_vocation = gameTextMember(object, "vocation");
	character.m_level = toInteger<std::uint16_t>(object->getMember("level"));
	character.m_outfitId = toInteger<std::uint16_t>(object->getMember("outfitid"));
	character.m_headColor = toInteger<std::uint8_t>(object->getMember("headcolor"));
	character.m_torsoColor = toInteger<std::uint8_t>(object->getMember("torsocolor"));
	character.m_legsColor = toInteger<std::uint8_t>(object->getMember("legscolor"));
	character.m_detailColor = toInteger<std::uint8_t>(object->getMember("detailcolor"));
	character.m_addons = toInteger<std::uint8_t>(object->getMember("addonsflags"));
	character.m_health = toInteger<std::uint32_t>(object->getMember("health"));
	character.m_healthMax = toInteger<std::uint32_t>(object->getMember("healthmax"));
	character.m_mana = toInteger<std::uint32_t>(object->getMember("mana"));
	character.m_manaMax = toInteger<std::uint32_t>(object->getMember("manamax"));
}

void readSession(const JSON_VALUE* session, CharacterListDetail& list)
{
	g_engine.setSessionKey(gameTextMember(session, "sessionkey"));
	const JSON_VALUE* premium = session->getMember("ispremium");
	list.m_premium = premium && premium->isBool() && premium->getBool();
	if(const JSON_VALUE* until = session->getMember("premiumuntil"); until && until->isNumber())
	{
		const std::int64_t end = toInt64(until);
		// An end of 0 means premium without a day count.
		list.m_premiumDays = end == 0 ? -1 : premiumDaysUntil(end, std::int64_t(std::time(nullptr)));
	}
	const std::string status = systemTextOf(session->getMember("status"));
	list.m_accountStatus = status == "suspended" ? 2 : status == "frozen" ? 1 : 0;
}

void readPlayData(const JSON_VALUE* playData, CharacterListDetail& list)
{
	std::map<std::uint8_t, WorldDetail> worlds;
	if(const JSON_VALUE* array = playData->getMember("worlds"); array && array->isArray())
	{
		for(std::size_t i = 0; i < array->childCount(); ++i)
		{
			const JSON_VALUE* element = array->getElement(i);
			if(!element || !element->isObject())
				continue;
			const JSON_VALUE* id = element->getMember("id");
			worlds[id && id->isNumber() ? toInteger<std::uint8_t>(id) : 255] = readWorld(element);
		}
	}
	const JSON_VALUE* array = playData->getMember("characters");
	if(!array || !array->isArray())
		return;
	if(array->childCount() > MAX_CHARACTERS)
		DebugLog::addLogLine(DEBUG_LOG_WARNING, "[parseWebLoginReply] The reply lists " +
			std::to_string(array->childCount()) + " characters; the first " + std::to_string(MAX_CHARACTERS) +
			" are kept.");
	for(std::size_t i = 0; i < std::min(array->childCount(), MAX_CHARACTERS); ++i)
	{
		CharacterDetail character;
		const JSON_VALUE* element = array->getElement(i);
		const JSON_VALUE* worldId = element && element->isObject() ? element->getMember("worldid") : nullptr;
		const auto world = worldId && worldId->isNumber() ? worlds.find(toInteger<std::uint8_t>(worldId)) : worlds.end();
		if(world != worlds.end())
		{
			character.m_worldName = world->second.m_name;
			character.m_worldNameBeyondLatin1 = world->second.m_nameBeyondLatin1;
			character.m_worldAddress = world->second.m_address;
			character.m_worldPort = world->second.m_port;
			character.m_previewState = world->second.m_previewState;
			readCharacter(element, character);
			if(element->getMember("outfitid"))
				list.m_outfits = true;
		}
		list.m_characters.push_back(std::move(character));
	}
}

// The request manager leaves the proxy to libcurl, which takes a plain http request to the proxy
// that one of these names, whatever the address's host. Its exceptions (no_proxy) are not weighed:
// a warning too many is harmless, one too few is not.
bool hasProxyFromEnvironment()
{
	for(const char* name : {"http_proxy", "all_proxy", "ALL_PROXY"})
	{
		const char* value = std::getenv(name);
		if(value && *value)
			return true;
	}
	return false;
}

// Whether the password would cross a network in clear: a plain http address whose host, as libcurl
// reads the address, is not this machine, or that goes through a proxy. Read as text,
// "http://localhost@attacker.example/" would seem to stay on this machine. An address libcurl
// cannot read is warned of too.
bool sendsInClearAway(const std::string& url)
{
	CURLU* parsed = curl_url();
	char* scheme = nullptr;
	char* host = nullptr;
	bool away = true;
	if(parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
		curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
		curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK)
		away = strcasecmp(scheme, "http") == 0 && (!isThisMachine(host) || hasProxyFromEnvironment());
	curl_free(scheme);
	curl_free(host);
	curl_url_cleanup(parsed);
	return away;
}
}

bool isWebLoginHost(const std::string& host)
{
	return strncasecmp(host.c_str(), "http://", 7) == 0 || strncasecmp(host.c_str(), "https://", 8) == 0;
}

std::uint32_t getWebLoginRequestId()
{
	return g_webLoginRequestId;
}

void startWebLogin()
{
	JsonObject members;
	members["type"] = new JSON_VALUE("login");
	// The account and the password go as the player typed them.
	members["email"] = new JSON_VALUE(g_engine.getAccountName());
	members["accountname"] = new JSON_VALUE(g_engine.getAccountName());
	members["password"] = new JSON_VALUE(g_engine.getPassword());
	members["stayloggedin"] = new JSON_VALUE(true);
	if(!g_engine.getAuthToken().empty())
		members["token"] = new JSON_VALUE(utf8FromLatin1(g_engine.getAuthToken()));
	const JSON_VALUE request(std::move(members));
	std::string body = jsonToText(&request);
	const std::string& url = g_engine.getLoginHost();
	if(sendsInClearAway(url))
		DebugLog::addLogLine(DEBUG_LOG_WARNING, "[startWebLogin] The password goes to the login server unencrypted (http).");
	g_webLoginRequestId = g_httpManager.startRequest(url, std::string(), body, onWebLoginDone, 0);
	wipeSecret(body);
	passwordSent();
}

void onWebLoginDone(std::uint32_t, std::int32_t id)
{
	if(std::uint32_t(id) != g_webLoginRequestId)
		return;
	HttpRequest* request = g_httpManager.findRequest(g_webLoginRequestId);
	if(!request || !request->m_success)
	{
		showConnectionError(Connection::ERROR_CONNECT_FAILED, "login");
		return;
	}
	std::string reply = g_httpManager.takeReply(g_webLoginRequestId);
	parseWebLoginReply(reply);
	wipeSecret(reply);
}

void parseWebLoginReply(const std::string& reply)
{
	if(reply.empty())
	{
		showConnectionError(Connection::ERROR_PROTOCOL, "login");
		return;
	}
	const std::unique_ptr<JSON_VALUE> root = parseJson(reply.c_str());
	if(!root || !root->isObject())
	{
		showConnectionError(Connection::ERROR_PROTOCOL, "login");
		return;
	}
	if(const JSON_VALUE* errorCode = root->getMember("errorCode"); errorCode && errorCode->isNumber())
	{
		const std::int64_t code = toInt64(errorCode);
		// 6 and 8 leave the "Connecting" message up for the player to dismiss.
		if(code != 6 && code != 8)
		{
			const JSON_VALUE* text = root->getMember("errorMessage");
			const std::string shown = text && text->isString() ? gameTextOf(text) : "Unknown message.";
			showMessage("Sorry", shown, DialogOwner::Program);
		}
		return;
	}
	const JSON_VALUE* session = root->getMember("session");
	if(session && !session->isObject())
		session = nullptr;
	// With session keys the game login sends the key, which must reach the game server as the login
	// server wrote it.
	if(session && hasFeature(FeatureSessionKey) && isBeyondLatin1(session->getMember("sessionkey")))
	{
		showMessage("Sorry",
			"The login server's session key holds a character\n"
			"that this client cannot send to the game server:\n"
			"no character can be played from this client.",
			DialogOwner::Program);
		return;
	}
	CharacterListDetail list;
	if(session)
		readSession(session, list);
	if(const JSON_VALUE* playData = root->getMember("playdata"); playData && playData->isObject())
		readPlayData(playData, list);
	handOverCharacterList(std::move(list));
}

void cleanupWebLogin()
{
	if(g_webLoginRequestId == 0)
		return;
	g_httpManager.removeRequest(g_webLoginRequestId, true);
	g_webLoginRequestId = 0;
}
