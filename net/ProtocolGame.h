#pragma once

#include "foundation/TickStamp.h"
#include "game/MessageMode.h"
#include "net/ClientMessageRecords.h"
#include "net/LoginPacket.h"
#include "net/NetworkMessage.h"
#include "net/Protocol.h"
#include "net/ProtocolNotices.h"

#include <cstdint>
#include <string>
#include <vector>

class Creature;
class Item;
class Thing;
class Tile;
struct ItemUI;

// The protocol of a connection to a game server. It lives exactly as long as its connection: it
// logs in when the connection is up (or when the server's challenge arrives), hands every server
// message to its handler by opcode, and on close leaves the game, reports a connection failure
// that came before any answer or while the player waits on the way in, reopens the character list
// and deletes itself.
//
// [SECTION] Connection and login      ProtocolGame.cpp
// [SECTION] Opcode dispatch           ProtocolGameDispatch.cpp
// [SECTION] Session messages          ProtocolGameSession.cpp
// [SECTION] Thing and creature readers ProtocolGameReaders.cpp
// [SECTION] Player state messages     ProtocolGamePlayer.cpp
// [SECTION] Creature messages         ProtocolGameCreatures.cpp
// [SECTION] Light, effects, missiles  ProtocolGameEffects.cpp
// [SECTION] Chat and text messages    ProtocolGameChat.cpp
// [SECTION] Container and inventory   ProtocolGameContainers.cpp
// [SECTION] Map and tile messages     ProtocolGameMap.cpp
// [SECTION] Discarded messages        ProtocolGameDiscarded.cpp, ProtocolGameDiscardedMore.cpp
// [SECTION] Trade messages            ProtocolGameTrade.cpp
// [SECTION] Dialog, VIP and map-mark messages ProtocolGameDialogs.cpp
// [SECTION] Walk, quest, modal dialog and world time messages ProtocolGameWalkAndQuests.cpp
// [SECTION] Client messages           ProtocolGameSend.cpp
// [SECTION] Client messages without a sender ProtocolGameUnsent.cpp
// A container name as its window shows it: every word capitalised, the rest in lower case. Only
// ASCII letters change, and a second space in a row counts as the first letter of a word.
std::string titleCase(std::string name);

struct CharacterDetail;
// The game's texts are Latin-1: a name the web login read with a character Latin-1 lacks cannot be
// given back to the game server, neither the character's nor, from the version whose login sends
// it, its world's. The player's text that says so; null when the game login can name the character.
const char* unsendableNameNotice(const CharacterDetail& character);

class ProtocolGame : public Protocol
{
public:
	using Handler = void (ProtocolGame::*)(NetworkMessage&);

	const ProtocolGame* getProtocolGameConst() const override { return this; }
	ProtocolGame* getProtocolGame() override { return this; }
	void parseMessages(NetworkMessage& message) override;
	void parseMessage(NetworkMessage& message) override;
	void onConnect() override;
	void onConnectionError(std::int32_t code) override;
	void onClose() override;

	// The login message 0x0A, with the server's challenge (0 and 0 when there is none); why nothing
	// was sent: the credentials would not fit the encrypted block, no key could be made, or the
	// built-in RSA key would carry them beyond this machine.
	LoginRefusal sendLoginPacket(std::uint32_t challengeTimestamp, std::uint8_t challengeRandom);
	// The session login 0x0B; false, with nothing sent, for the same reasons but the random key.
	bool sendSessionLoginPacket();

	bool canSend() const { return true; }
	void sendWorldNameLine(const std::string& worldName);
	void sendPingBack();
	void sendEnterGame();
	// The player's Ok to go on after a death: asks to enter again, and the server's next enter
	// message begins the new life.
	void sendEnterNewLife();
	void sendEchoBytes(const std::uint8_t* bytes, std::uint32_t count);
	// The empty client message 0xEA that tells the server of a click far from the player.
	void sendAutoWalkNotice();
	void sendRequestTile(const Position& position);

