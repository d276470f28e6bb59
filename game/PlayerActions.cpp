/*
 * Sends the player's actions to the server. Nearly every method hands a ProtocolGame builder and
 * its arguments to send, which asks sendingProtocol for a usable protocol and drops the action
 * silently when there is none. Most methods only forward a request and change nothing in the
 * client. setTarget is the main exception: it keeps the attack and follow targets and their
 * sequence number, which must stay in step with what is sent. sendLogout also clears client state
 * around its message.
 */
#include "game/Game.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "net/Connection.h"
#include "net/ProtocolGame.h"
#include "ui/dialogs/CharacterList.h"
#include "world/Creature.h"

namespace
{
const std::uint32_t TARGET_IDS_FROM_VERSION = 963;
}

// The builder is a pointer to a ProtocolGame method, called with the arguments in the given order.
// Its type is deduced, so an overloaded method cannot be named here without a cast. The template's
// body is in this source file, so other files cannot instantiate it and go through the named
// methods instead.
template<typename Builder, typename... Arguments>
void Game::send(Builder builder, const Arguments&... arguments)
{
	if(ProtocolGame* protocol = sendingProtocol())
		(protocol->*builder)(arguments...);
}

ProtocolGame* Game::sendingProtocol()
{
	// Each condition guards the next step: a connection may have no protocol, that protocol may
	// not be the game's, and the game's may not be ready to send. Callers in this file ask again
	// for each action instead of keeping the pointer.
	if(!g_engine.isInGame() || !g_connection)
		return nullptr;
	Protocol* protocol = g_connection->getProtocol();
	ProtocolGame* game = protocol ? protocol->getProtocolGame() : nullptr;
	return game && game->canSend() ? game : nullptr;
}

void Game::sendPing()
{
	send(&ProtocolGame::sendPing);
}

void Game::sendPingBack()
{
	send(&ProtocolGame::sendPingBack);
}

void Game::sendValidationCounter(std::uint16_t count)
{
	send(&ProtocolGame::sendValidationCounter, count);
}

void Game::sendTurn(std::uint8_t direction)
{
	using Builder = void (ProtocolGame::*)();
	// The index is the direction: 0 north, 1 east, 2 south, 3 west. The declared element type also
	// fixes the signature, so the call below needs no arguments.
	static const Builder TURNS[] = {&ProtocolGame::sendTurnNorth, &ProtocolGame::sendTurnEast, &ProtocolGame::sendTurnSouth,
		&ProtocolGame::sendTurnWest};
	// A direction past the table is ignored before it can be used as an index.
	if(direction >= 4)
		return;
	if(ProtocolGame* protocol = sendingProtocol())
		(protocol->*TURNS[direction])();
}

// Shared by attacking and following, with attack choosing the role. A null creature cancels the
// target, and as the other target is always dropped too, it leaves the player with neither.
void Game::setTarget(const Creature* creature, bool attack)
{
	// A chase walks on its own, so it ends the walk to the clicked square; a follow always does.
	if(!m_walkQueue.empty() && (!attack || g_engine.getChaseMode() == CHASE_MODE_CHASE))
		stopAutoWalk();
	// Read before the number changes, because cancelling the other target must carry the number it
	// was requested with. Following creature 20 and then attacking 30 sends follow 0 with 20, then
	// attack 30 with 30. On an older server whose count stood at 5, the two messages carry 5 and
	// 6.
	const std::uint32_t previousSequence = m_targetSequence;
	const std::uint32_t targetId = creature ? creature->getId() : 0;
	// References to the two members, so that the code below serves both roles; writing to them
	// changes Game itself.
	std::uint32_t& target = attack ? m_attackTargetId : m_followTargetId;
	std::uint32_t& other = attack ? m_followTargetId : m_attackTargetId;
	target = targetId;
	// Older servers count the requests; newer ones take the target's id, and a cancel keeps it.
	if(ProtocolGame::getClientVersion() < TARGET_IDS_FROM_VERSION)
		++m_targetSequence;
	else if(targetId != 0)
		m_targetSequence = targetId;
	// The targets and the number are updated even when nothing can be sent; only the messages
	// depend on the protocol.
	if(ProtocolGame* protocol = sendingProtocol())
	{
		// Attacking and following exclude each other: the other target is cancelled first.
		if(other != 0)
			(protocol->*(attack ? &ProtocolGame::sendFollow : &ProtocolGame::sendAttack))(0, previousSequence);
		(protocol->*(attack ? &ProtocolGame::sendAttack : &ProtocolGame::sendFollow))(targetId, m_targetSequence);
	}
	// Cleared last, as the test above needs the old value to know whether a cancel must be sent.
	other = 0;
}

