/*
 * Builds the messages the client sends to the game server. A send method typically opens a
 * NetworkMessage behind the header space, writes an opcode and its fields in wire order and passes
 * it to send; requests without a body go through sendOpcodeOnly, and common shapes through the
 * helpers at the top. Features and client version decide on optional fields and widths, which have
 * to match what the server reads since nothing in a message names its fields. The ping counters
 * are the state kept here, and countPingAnswer completes them when the answer comes in.
 */
#include "net/ProtocolGame.h"

#include "game/Game.h"
#include "game/GameFeature.h"

#include <SDL.h>
#include <algorithm>

namespace
{
// Longest path sent in one message; it also keeps the step count within its single byte.
const std::uint8_t MAX_AUTOWALK_STEPS = 127;
// Counted in bytes of the string. Longer text is dropped whole by sendTalk, not cut.
const std::size_t MAX_TALK_LENGTH = 255;

// Counts and amounts grow to 16 bits with the servers that allow stacks above 255.
void addCount(NetworkMessage& message, std::uint16_t count)
{
	// Without the feature a count has to fit in a byte: the cast keeps the low eight bits, so 300
	// would go out as 44.
	if(hasFeature(FeatureItemCountU16))
		message.addU16(count);
	else
		message.addU8(std::uint8_t(count));
}

// The autowalk step codes run counter-clockwise from east; anything else is 0.
std::uint8_t stepCode(Direction direction)
{
	// Indexed by the value of Direction, so the entries must stay in the order of that enum: the
	// four straight directions from north clockwise, then southwest, southeast, northwest and
	// northeast. North, for example, is 0 and gives 3.
	static const std::uint8_t CODES[] = {3, 1, 7, 5, 6, 8, 4, 2};
	return direction < 8 ? CODES[direction] : 0;
}

std::uint8_t walkOpcode(Direction direction)
{
	// Uses the same enum order as CODES above; a change to Direction has to be carried into both
	// tables.
	static const std::uint8_t OPCODES[] = {0x65, 0x66, 0x67, 0x68, 0x6C, 0x6B, 0x6D, 0x6A};
	// The bound keeps a value outside the eight directions from reading past the table; such a
	// value gets the fallback opcode.
	return direction < 8 ? OPCODES[direction] : 0x69;
}

bool talkNamesReceiver(MessageMode mode)
{
	// For these modes sendTalk writes a name where others may have a channel id, so a mode belongs
	// here just when the server expects that string.
	return mode == MessageMode::PrivateTo || mode == MessageMode::RedPrivateTo || mode == MessageMode::AuxReply;
}

// The shapes that many client messages share: a thing on a square, or one id after the opcode.
void sendThingAt(ProtocolGame& protocol, std::uint8_t opcode, const Position& position, std::uint16_t thingId, std::uint8_t stackPosition)
{
	// The header size has to come from the protocol in use, because the framing ahead of the
	// opcode depends on the connection.
	NetworkMessage message(protocol.getHeaderSize());
	message.addU8(opcode);
	message.addPosition(position);
	message.addU16(thingId);
	message.addU8(stackPosition);
	protocol.send(message);
}

void sendU32Body(ProtocolGame& protocol, std::uint8_t opcode, std::uint32_t value)
{
	NetworkMessage message(protocol.getHeaderSize());
	message.addU8(opcode);
	message.addU32(value);
	protocol.send(message);
}

void sendU8Body(ProtocolGame& protocol, std::uint8_t opcode, std::uint8_t value)
{
	NetworkMessage message(protocol.getHeaderSize());
	message.addU8(opcode);
	message.addU8(value);
	protocol.send(message);
}

// For requests that consist of one name or text. Nothing is checked here, so an empty string is
// sent as such.
void sendStringBody(ProtocolGame& protocol, std::uint8_t opcode, const std::string& text)
{
	NetworkMessage message(protocol.getHeaderSize());
	message.addU8(opcode);
	message.addString(text);
	protocol.send(message);
}
} // namespace

void ProtocolGame::sendLogout()
{
	sendOpcodeOnly(0x14);
}