	// Client messages: each writes its opcode and fields at the current version and features and
	// sends them. Refused messages (empty path, empty or over-long talk) send nothing.
	void sendLogout();
	void sendPing();
	void sendValidationCounter(std::uint16_t counter);
	// The path's first step is its last element.
	void sendAutoWalk(const std::vector<Direction>& path);
	void sendWalk(Direction direction);
	void sendTurnNorth();
	void sendTurnEast();
	void sendTurnSouth();
	void sendTurnWest();
	void sendFightModes(std::uint8_t fightMode, std::uint8_t chaseMode, std::uint8_t secureMode, std::uint8_t pvpMode);
	void sendAttack(std::uint32_t creatureId, std::uint32_t sequence);
	void sendFollow(std::uint32_t creatureId, std::uint32_t sequence);
	void sendStop();
	void sendMove(const Position& from, std::uint16_t thingId, std::uint8_t stackPosition, const Position& to, std::uint16_t count);
	void sendUseItem(const Position& position, std::uint16_t itemId, std::uint8_t stackPosition, std::uint8_t containerIndex);
	void sendLook(const Position& position, std::uint16_t thingId, std::uint8_t stackPosition);
	void sendLookAtCreature(std::uint32_t creatureId);
	void sendTalk(MessageMode mode, std::uint16_t channelId, const std::string& receiver, const std::string& text);
	// Also the ping of servers without one of their own; the channel list answers both.
	void sendRequestChannels();
	void sendJoinChannel(std::uint16_t channelId);
	void sendLeaveChannel(std::uint16_t channelId);
	void sendOpenPrivateChannel(const std::string& name);
	void sendInviteToChannel(const std::string& name, std::uint16_t channelId);
	void sendExcludeFromChannel(const std::string& name, std::uint16_t channelId);
	void sendRequestOutfit();
	void sendChangeOutfit(std::uint16_t lookType, std::uint8_t head, std::uint8_t body, std::uint8_t legs, std::uint8_t feet, std::uint8_t addons, std::uint16_t mount);
	void sendMount(bool mounted);
	void sendEditVip(std::uint32_t playerId, const std::string& description, std::uint32_t icon, bool notifyLogin, const std::vector<std::uint8_t>& groups);
	void sendEditVipGroup(std::uint8_t action, std::uint8_t groupId, const std::string& name);
	void sendRequestTrade(const Position& position, std::uint16_t itemId, std::uint8_t stackPosition, std::uint32_t playerId);
	void sendUseItemWith(const Position& from, std::uint16_t itemId, std::uint8_t fromStackPosition, const Position& to, std::uint16_t thingId, std::uint8_t toStackPosition);
	void sendUseOnCreature(const Position& position, std::uint16_t itemId, std::uint8_t stackPosition, std::uint32_t creatureId);
	void sendRotateItem(const Position& position, std::uint16_t itemId, std::uint8_t stackPosition);
	void sendWrapItem(const Position& position, std::uint16_t itemId, std::uint8_t stackPosition);
	void sendBrowseField(const Position& position);
	void sendCloseContainer(std::uint8_t containerId);
	void sendUpContainer(std::uint8_t containerId);
	void sendRefreshContainer(std::uint8_t containerId);
	void sendSeekInContainer(std::uint8_t containerId, std::uint16_t firstIndex);
	void sendInspectNpcTrade(std::uint16_t itemId, std::uint16_t count);
	void sendBuyItem(std::uint16_t itemId, std::uint8_t subtype, std::uint16_t amount, bool ignoreCapacity, bool inShoppingBags);
	void sendSellItem(std::uint16_t itemId, std::uint8_t subtype, std::uint16_t amount, bool keepEquipped);
	void sendCloseNpcTrade();
	void sendInspectTrade(bool counterOffer, std::uint8_t index);
	void sendAcceptTrade();
	void sendRejectTrade();
	void sendCloseNpcChannel();
	void sendCreatePrivateChannel();
	void sendJoinAggression(std::uint32_t creatureId);
	void sendInviteToParty(std::uint32_t creatureId);
	void sendJoinParty(std::uint32_t creatureId);
	void sendRevokePartyInvitation(std::uint32_t creatureId);
	void sendPassPartyLeadership(std::uint32_t creatureId);
	void sendLeaveParty();
	void sendAddVip(const std::string& name);
	void sendRemoveVip(std::uint32_t playerId);
	void sendEditText(std::uint32_t windowId, const std::string& text);
	void sendEditList(std::uint32_t listId, std::uint8_t listType, const std::string& text);
	void sendRequestQuestLog();
	void sendRequestQuestLine(std::uint16_t questId);
	void sendAnswerModalDialog(std::uint32_t dialogId, std::uint8_t buttonId, std::uint8_t choiceId);
	std::int32_t getChannelListRequests() const { return m_channelListRequests; }

