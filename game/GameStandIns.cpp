/*
 * Answers the session's walking, item, chat, party and dialog requests by recording them. Every
 * method hands its own name and its arguments, in declared order, to recordStandInCall and
 * returns. None of them changes a member of Game, checks its arguments or tests a feature, so a
 * caller gets no result and sees no effect on the session. The name is a plain string that the
 * compiler does not compare with the method, so the two must be renamed together.
 */
#include "game/Game.h"

#include "foundation/StandInCalls.h"

// What needs the game connection, the walking or the chat is recorded until they are
// built.

void Game::walkInDirection(Direction direction)
{
	recordStandInCall("walkInDirection", direction);
}

void Game::walkNextStep()
{
	recordStandInCall("walkNextStep");
}

// Named like an event, yet handled like the requests: the step is recorded and moves nothing here.
void Game::onPlayerStep(Direction direction)
{
	recordStandInCall("onPlayerStep", direction);
}

void Game::releaseWalkKey()
{
	recordStandInCall("releaseWalkKey");
}

void Game::sendWalk(Direction direction)
{
	recordStandInCall("sendWalk", direction);
}

// Recorded even if no walk is under way, as no walking state is consulted.
void Game::stopAutoWalk()
{
	recordStandInCall("stopAutoWalk");
}

void Game::autoWalk(const Position& destination)
{
	recordStandInCall("autoWalk", destination);
}

// The value is 8 bits wide, unlike the 16-bit mount of sendChangeOutfit: passing 300 here would
// arrive as 44.
void Game::sendMount(std::uint8_t mount)
{
	recordStandInCall("sendMount", mount);
}

void Game::stopCurrentAction()
{
	recordStandInCall("stopCurrentAction");
}

void Game::sendRequestQuestLog()
{
	recordStandInCall("sendRequestQuestLog");
}

void Game::sendRequestOutfit()
{
	recordStandInCall("sendRequestOutfit");
}

// Takes the look in the same order as onOutfitWindow, from lookType through mount. Four
// neighbouring parameters share one type, so the compiler would not notice a swap.
void Game::sendChangeOutfit(std::uint16_t lookType, std::uint8_t head, std::uint8_t body, std::uint8_t legs,
	std::uint8_t feet, std::uint8_t addons, std::uint16_t mount)
{
	recordStandInCall("sendChangeOutfit", lookType, head, body, legs, feet, addons, mount);
}

void Game::sendEnterGame()
{
	recordStandInCall("sendEnterGame");
}

// dialogId has the type of the id that onModalDialog receives; buttonId and choiceId are both 8
// bits wide and easy to exchange unnoticed.
void Game::sendAnswerModalDialog(std::uint32_t dialogId, std::uint8_t buttonId, std::uint8_t choiceId)
{
	recordStandInCall("sendAnswerModalDialog", dialogId, buttonId, choiceId);
}

void Game::sendRequestQuestLine(std::uint16_t questId)
{
	recordStandInCall("sendRequestQuestLine", questId);
}

void Game::sendEditText(std::uint32_t windowId, const std::string& text)
{
	recordStandInCall("sendEditText", windowId, text);
}

// The id comes before the type here, while onEditList takes the type first. Both are integers, so
// arguments in the wrong order would compile, and an id above 255 would be cut to 8 bits.
void Game::sendEditList(std::uint32_t listId, std::uint8_t listType, const std::string& text)
{
	recordStandInCall("sendEditList", listId, listType, text);
}

// Has no parameters, so the record shows that the modes were to be sent but not their values.
void Game::sendFightModes()
{
	recordStandInCall("sendFightModes");
}

// Channel and receiver are both recorded whatever the mode is.
void Game::sendTalk(MessageMode mode, std::uint16_t channel, const std::string& receiver, const std::string& text)
{
	recordStandInCall("sendTalk", mode, channel, receiver, text);
}

void Game::sendRequestChannels()
{
	recordStandInCall("sendRequestChannels");
}

void Game::sendOpenPrivateChannel(const std::string& name)
{
	recordStandInCall("sendOpenPrivateChannel", name);
}

// openHelpChannel ends here, with its id already narrowed to 16 bits.
void Game::sendJoinChannel(std::uint16_t channel)
{
	recordStandInCall("sendJoinChannel", channel);
}

void Game::sendCreatePrivateChannel()
{
	recordStandInCall("sendCreatePrivateChannel");
}

void Game::sendLeaveChannel(std::uint16_t channel)
{
	recordStandInCall("sendLeaveChannel", channel);
}