void ProtocolGame::sendPing()
{
	// Unequal counters mean an answer is still due. Holding back the next ping keeps a single one
	// under way, so m_pingSentAt belongs to the answer that arrives next.
	if(m_pingsSent != m_pingsAnswered)
		return;
	// Without a ping of their own, servers answer the channel-list request, which then stands in.
	sendOpcodeOnly(hasFeature(FeaturePing) ? 0x1D : 0x97);
	// With 4 sent and 4 answered this makes 5 and 4; the answer brings them level again, which is
	// when countPingAnswer takes the time.
	++m_pingsSent;
	// Kept in full 64-bit ticks, the same clock that countPingAnswer subtracts this from.
	m_pingSentAt = SDL_GetTicks64();
}

void ProtocolGame::sendValidationCounter(std::uint16_t counter)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0xE9);
	message.addU16(counter);
	send(message);
}

void ProtocolGame::sendAutoWalk(const std::vector<Direction>& path)
{
	// No message goes out for an empty path, so this call cannot be used to stop a walk.
	if(path.empty())
		return;
	// A longer path is sent in part; the caller has to send the rest later if it is still wanted.
	const std::size_t steps = std::min<std::size_t>(MAX_AUTOWALK_STEPS, path.size());
	NetworkMessage message(getHeaderSize());
	message.addU8(0x64);
	message.addU8(std::uint8_t(steps));
	// The path is stored with its first step at the end, so it is read backwards. For 200 steps,
	// path[199] goes out first and path[73] last, which leaves the 73 entries nearest the goal
	// unsent.
	for(std::size_t i = 0; i < steps; ++i)
		message.addU8(stepCode(path[path.size() - 1 - i]));
	send(message);
}

void ProtocolGame::sendWalk(Direction direction)
{
	// A single step has no body: the opcode itself is the direction, so direction 0 sends 0x65.
	sendOpcodeOnly(walkOpcode(direction));
}

// The four turns have an opcode each, running clockwise from 0x6F for north to 0x72 for west.
void ProtocolGame::sendTurnNorth()
{
	sendOpcodeOnly(0x6F);
}

void ProtocolGame::sendTurnEast()
{
	sendOpcodeOnly(0x70);
}

void ProtocolGame::sendTurnSouth()
{
	sendOpcodeOnly(0x71);
}

void ProtocolGame::sendTurnWest()
{
	sendOpcodeOnly(0x72);
}

void ProtocolGame::sendFightModes(std::uint8_t fightMode, std::uint8_t chaseMode, std::uint8_t secureMode, std::uint8_t pvpMode)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0xA0);
	message.addU8(fightMode);
	message.addU8(chaseMode);
	message.addU8(secureMode);
	// Older servers end the message after the secure mode. parsePlayerModes reads the same four
	// fields under the same condition.
	if(hasFeature(FeaturePvpMode))
		message.addU8(pvpMode);
	send(message);
}

void ProtocolGame::sendAttack(std::uint32_t creatureId, std::uint32_t sequence)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0xA1);
	message.addU32(creatureId);
	// The sequence number goes along just where the server knows it; parseCancelTarget reads one
	// under the same feature.
	if(hasFeature(FeatureTargetSequence))
		message.addU32(sequence);
	send(message);
}

// Has the same body as sendAttack and differs by its opcode alone.
void ProtocolGame::sendFollow(std::uint32_t creatureId, std::uint32_t sequence)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0xA2);
	message.addU32(creatureId);
	if(hasFeature(FeatureTargetSequence))
		message.addU32(sequence);
	send(message);
}

void ProtocolGame::sendStop()
{
	sendOpcodeOnly(0xBE);
}

// Source and target are both full positions, with the moved thing described between them. The
// count comes last and is the one field whose width varies.
void ProtocolGame::sendMove(const Position& from, std::uint16_t thingId, std::uint8_t stackPosition, const Position& to, std::uint16_t count)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0x78);
	message.addPosition(from);
	message.addU16(thingId);
	message.addU8(stackPosition);
	message.addPosition(to);
	addCount(message, count);
	send(message);
}