	// Client messages that nothing in the client sends, named by opcode; they complete the set
	// the servers understand and write exactly their fixed bodies.
	void sendMessage1C();
	void sendMessage28(std::uint8_t kind);
	void sendMessage29(std::uint16_t value, std::uint8_t byte);
	void sendMessage2A();
	void sendMessage2B();
	void sendMessage2C();
	void sendMessage2D();
	void sendMessage73(const Position& position);
	void sendMessage76();
	void sendMessage77(std::uint16_t value, std::uint16_t count);
	void sendMessage81();
	void sendMessage8F(const Position& position, std::uint16_t value, std::uint8_t byte);
	void sendMessage90(const Message90Record& record);
	void sendMessage91(std::uint8_t byte, const std::vector<std::uint16_t>& values);
	void sendMessage92();
	void sendMessage93();
	void sendMessage94(std::uint16_t value);
	void sendMessage95(const Position& position);
	void sendMessage9B();
	void sendMessage9BText(const std::string& text);
	void sendMessage9C(const std::string& text);
	void sendMessage9CSecond(const std::string& text);
	void sendMessage9D();
	void sendMessageA8(bool flag);
	void sendMessageAD();
	void sendMessageB1();
	void sendMessageBA();
	void sendMessageC3(std::uint8_t byte);
	void sendMessageC4();
	void sendMessageC6(bool flag, std::uint8_t byte);
	void sendMessageC7(const std::string& first, std::uint16_t value, const std::string& second, std::uint8_t byte);
	void sendMessageC8();
	void sendMessageC9(std::uint32_t value);
	void sendMessageCA();
	void sendMessageCD(const MessageCDRecord& record);
	void sendMessageCE(std::uint8_t kind, std::uint32_t value);
	void sendMessageCF();
	void sendMessageD0(const std::vector<std::uint16_t>& values);
	void sendMessageD1();
	void sendMessageD5(std::uint8_t byte, std::uint32_t value, bool flag);
	void sendMessageD6(std::uint8_t byte);
	void sendMessageD7();
	void sendMessageD8();
	void sendMessageD9();
	void sendMessageDA(bool flag, const std::vector<RewardCollection>& rewards);
	void sendMessageDB();
	void sendMessageE0(std::uint32_t value, bool flag);
	void sendMessageE1();
	void sendMessageE2(const std::string& text);
	void sendMessageE3(std::uint16_t value);
	void sendMessageE4(std::uint8_t a, std::uint8_t b, std::uint16_t c);
	void sendMessageE5(std::uint8_t kind);
	void sendMessageE6(const std::string& text);
	void sendMessageE6Extended(std::uint8_t kind, const std::string& first, const std::string& second, const std::string& third);
	void sendMessageE7(const std::string& first, std::uint8_t a, std::uint8_t b, const std::string& second, const std::string& third,
		std::uint16_t value, bool flag);
	void sendMessageE7Id(std::uint32_t id);
	void sendMessageE8(const std::string& first, const std::string& second, const std::string& third, const std::string& fourth);
	void sendMessageE8Id(std::uint32_t id);
	void sendMessageEB(std::uint8_t a, std::uint8_t kind, std::uint8_t b);
	void sendMessageEC();
	void sendMessageED(std::uint8_t byte);
	void sendMessageEE(std::uint32_t value);
	void sendMessageEF(const std::string& text, std::uint32_t value);
	void sendMessageF2(std::uint8_t a, std::uint8_t b, const std::string& first, const std::string& second, const std::string& third,
		std::uint32_t c);
	void sendMessageF3(const std::vector<RequestItems>& items);
	void sendMessageF4();
	void sendMessageF5(std::uint16_t value);
	void sendMessageF6(std::uint8_t byte, std::uint16_t first, std::uint16_t second, std::uint32_t value, bool flag);
	void sendMessageF7(std::uint32_t value, std::uint16_t second);
	void sendMessageF8(std::uint32_t value, std::uint16_t first, std::uint16_t second);
	void sendMessageFA(std::uint8_t byte, const std::string& text);
	void sendMessageFB(std::uint8_t a, const std::string& text);
	void sendMessageFC(std::uint32_t value, std::uint8_t kind, const std::string& text);
	void sendMessageFD(std::uint8_t byte);
	void sendMessageFE(std::uint32_t a, std::uint8_t b);

	// The handler of a server opcode at a client version; null when the opcode has none there.
	static Handler findHandler(std::uint8_t opcode, std::uint32_t clientVersion);