void Game::sendAttack(const Creature* creature)
{
	setTarget(creature, true);
}

void Game::sendFollow(const Creature* creature)
{
	setTarget(creature, false);
}

void Game::sendLogout()
{
	// This and the counter come before the in-game test, so a pending reconnect is dropped even
	// when the player is not in the game. The counter then goes nowhere, because send makes the
	// same test.
	clearCharacterListReconnect();
	sendValidationCounter(m_validationTimer);
	if(!g_engine.isInGame())
		return;
	// Sent after the validation counter. If the protocol cannot send, the logout is dropped, but
	// the GM actions are still cleared.
	if(ProtocolGame* protocol = sendingProtocol())
		protocol->sendLogout();
	clearGmActions();
}

void Game::sendEnterGame()
{
	send(&ProtocolGame::sendEnterNewLife);
}

void Game::sendAutoWalk(const std::vector<Direction>& path)
{
	send(&ProtocolGame::sendAutoWalk, path);
}

void Game::sendWalk(Direction direction)
{
	send(&ProtocolGame::sendWalk, direction);
}

void Game::sendFightModes()
{
	// The four modes always travel together and are read from the engine here, so a changed mode
	// must be stored there before this is called.
	send(&ProtocolGame::sendFightModes, g_engine.getAttackMode(), g_engine.getChaseMode(), g_engine.getSecureMode(),
		g_engine.getPvpMode());
}

void Game::sendStop()
{
	send(&ProtocolGame::sendStop);
}

void Game::sendMove(const Position& from, std::uint16_t thingId, std::uint8_t stackPos, const Position& to, std::uint16_t count)
{
	// Nothing moves in the client here; this only asks for the move.
	send(&ProtocolGame::sendMove, from, thingId, stackPos, to, count);
}

void Game::sendRequestTrade(const Position& position, std::uint16_t itemId, std::uint8_t stackPos, std::uint32_t playerId)
{
	send(&ProtocolGame::sendRequestTrade, position, itemId, stackPos, playerId);
}

void Game::sendUseItem(const Position& position, std::uint16_t itemId, std::uint8_t stackPos, std::uint8_t index)
{
	send(&ProtocolGame::sendUseItem, position, itemId, stackPos, index);
}

void Game::sendUseItemWith(const Position& from, std::uint16_t fromId, std::uint8_t fromStackPos, const Position& to,
	std::uint16_t toId, std::uint8_t toStackPos)
{
	// The source's three values come first, then the target's. Both groups have the same types, so
	// swapping them would compile without an error.
	send(&ProtocolGame::sendUseItemWith, from, fromId, fromStackPos, to, toId, toStackPos);
}

void Game::sendUseOnCreature(const Position& position, std::uint16_t itemId, std::uint8_t stackPos, std::uint32_t creatureId)
{
	send(&ProtocolGame::sendUseOnCreature, position, itemId, stackPos, creatureId);
}

void Game::sendRotateItem(const Position& position, std::uint16_t itemId, std::uint8_t stackPos)
{
	send(&ProtocolGame::sendRotateItem, position, itemId, stackPos);
}