void ProtocolGame::sendUseItem(const Position& position, std::uint16_t itemId, std::uint8_t stackPosition, std::uint8_t containerIndex)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0x82);
	message.addPosition(position);
	message.addU16(itemId);
	message.addU8(stackPosition);
	// Comes after the thing's own description, which is why this message cannot use sendThingAt.
	message.addU8(containerIndex);
	send(message);
}

void ProtocolGame::sendLook(const Position& position, std::uint16_t thingId, std::uint8_t stackPosition)
{
	sendThingAt(*this, 0x8C, position, thingId, stackPosition);
}

void ProtocolGame::sendLookAtCreature(std::uint32_t creatureId)
{
	sendU32Body(*this, 0x8D, creatureId);
}

void ProtocolGame::sendTalk(MessageMode mode, std::uint16_t channelId, const std::string& receiver, const std::string& text)
{
	// Empty or overlong text is dropped without a word to the caller, so any notice to the player
	// has to come from there.
	if(text.empty() || text.size() > MAX_TALK_LENGTH)
		return;
	const std::uint8_t wireMode = toWireMessageMode(mode);
	// A mode without a wire value is dropped before a message is built, since the server could not
	// tell how to read the rest.
	if(wireMode == INVALID_WIRE_MESSAGE_MODE)
		return;
	NetworkMessage message(getHeaderSize());
	message.addU8(0x96);
	message.addU8(wireMode);
	// The mode decides what stands ahead of the text: a receiver's name, a channel id or nothing.
	// The argument that does not fit the mode is ignored, so callers may pass any value for it.
	if(talkNamesReceiver(mode))
		message.addString(receiver);
	else if(talkCarriesChannelId(mode))
		message.addU16(channelId);
	message.addString(text);
	send(message);
}

void ProtocolGame::sendJoinChannel(std::uint16_t channelId)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0x98);
	message.addU16(channelId);
	send(message);
}

void ProtocolGame::sendLeaveChannel(std::uint16_t channelId)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0x99);
	message.addU16(channelId);
	send(message);
}

void ProtocolGame::sendOpenPrivateChannel(const std::string& name)
{
	sendStringBody(*this, 0x9A, name);
}

void ProtocolGame::sendInviteToChannel(const std::string& name, std::uint16_t channelId)
{
	sendChannelMember(0xAB, name, channelId);
}

void ProtocolGame::sendExcludeFromChannel(const std::string& name, std::uint16_t channelId)
{
	sendChannelMember(0xAC, name, channelId);
}

// Body shared by inviting and excluding, which differ by opcode. An empty name sends nothing.
void ProtocolGame::sendChannelMember(std::uint8_t opcode, const std::string& name, std::uint16_t channelId)
{
	if(name.empty())
		return;
	NetworkMessage message(getHeaderSize());
	message.addU8(opcode);
	message.addString(name);
	// Servers before 1070 get the name alone, and channelId is then ignored.
	if(getClientVersion() >= 1070)
		message.addU16(channelId);
	send(message);
}

void ProtocolGame::sendRequestOutfit()
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0xD2);
	// From 1220 a byte stands ahead of the rest in both outfit requests, and 0 is sent for it.
	if(getClientVersion() >= 1220)
		message.addU8(0);
	send(message);
}

void ProtocolGame::sendChangeOutfit(std::uint16_t lookType, std::uint8_t head, std::uint8_t body, std::uint8_t legs, std::uint8_t feet,
                                    std::uint8_t addons, std::uint16_t mount)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0xD3);
	if(getClientVersion() >= 1220)
		message.addU8(0);
	// In the narrow form the look type must be below 256, as the cast would turn 260 into 4.
	if(hasFeature(FeatureLookTypeU16))
		message.addU16(lookType);
	else
		message.addU8(std::uint8_t(lookType));
	message.addU8(head);
	message.addU8(body);
	message.addU8(legs);
	message.addU8(feet);
	// Addons and mount depend on separate features, so a server may expect either, both or neither
	// of them after the colors.
	if(hasFeature(FeatureOutfitAddons))
		message.addU8(addons);
	if(hasFeature(FeatureMounts))
		message.addU16(mount);
	send(message);
}

void ProtocolGame::sendMount(bool mounted)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0xD4);
	message.addBool(mounted);
	send(message);
}