// Needs no channel id, unlike sendLeaveChannel.
void Game::sendCloseNpcChannel()
{
	recordStandInCall("sendCloseNpcChannel");
}

// The channel is a signed 32-bit value here and in sendExcludeFromChannel, but unsigned 16-bit
// when joining or leaving.
void Game::sendInviteToChannel(const std::string& name, std::int32_t channel)
{
	recordStandInCall("sendInviteToChannel", name, channel);
}

void Game::sendExcludeFromChannel(const std::string& name, std::int32_t channel)
{
	recordStandInCall("sendExcludeFromChannel", name, channel);
}

void Game::sendAddVip(const std::string& name)
{
	recordStandInCall("sendAddVip", name);
}

void Game::sendLook(const Position& position, std::uint16_t thingId, std::uint8_t stackPos)
{
	recordStandInCall("sendLook", position, thingId, stackPos);
}

// Names the creature by id alone, where sendLook needs a position, a thing id and a stack
// position.
void Game::sendLookAtCreature(std::uint32_t creatureId)
{
	recordStandInCall("sendLookAtCreature", creatureId);
}

void Game::sendUseItem(const Position& position, std::uint16_t itemId, std::uint8_t stackPos, std::uint8_t index)
{
	recordStandInCall("sendUseItem", position, itemId, stackPos, index);
}

// The source triple comes first and the target triple second. Both have the same types, so
// exchanging them would compile and reverse the use.
void Game::sendUseItemWith(const Position& from, std::uint16_t fromId, std::uint8_t fromStackPos, const Position& to, std::uint16_t toId, std::uint8_t toStackPos)
{
	recordStandInCall("sendUseItemWith", from, fromId, fromStackPos, to, toId, toStackPos);
}

// The position, item id and stack position describe the item; the target is given only by its
// creature id.
void Game::sendUseOnCreature(const Position& position, std::uint16_t itemId, std::uint8_t stackPos, std::uint32_t creatureId)
{
	recordStandInCall("sendUseOnCreature", position, itemId, stackPos, creatureId);
}

void Game::sendRequestTrade(const Position& position, std::uint16_t itemId, std::uint8_t stackPos, std::uint32_t playerId)
{
	recordStandInCall("sendRequestTrade", position, itemId, stackPos, playerId);
}

// Only the source carries an id and a stack position; the destination is a bare position, followed
// by the count.
void Game::sendMove(const Position& from, std::uint16_t thingId, std::uint8_t stackPos, const Position& to, std::uint16_t count)
{
	recordStandInCall("sendMove", from, thingId, stackPos, to, count);
}

void Game::sendCloseContainer(std::uint8_t id)
{
	recordStandInCall("sendCloseContainer", id);
}

void Game::sendUpContainer(std::uint8_t id)
{
	recordStandInCall("sendUpContainer", id);
}

// The index is 16 bits wide, so it can go past 255 although the container id cannot.
void Game::sendSeekInContainer(std::uint8_t id, std::uint16_t firstIndex)
{
	recordStandInCall("sendSeekInContainer", id, firstIndex);
}

void Game::sendRefreshContainer(std::uint8_t id)
{
	recordStandInCall("sendRefreshContainer", id);
}

void Game::sendRotateItem(const Position& position, std::uint16_t itemId, std::uint8_t stackPos)
{
	recordStandInCall("sendRotateItem", position, itemId, stackPos);
}

void Game::sendWrapItem(const Position& position, std::uint16_t itemId, std::uint8_t stackPos)
{
	recordStandInCall("sendWrapItem", position, itemId, stackPos);
}

void Game::sendBrowseField(const Position& position)
{
	recordStandInCall("sendBrowseField", position);
}

// The party requests name the other side by creature id, and only sendLeaveParty does without one.
void Game::sendInviteToParty(std::uint32_t creatureId)
{
	recordStandInCall("sendInviteToParty", creatureId);
}

void Game::sendJoinParty(std::uint32_t creatureId)
{
	recordStandInCall("sendJoinParty", creatureId);
}

void Game::sendRevokePartyInvitation(std::uint32_t creatureId)
{
	recordStandInCall("sendRevokePartyInvitation", creatureId);
}

void Game::sendPassPartyLeadership(std::uint32_t creatureId)
{
	recordStandInCall("sendPassPartyLeadership", creatureId);
}

void Game::sendJoinAggression(std::uint32_t creatureId)
{
	recordStandInCall("sendJoinAggression", creatureId);
}

void Game::sendLeaveParty()
{
	recordStandInCall("sendLeaveParty");
}