	// The mode byte of a server's talk or text message, at the current client version.
	static MessageMode fromWireMessageMode(std::uint8_t wireMode);
	// The mode byte of the client's talk message; INVALID_WIRE_MESSAGE_MODE when the mode has
	// none at the current client version.
	static std::uint8_t toWireMessageMode(MessageMode mode);
	// Whether a talk in the mode names its channel: the server's talk and the client's both carry
	// a u16 channel id behind the mode byte then. A mode without a byte at the version never gets
	// that far.
	static bool talkCarriesChannelId(MessageMode mode);

	// The readers of the records that many messages share. A thing id of 0x61 to 0x63 announces
	// a creature record of that kind, any other an item record. The creature is owned by the map's
	// registry and null when the record names one the client does not know; the map item is
	// never null; the window item is null for an id without a type, and the caller owns both.
	static Thing* readThing(NetworkMessage& message, const Position& position);
	static Creature* readCreature(NetworkMessage& message, std::uint16_t kind);
	static Item* readMapItem(NetworkMessage& message, std::uint16_t id, const Position& position);
	static ItemUI* readItem(NetworkMessage& message, std::uint16_t id);

	std::int32_t getPingsSent() const { return m_pingsSent; }

	// Session messages.
	void parseCreatureRecord(NetworkMessage& message);
	void parseEnterWorld(NetworkMessage& message);
	void parseLoginPending(NetworkMessage& message);
	void parseGmActions(NetworkMessage& message);
	void parseSessionKey(NetworkMessage& message);
	void parseEnterGame(NetworkMessage& message);
	void parseUpdateRequired(NetworkMessage& message);
	void parseLoginError(NetworkMessage& message);
	void parseLoginAdvice(NetworkMessage& message);
	void parseLoginSuccess(NetworkMessage& message);
	void parseLoginTokenError(NetworkMessage& message);
	void parsePing(NetworkMessage& message);
	void parsePingBack(NetworkMessage& message);
	void parseChallenge(NetworkMessage& message);
	void parseEchoBytes(NetworkMessage& message);
	void skipMessage19(NetworkMessage& message);
	void skipMessage29(NetworkMessage& message);
	void skipMessage2A(NetworkMessage& message);
	void skipMessage2B(NetworkMessage& message);
	void skipMessage2C(NetworkMessage& message);
	void skipMessage2D(NetworkMessage& message);
	void skipMessage32(NetworkMessage& message);
	void skipMessageB7(NetworkMessage& message);
	void skipMessageB8(NetworkMessage& message);
	void skipMessageB9(NetworkMessage& message);
	void skipMessageBA(NetworkMessage& message);
	void skipMessageBB(NetworkMessage& message);
	void parseWorldTime(NetworkMessage& message);
	void parseCancelWalk(NetworkMessage& message);
	void parseWalkWait(NetworkMessage& message);
	void parseValidationTimer(NetworkMessage& message);
	void parseLoginWait(NetworkMessage& message);

	// Map and tile messages. The descriptions read the floors, a floor or a tile of an area of the
	// map window and return the run of empty tiles that follows.
	void setMapDescription(NetworkMessage& message, std::int32_t x, std::int32_t y, std::uint8_t z,
		std::int32_t width, std::int32_t height);
	std::uint32_t setFloorDescription(NetworkMessage& message, std::int32_t x, std::int32_t y, std::uint8_t z,
		std::int32_t width, std::int32_t height, std::int32_t offset, std::uint32_t skip);
	std::uint32_t setTileDescription(NetworkMessage& message, const Position& position, std::int32_t offset);
	void parseMapDescription(NetworkMessage& message);
	void parseMapSliceNorth(NetworkMessage& message);
	void parseMapSliceEast(NetworkMessage& message);
	void parseMapSliceSouth(NetworkMessage& message);
	void parseMapSliceWest(NetworkMessage& message);
	void parseTileUpdate(NetworkMessage& message);
	void parseTileAddThing(NetworkMessage& message);
	void parseTileTransformThing(NetworkMessage& message);
	void parseTileRemoveThing(NetworkMessage& message);
	void parseTileMoveCreature(NetworkMessage& message);
	void parseFloorChangeUp(NetworkMessage& message);
	void parseFloorChangeDown(NetworkMessage& message);

	// Container and inventory messages.
	void parseContainerOpen(NetworkMessage& message);
	void parseContainerClose(NetworkMessage& message);
	void parseInventoryTransformItem(NetworkMessage& message);
	void parseInventoryClearItem(NetworkMessage& message);
	void parseContainerAddItem(NetworkMessage& message);
	void parseContainerUpdateItem(NetworkMessage& message);
	void parseContainerRemoveItem(NetworkMessage& message);