void ProtocolGame::sendEditVip(std::uint32_t playerId, const std::string& description, std::uint32_t icon, bool notifyLogin,
                               const std::vector<std::uint8_t>& groups)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0xDE);
	message.addU32(playerId);
	message.addString(description);
	message.addU32(icon);
	message.addBool(notifyLogin);
	// Servers without groups end the message at the notify flag, and the groups argument is
	// dropped.
	if(hasFeature(FeatureVipGroups))
	{
		// The count travels in one byte, so of 300 groups the first 255 are sent. Capping before
		// the loop keeps the count equal to the bytes that follow.
		const std::size_t count = std::min<std::size_t>(255, groups.size());
		message.addU8(std::uint8_t(count));
		for(std::size_t i = 0; i < count; ++i)
			message.addU8(groups[i]);
	}
	send(message);
}

void ProtocolGame::sendEditVipGroup(std::uint8_t action, std::uint8_t groupId, const std::string& name)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0xDF);
	// An unknown action goes out as the bare opcode, which the server ignores.
	if(action >= 1 && action <= 3)
		message.addU8(action);
	// Action 1 carries a name, 3 a group id, and 2 both, with the id first. These two tests write
	// the fields in that order.
	if(action == 2 || action == 3)
		message.addU8(groupId);
	if(action == 1 || action == 2)
		message.addString(name);
	send(message);
}

// The item is described as in sendThingAt, and the id of the trade partner follows it.
void ProtocolGame::sendRequestTrade(const Position& position, std::uint16_t itemId, std::uint8_t stackPosition, std::uint32_t playerId)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0x7D);
	message.addPosition(position);
	message.addU16(itemId);
	message.addU8(stackPosition);
	message.addU32(playerId);
	send(message);
}

// Describes two things in the same three fields: first the item used, then what it is used on.
// Swapping the two would use the target on the item.
void ProtocolGame::sendUseItemWith(const Position& from, std::uint16_t itemId, std::uint8_t fromStackPosition, const Position& to,
                                   std::uint16_t thingId, std::uint8_t toStackPosition)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0x83);
	message.addPosition(from);
	message.addU16(itemId);
	message.addU8(fromStackPosition);
	message.addPosition(to);
	message.addU16(thingId);
	message.addU8(toStackPosition);
	send(message);
}

// Names the target by creature id instead of by square and stack position, so the request does not
// depend on where the creature stands.
void ProtocolGame::sendUseOnCreature(const Position& position, std::uint16_t itemId, std::uint8_t stackPosition, std::uint32_t creatureId)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0x84);
	message.addPosition(position);
	message.addU16(itemId);
	message.addU8(stackPosition);
	message.addU32(creatureId);
	send(message);
}

void ProtocolGame::sendRotateItem(const Position& position, std::uint16_t itemId, std::uint8_t stackPosition)
{
	sendThingAt(*this, 0x85, position, itemId, stackPosition);
}

void ProtocolGame::sendWrapItem(const Position& position, std::uint16_t itemId, std::uint8_t stackPosition)
{
	sendThingAt(*this, 0x8B, position, itemId, stackPosition);
}

void ProtocolGame::sendBrowseField(const Position& position)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0xCB);
	message.addPosition(position);
	send(message);
}

// Closing, going up and refreshing send the same body, a container id, under different opcodes.
void ProtocolGame::sendCloseContainer(std::uint8_t containerId)
{
	sendU8Body(*this, 0x87, containerId);
}

void ProtocolGame::sendUpContainer(std::uint8_t containerId)
{
	sendU8Body(*this, 0x88, containerId);
}

void ProtocolGame::sendRefreshContainer(std::uint8_t containerId)
{
	sendU8Body(*this, 0xCA, containerId);
}

void ProtocolGame::sendSeekInContainer(std::uint8_t containerId, std::uint16_t firstIndex)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0xCC);
	message.addU8(containerId);
	message.addU16(firstIndex);
	send(message);
}

// The count follows the width rule of addCount, as do the amounts in buying and selling.
void ProtocolGame::sendInspectNpcTrade(std::uint16_t itemId, std::uint16_t count)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0x79);
	message.addU16(itemId);
	addCount(message, count);
	send(message);
}