void Game::sendWrapItem(const Position& position, std::uint16_t itemId, std::uint8_t stackPos)
{
	send(&ProtocolGame::sendWrapItem, position, itemId, stackPos);
}

void Game::sendLook(const Position& position, std::uint16_t thingId, std::uint8_t stackPos)
{
	send(&ProtocolGame::sendLook, position, thingId, stackPos);
}

void Game::sendLookAtCreature(std::uint32_t creatureId)
{
	send(&ProtocolGame::sendLookAtCreature, creatureId);
}

void Game::sendBrowseField(const Position& position)
{
	send(&ProtocolGame::sendBrowseField, position);
}

void Game::sendCloseContainer(std::uint8_t id)
{
	// The client's own copy of the container is left as it is; only the request goes out.
	send(&ProtocolGame::sendCloseContainer, id);
}

void Game::sendUpContainer(std::uint8_t id)
{
	send(&ProtocolGame::sendUpContainer, id);
}

void Game::sendRefreshContainer(std::uint8_t id)
{
	// OpenContainer::removeItem calls this when an item leaves a full page and the server does not
	// support container pages.
	send(&ProtocolGame::sendRefreshContainer, id);
}

void Game::sendSeekInContainer(std::uint8_t id, std::uint16_t firstIndex)
{
	send(&ProtocolGame::sendSeekInContainer, id, firstIndex);
}

void Game::sendInspectNpcTrade(std::uint16_t itemId, std::uint16_t count)
{
	send(&ProtocolGame::sendInspectNpcTrade, itemId, count);
}

void Game::sendBuyItem(std::uint16_t itemId, std::uint8_t subtype, std::uint16_t amount)
{
	// The last two choices are not the caller's: they are the engine's options at the moment of
	// buying.
	send(&ProtocolGame::sendBuyItem, itemId, subtype, amount, g_engine.getIgnoreCapacity(), g_engine.getBuyWithBackpacks());
}

void Game::sendSellItem(std::uint16_t itemId, std::uint8_t subtype, std::uint16_t amount)
{
	// Whether equipped items are kept is likewise read from the options at the moment of selling.
	send(&ProtocolGame::sendSellItem, itemId, subtype, amount, g_engine.getKeepEquipped());
}

void Game::sendCloseNpcTrade()
{
	send(&ProtocolGame::sendCloseNpcTrade);
}

void Game::sendInspectTrade(bool counterOffer, std::uint8_t index)
{
	send(&ProtocolGame::sendInspectTrade, counterOffer, index);
}

void Game::sendAcceptTrade()
{
	send(&ProtocolGame::sendAcceptTrade);
}

void Game::sendRejectTrade()
{
	send(&ProtocolGame::sendRejectTrade);
}

void Game::sendTalk(MessageMode mode, std::uint16_t channel, const std::string& receiver, const std::string& text)
{
	// Channel and receiver are both passed on for every mode; nothing here checks which of them
	// the mode needs.
	send(&ProtocolGame::sendTalk, mode, channel, receiver, text);
}

void Game::sendRequestChannels()
{
	send(&ProtocolGame::sendRequestChannels);
}

void Game::sendJoinChannel(std::uint16_t channel)
{
	send(&ProtocolGame::sendJoinChannel, channel);
}

void Game::sendLeaveChannel(std::uint16_t channel)
{
	send(&ProtocolGame::sendLeaveChannel, channel);
}

void Game::sendOpenPrivateChannel(const std::string& name)
{
	send(&ProtocolGame::sendOpenPrivateChannel, name);
}

void Game::sendCloseNpcChannel()
{
	send(&ProtocolGame::sendCloseNpcChannel);
}

void Game::sendCreatePrivateChannel()
{
	send(&ProtocolGame::sendCreatePrivateChannel);
}

void Game::sendInviteToChannel(const std::string& name, std::int32_t channel)
{
	// Chat ids are 32-bit and signed, but the builder gets 16 bits, so the channel must lie within
	// 0 to 65,535; anything else would wrap to a different id.
	send(&ProtocolGame::sendInviteToChannel, name, std::uint16_t(channel));
}