	// Trade messages.
	void parseNpcTradeOffer(NetworkMessage& message);
	void parsePlayerGoods(NetworkMessage& message);
	void parseCloseNpcTrade(NetworkMessage& message);
	void parseTradeOwn(NetworkMessage& message);
	void parseTradeCounter(NetworkMessage& message);
	void parseCloseTrade(NetworkMessage& message);

	// Messages that open dialogs or fill lists.
	void parseDeath(NetworkMessage& message);
	void parseEditTextWindow(NetworkMessage& message);
	void parseEditList(NetworkMessage& message);
	void parseOutfitWindow(NetworkMessage& message);
	void parseVipAdd(NetworkMessage& message);
	void parseVipState(NetworkMessage& message);
	void parseVipGroups(NetworkMessage& message);
	void parseTutorialHint(NetworkMessage& message);
	void parseQuestLog(NetworkMessage& message);
	void parseQuestLine(NetworkMessage& message);
	void parseModalDialog(NetworkMessage& message);
	void parseMapMark(NetworkMessage& message);
	void parseAutomapData(NetworkMessage& message);

	// Creature messages.
	void skipMessage80(NetworkMessage& message);
	void parseCreatureMark(NetworkMessage& message);
	void parseCreatureTrappers(NetworkMessage& message);
	void parseCreatureUpdate(NetworkMessage& message);
	void parseCreatureHealth(NetworkMessage& message);
	void parseCreatureLight(NetworkMessage& message);
	void parseCreatureOutfit(NetworkMessage& message);
	void parseCreatureSpeed(NetworkMessage& message);
	void parseCreatureSkull(NetworkMessage& message);
	void parseCreatureParty(NetworkMessage& message);
	void parseCreatureUnpassable(NetworkMessage& message);
	void parseCreatureMarks(NetworkMessage& message);
	void parseCreatureHelpers(NetworkMessage& message);
	void skipMessage94(NetworkMessage& message);
	void parseCreatureType(NetworkMessage& message);

	// World light, magic effects, missiles and floating texts.
	void parseWorldLight(NetworkMessage& message);
	void parseMagicEffect(NetworkMessage& message);
	void parseMagicEffects(NetworkMessage& message);
	void parseAnimatedText(NetworkMessage& message);
	void parseRemoveMagicEffect(NetworkMessage& message);
	void parseDistanceEffect(NetworkMessage& message);

	// Speech, channels and text messages.
	void parseTalk(NetworkMessage& message);
	void parseChannelList(NetworkMessage& message);
	void parseOpenChannel(NetworkMessage& message);
	void parseOpenPrivateChannel(NetworkMessage& message);
	void parseOpenOwnChannel(NetworkMessage& message);
	void parseCloseChannel(NetworkMessage& message);
	void parseTextMessage(NetworkMessage& message);
	void parseChannelEvent(NetworkMessage& message);

	// Player state messages.
	void parsePlayerStats(NetworkMessage& message);
	void parsePlayerSkills(NetworkMessage& message);
	void parseConditionIcons(NetworkMessage& message);
	void parseCancelTarget(NetworkMessage& message);
	void parsePlayerModes(NetworkMessage& message);
	void parseSpellDelay(NetworkMessage& message);
	void parseSpellGroupDelay(NetworkMessage& message);
	void parseMultiUseDelay(NetworkMessage& message);
	void skipMessage9F(NetworkMessage& message);
	void skipMessageA8(NetworkMessage& message);
	void skipMessageA9(NetworkMessage& message);