// The subtype is always one byte while the amount may take two, and the two flags come after both.
void ProtocolGame::sendBuyItem(std::uint16_t itemId, std::uint8_t subtype, std::uint16_t amount, bool ignoreCapacity, bool inShoppingBags)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0x7A);
	message.addU16(itemId);
	message.addU8(subtype);
	addCount(message, amount);
	message.addBool(ignoreCapacity);
	message.addBool(inShoppingBags);
	send(message);
}

// Matches sendBuyItem up to the amount, then has one flag instead of two.
void ProtocolGame::sendSellItem(std::uint16_t itemId, std::uint8_t subtype, std::uint16_t amount, bool keepEquipped)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0x7B);
	message.addU16(itemId);
	message.addU8(subtype);
	addCount(message, amount);
	message.addBool(keepEquipped);
	send(message);
}

void ProtocolGame::sendCloseNpcTrade()
{
	sendOpcodeOnly(0x7C);
}

void ProtocolGame::sendInspectTrade(bool counterOffer, std::uint8_t index)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0x7E);
	message.addBool(counterOffer);
	message.addU8(index);
	send(message);
}

void ProtocolGame::sendAcceptTrade()
{
	sendOpcodeOnly(0x7F);
}

void ProtocolGame::sendRejectTrade()
{
	sendOpcodeOnly(0x80);
}

void ProtocolGame::sendCloseNpcChannel()
{
	sendOpcodeOnly(0x9E);
}

void ProtocolGame::sendCreatePrivateChannel()
{
	sendOpcodeOnly(0xAA);
}

// Like the party requests below, this consists of an opcode and a creature id; which request it is
// depends on the opcode alone.
void ProtocolGame::sendJoinAggression(std::uint32_t creatureId)
{
	sendU32Body(*this, 0x8E, creatureId);
}

void ProtocolGame::sendInviteToParty(std::uint32_t creatureId)
{
	sendU32Body(*this, 0xA3, creatureId);
}

void ProtocolGame::sendJoinParty(std::uint32_t creatureId)
{
	sendU32Body(*this, 0xA4, creatureId);
}

void ProtocolGame::sendRevokePartyInvitation(std::uint32_t creatureId)
{
	sendU32Body(*this, 0xA5, creatureId);
}

void ProtocolGame::sendPassPartyLeadership(std::uint32_t creatureId)
{
	sendU32Body(*this, 0xA6, creatureId);
}

void ProtocolGame::sendLeaveParty()
{
	sendOpcodeOnly(0xA7);
}

// Adding goes by name, while removing and editing an entry go by player id.
void ProtocolGame::sendAddVip(const std::string& name)
{
	sendStringBody(*this, 0xDC, name);
}

void ProtocolGame::sendRemoveVip(std::uint32_t playerId)
{
	sendU32Body(*this, 0xDD, playerId);
}

void ProtocolGame::sendEditText(std::uint32_t windowId, const std::string& text)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0x89);
	message.addU32(windowId);
	message.addString(text);
	send(message);
}

void ProtocolGame::sendEditList(std::uint32_t listId, std::uint8_t listType, const std::string& text)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0x8A);
	// The type goes out ahead of the id, the reverse of the parameter order.
	message.addU8(listType);
	message.addU32(listId);
	message.addString(text);
	send(message);
}

void ProtocolGame::sendRequestQuestLog()
{
	sendOpcodeOnly(0xF0);
}

void ProtocolGame::sendRequestQuestLine(std::uint16_t questId)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0xF1);
	message.addU16(questId);
	send(message);
}

// Sends back the dialog's id with the chosen button and choice, in that order; the last two are
// both single bytes, so a swap would not show in the message length.
void ProtocolGame::sendAnswerModalDialog(std::uint32_t dialogId, std::uint8_t buttonId, std::uint8_t choiceId)
{
	NetworkMessage message(getHeaderSize());
	message.addU8(0xF9);
	message.addU32(dialogId);
	message.addU8(buttonId);
	message.addU8(choiceId);
	send(message);
}