void Game::sendExcludeFromChannel(const std::string& name, std::int32_t channel)
{
	// The same range applies to the channel here.
	send(&ProtocolGame::sendExcludeFromChannel, name, std::uint16_t(channel));
}

void Game::sendJoinAggression(std::uint32_t creatureId)
{
	send(&ProtocolGame::sendJoinAggression, creatureId);
}

void Game::sendInviteToParty(std::uint32_t creatureId)
{
	send(&ProtocolGame::sendInviteToParty, creatureId);
}

void Game::sendJoinParty(std::uint32_t creatureId)
{
	send(&ProtocolGame::sendJoinParty, creatureId);
}

void Game::sendRevokePartyInvitation(std::uint32_t creatureId)
{
	send(&ProtocolGame::sendRevokePartyInvitation, creatureId);
}

void Game::sendPassPartyLeadership(std::uint32_t creatureId)
{
	send(&ProtocolGame::sendPassPartyLeadership, creatureId);
}

void Game::sendLeaveParty()
{
	send(&ProtocolGame::sendLeaveParty);
}

void Game::sendAddVip(const std::string& name)
{
	send(&ProtocolGame::sendAddVip, name);
}

void Game::sendRemoveVip(std::uint32_t playerId)
{
	send(&ProtocolGame::sendRemoveVip, playerId);
}

void Game::sendEditVip(std::uint32_t playerId, const std::string& description, std::uint32_t icon, bool notifyLogin,
	const std::vector<std::uint8_t>& groups)
{
	send(&ProtocolGame::sendEditVip, playerId, description, icon, notifyLogin, groups);
}

void Game::sendEditVipGroup(std::uint8_t action, std::uint8_t groupId, const std::string& name)
{
	send(&ProtocolGame::sendEditVipGroup, action, groupId, name);
}

void Game::sendEditText(std::uint32_t windowId, const std::string& text)
{
	send(&ProtocolGame::sendEditText, windowId, text);
}

void Game::sendEditList(std::uint32_t listId, std::uint8_t listType, const std::string& text)
{
	send(&ProtocolGame::sendEditList, listId, listType, text);
}

void Game::sendRequestOutfit()
{
	send(&ProtocolGame::sendRequestOutfit);
}

void Game::sendChangeOutfit(std::uint16_t lookType, std::uint8_t head, std::uint8_t body, std::uint8_t legs, std::uint8_t feet,
	std::uint8_t addons, std::uint16_t mount)
{
	// Head, body, legs, feet and addons are all bytes, so only their order tells them apart; a
	// swap would compile and dress the player wrongly.
	send(&ProtocolGame::sendChangeOutfit, lookType, head, body, legs, feet, addons, mount);
}

void Game::sendMount(std::uint8_t mount)
{
	// Reduced to a flag: 0 becomes false and any other value true.
	send(&ProtocolGame::sendMount, mount != 0);
}

void Game::sendRequestQuestLog()
{
	send(&ProtocolGame::sendRequestQuestLog);
}

void Game::sendRequestQuestLine(std::uint16_t questId)
{
	send(&ProtocolGame::sendRequestQuestLine, questId);
}

void Game::sendAnswerModalDialog(std::uint32_t dialogId, std::uint8_t buttonId, std::uint8_t choiceId)
{
	// The button and the choice are both bytes, so their order must match the builder's.
	send(&ProtocolGame::sendAnswerModalDialog, dialogId, buttonId, choiceId);
}

void Game::sendMessageA8(bool flag)
{
	send(&ProtocolGame::sendMessageA8, flag);
}

void Game::sendMessage77(std::uint16_t value, std::uint16_t count)
{
	// The same care applies to these two 16-bit values.
	send(&ProtocolGame::sendMessage77, value, count);
}

void Game::sendMessage95(const Position& position)
{
	send(&ProtocolGame::sendMessage95, position);
}