	// Messages the client only steps over, reading exactly their fields; 0xDA can show an error.
	void skipMessage98(NetworkMessage& message);
	void skipMessage99(NetworkMessage& message);
	void skipMessage9A(NetworkMessage& message);
	void skipMessage9B(NetworkMessage& message);
	void skipMessage9C(NetworkMessage& message);
	void skipMessage9D(NetworkMessage& message);
	void skipMessage9E(NetworkMessage& message);
	void skipMessageC0(NetworkMessage& message);
	void skipMessageC1(NetworkMessage& message);
	void skipMessageC3(NetworkMessage& message);
	void skipMessageC4(NetworkMessage& message);
	void skipMessageC5(NetworkMessage& message);
	void skipMessageC6(NetworkMessage& message);
	void skipMessageC7(NetworkMessage& message);
	void skipMessageC9(NetworkMessage& message);
	void skipMessageCA(NetworkMessage& message);
	void skipMessageCB(NetworkMessage& message);
	void skipMessageCC(NetworkMessage& message);
	void skipMessageCD(NetworkMessage& message);
	void skipMessageCE(NetworkMessage& message);
	void skipMessageCF(NetworkMessage& message);
	void skipMessageD0(NetworkMessage& message);
	void skipMessageD1(NetworkMessage& message);
	void skipMessageD5(NetworkMessage& message);
	void skipMessageD6(NetworkMessage& message);
	void skipMessageD7(NetworkMessage& message);
	void skipMessageD8(NetworkMessage& message);
	void skipMessageD9(NetworkMessage& message);
	void skipMessageDB(NetworkMessage& message);
	void skipMessageDE(NetworkMessage& message);
	void skipMessageDF(NetworkMessage& message);
	void parseCharacterData(NetworkMessage& message);
	void skipMessage74(NetworkMessage& message);
	void skipMessage75(NetworkMessage& message);
	void skipMessage76(NetworkMessage& message);
	void skipMessage77(NetworkMessage& message);
	void skipMessageAEOld(NetworkMessage& message);
	void skipMessageAE(NetworkMessage& message);
	void skipMessageAF(NetworkMessage& message);
	void skipMessageB0(NetworkMessage& message);
	void skipMessageB1Old(NetworkMessage& message);
	void skipMessageB1(NetworkMessage& message);
	void skipMessageE0(NetworkMessage& message);
	void skipMessageE1(NetworkMessage& message);
	void skipMessageE2(NetworkMessage& message);
	void skipMessageE3(NetworkMessage& message);
	void skipMessageE4(NetworkMessage& message);
	void skipMessageE5(NetworkMessage& message);
	void skipMessageE6(NetworkMessage& message);
	void skipMessageE7(NetworkMessage& message);
	void skipMessageE8(NetworkMessage& message);
	void skipMessageE9(NetworkMessage& message);
	void skipMessageEA(NetworkMessage& message);
	void skipMessageEB(NetworkMessage& message);
	void skipMessageEC(NetworkMessage& message);
	void skipMessageED(NetworkMessage& message);
	void skipMessageEE(NetworkMessage& message);
	void skipMessageF2(NetworkMessage& message);
	void skipMessageF4(NetworkMessage& message);
	void skipMessageF5(NetworkMessage& message);
	void skipMessageF6(NetworkMessage& message);
	void skipMessageF7(NetworkMessage& message);
	void skipMessageF8(NetworkMessage& message);
	void skipMessageF9(NetworkMessage& message);
	void skipMessageFB(NetworkMessage& message);
	void skipMessageFC(NetworkMessage& message);
	void skipMessageFD(NetworkMessage& message);
	void skipMessageFE(NetworkMessage& message);

private:
	friend struct ProtocolGameTestAccess;

	// Sends the login message, or tells the player and closes the connection, which deletes this
	// object, when it cannot go out; false then.
	bool login(std::uint32_t challengeTimestamp, std::uint8_t challengeRandom);
	// Sets the engine's in-game state once per connection.
	void enterGame();
	void readLoginData(NetworkMessage& message);
	void sendOpcodeOnly(std::uint8_t opcode);
	// An answer to the pings sent; once they are all answered, the latency of the last one is shown.
	void countPingAnswer(bool throughChannelList);
	// The things of one tile up to its end marker, placed on the tile when there is one.
	std::uint32_t readTileEntries(NetworkMessage& message, const Position& position, Tile* tile);
	void readMapSlice(NetworkMessage& message, std::uint8_t direction);
	void readFloors(NetworkMessage& message, std::int32_t first, std::int32_t last, std::int32_t firstOffset);
	// Invitation and exclusion share their form; an empty name sends nothing.
	void sendChannelMember(std::uint8_t opcode, const std::string& name, std::uint16_t channelId);

	std::int32_t m_channelListRequests = 0;
	std::int32_t m_pingsAnswered = 0;
	std::int32_t m_pingsSent = 0;
	TickStamp m_pingSentAt = 0;
	ConnectionFailure m_failure;
	bool m_messageReceived = false;
	// A server answers one login; a later challenge must not send the credentials and a new key again.
	bool m_loginSent = false;
	// The current life was entered: the login message and the enter message after it both say so,
	// and only the first enters. A new one begins with the server's next enter message after the
	// player answered a death with Ok, on the same connection; not after the death alone, or a
	// server sending deaths and entries in turn would rebuild the whole game for every pair.
	bool m_lifeEntered = false;
};
