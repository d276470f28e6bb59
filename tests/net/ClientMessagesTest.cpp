/*
 * Checks the bytes that the send methods of ProtocolGame put on the wire, by comparing what a test
 * server receives with bodies written out by hand. Each test sets the version and features first,
 * because the builders choose their fields by them, and then passes its calls to sentBy(), which
 * returns the messages that arrived. Two tests run tables of single calls, one goes through the
 * talk modes, and two follow the counters for pings and channel list requests. Numbers are
 * expected with the low byte first, so 0x01020304 appears as 4, 3, 2, 1.
 */
#include "NetFixture.h"

#include "engine/Globals.h"
#include "game/Game.h"
#include "game/GameFeature.h"
#include "net/ProtocolGame.h"

#include <algorithm>
#include <functional>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Takes the head by value, so the caller's bytes stay unchanged and calls can be nested to append
// several strings in order.
Bytes withText(Bytes head, const std::string& text)
{
	addString(head, text);
	return head;
}

// Appends the bytes as they are, where withText() encodes a string. Together they spell a body in
// field order: plus(withText({0xAC}, "Bob"), {3, 2}) is the first byte, the name and then the
// channel id 0x0203.
Bytes plus(Bytes head, const Bytes& tail)
{
	head.insert(head.end(), tail.begin(), tail.end());
	return head;
}

// Lets a case list its steps as they are walked: north, south-west, north-east is stored as
// north-east, south-west, north, and the body must show them in walking order again.
std::vector<Direction> walkingOrder(std::initializer_list<Direction> steps)
{
	// The session keeps its path with the first step last.
	return std::vector<Direction>(std::rbegin(steps), std::rend(steps));
}
} // namespace

// Builders send through g_connection on a protocol without framing extras, so the server sees each
// body as it was written.
class ClientMessages : public NetFixture
{
protected:
	// The base fixture is set up before the connection is made. A failed establish() is fatal
	// here, so the test body does not run without a connection.
	void SetUp() override
	{
		NetFixture::SetUp();
		m_savedVersion = g_clientVersion;
		connectToServer();
		ASSERT_TRUE(establish());
	}

	// The features are set up again for the restored version, because the cases switch single
	// features on and off in the shared g_game.
	void TearDown() override
	{
		NetFixture::TearDown();
		g_clientVersion = m_savedVersion;
		g_game.setupFeatures(g_clientVersion, g_clientVersion);
	}

	// Call this before enabling or disabling single features, since it applies the version's own
	// set and could undo such a choice.
	void setVersion(std::uint32_t version)
	{
		g_clientVersion = version;
		g_game.setupFeatures(version, version);
	}

	// What one call sends, as a list of messages. A message nothing else sends follows every call
	// as a marker, so that a refused message shows as an empty list rather than as a time-out.
	std::vector<Bytes> sentBy(const std::function<void(ProtocolGame&)>& call)
	{
		call(m_protocol);
		// The marker leaves through the same protocol object after the call, so it arrives behind
		// everything the call sent.
		m_protocol.sendMessage1C();
		std::vector<Bytes> messages;
		// Messages may arrive over several rounds, so they are gathered until the newest one is
		// the marker.
		pollUntil([&] {
			for(Bytes& payload : clientPayloads())
				messages.push_back(payload);
			return !messages.empty() && messages.back() == Bytes{0x1C};
		});
		// Takes off one marker at the end, so that callers see just the messages of their own
		// call.
		if(!messages.empty() && messages.back() == Bytes{0x1C})
			messages.pop_back();
		return messages;
	}

	// Lives for a whole test, so its counters and an open ping carry over from one sentBy() to the
	// next.
	ProtocolGame m_protocol;
	std::uint32_t m_savedVersion = 772;
};

TEST_F(ClientMessages, BodiesByVersionAndFeature)
{
	struct Case
	{
		const char* what;
		std::uint32_t version;
		// Features forced on or off on top of the version's own set, so that a case states what it
		// depends on.
		std::vector<GameFeature> on;
		std::vector<GameFeature> off;
		std::function<void(ProtocolGame&)> call;
		Bytes expected; // empty: nothing is sent
	};
	// The first step is last in this vector: index 199 is step 1 and index 0 is step 200. The 127
	// steps that are sent come from indices 199 down to 73, which leaves out the changed entries
	// at 60 and 0.
	std::vector<Direction> longPath(200, DIRECTION_EAST);
	longPath.front() = DIRECTION_WEST; // the 200th step, which must be cut off
	longPath[60] = DIRECTION_NONE;     // the 140th step is inside the cut-off part
	longPath[199] = DIRECTION_NONE;    // the first step
	// The count byte is 127. A step without direction is neither skipped nor does it end the path:
	// it goes out as 0 and counts as one of the 127, followed by 126 steps east, each a 1.
	Bytes longBody = {0x64, 127, 0};
	longBody.insert(longBody.end(), 126, 1);
	const std::vector<std::uint8_t> groups(300, 7);
	// Id 9 as a u32, the name, the number 2 as a u32, the flag, then the groups. Their count is a
	// single byte, so of 300 groups the first 255 are sent and the count says 255.
	Bytes vipBody = withText({0xDE, 9, 0, 0, 0}, "friend");
	vipBody = plus(vipBody, {2, 0, 0, 0, 1, 255});
	vipBody.insert(vipBody.end(), 255, 7);
	// The longest text that is still sent. One more character makes sendTalk refuse the whole
	// message instead of cutting it.
	const std::string longest(255, 'a');
	const Position from(100, 200, 7);
	// Both coordinates have two different bytes, so a wrong byte order would show. The position is
	// written as 0x34, 0x12, 0x78, 0x56, 8.
	const Position to(0x1234, 0x5678, 8);

	// Where a field is one byte wide, the low byte of a larger argument is sent: count 0x0164
	// becomes 0x64, but 0x64, 0x01 with FeatureItemCountU16, and look type 0x0180 becomes 0x80
	// without FeatureLookTypeU16. From 1220 the outfit messages have an extra zero byte after the
	// first. For VIP groups, action 1 writes the name without the id, 2 writes both and 3 just the
	// id, while an unknown action such as 7 sends the first byte alone.
	const std::vector<Case> cases = {
		{"logout", 772, {}, {}, [](ProtocolGame& p) { p.sendLogout(); }, {0x14}},
		{"validation counter", 1250, {}, {}, [](ProtocolGame& p) { p.sendValidationCounter(300); }, {0xE9, 0x2C, 0x01}},
		{"attack without sequence", 772, {}, {FeatureTargetSequence},
		 [](ProtocolGame& p) { p.sendAttack(0x01020304, 9); }, {0xA1, 4, 3, 2, 1}},
		{"attack with sequence", 1098, {FeatureTargetSequence}, {},
		 [](ProtocolGame& p) { p.sendAttack(0x01020304, 9); }, {0xA1, 4, 3, 2, 1, 9, 0, 0, 0}},
		{"follow with sequence", 1098, {FeatureTargetSequence}, {},
		 [](ProtocolGame& p) { p.sendFollow(0, 2); }, {0xA2, 0, 0, 0, 0, 2, 0, 0, 0}},
		{"autowalk in walking order", 772, {}, {},
		 [](ProtocolGame& p) { p.sendAutoWalk(walkingOrder({DIRECTION_NORTH, DIRECTION_SOUTHWEST, DIRECTION_NORTHEAST})); },
		 {0x64, 3, 3, 6, 2}},
		{"autowalk of 200 steps", 772, {}, {}, [&](ProtocolGame& p) { p.sendAutoWalk(longPath); }, longBody},
		{"autowalk without steps", 772, {}, {}, [](ProtocolGame& p) { p.sendAutoWalk({}); }, {}},
		{"walk south-west", 772, {}, {}, [](ProtocolGame& p) { p.sendWalk(DIRECTION_SOUTHWEST); }, {0x6C}},
		{"walk north-east", 772, {}, {}, [](ProtocolGame& p) { p.sendWalk(DIRECTION_NORTHEAST); }, {0x6A}},
		{"walk nowhere stops", 772, {}, {}, [](ProtocolGame& p) { p.sendWalk(DIRECTION_NONE); }, {0x69}},
		{"turn west", 772, {}, {}, [](ProtocolGame& p) { p.sendTurnWest(); }, {0x72}},
		{"fight modes without PvP", 772, {}, {FeaturePvpMode},
		 [](ProtocolGame& p) { p.sendFightModes(1, 2, 3, 4); }, {0xA0, 1, 2, 3}},
		{"fight modes with PvP", 1098, {FeaturePvpMode}, {},
		 [](ProtocolGame& p) { p.sendFightModes(1, 2, 3, 4); }, {0xA0, 1, 2, 3, 4}},
		{"move with byte count", 772, {}, {FeatureItemCountU16},
		 [&](ProtocolGame& p) { p.sendMove(from, 0x0BB8, 2, to, 0x0164); },
		 {0x78, 100, 0, 200, 0, 7, 0xB8, 0x0B, 2, 0x34, 0x12, 0x78, 0x56, 8, 0x64}},
		{"move with u16 count", 1250, {FeatureItemCountU16}, {},
		 [&](ProtocolGame& p) { p.sendMove(from, 0x0BB8, 2, to, 0x0164); },
		 {0x78, 100, 0, 200, 0, 7, 0xB8, 0x0B, 2, 0x34, 0x12, 0x78, 0x56, 8, 0x64, 0x01}},
		{"use", 772, {}, {}, [&](ProtocolGame& p) { p.sendUseItem(from, 0x0102, 1, 3); },
		 {0x82, 100, 0, 200, 0, 7, 2, 1, 1, 3}},
		{"look", 772, {}, {}, [&](ProtocolGame& p) { p.sendLook(from, 0x0102, 1); }, {0x8C, 100, 0, 200, 0, 7, 2, 1, 1}},
		{"look at creature", 772, {}, {}, [](ProtocolGame& p) { p.sendLookAtCreature(0x10000001); }, {0x8D, 1, 0, 0, 0x10}},
		{"invite at 1069", 1069, {}, {}, [](ProtocolGame& p) { p.sendInviteToChannel("Bob", 0x0203); },
		 withText({0xAB}, "Bob")},
		{"exclude at 1070", 1070, {}, {}, [](ProtocolGame& p) { p.sendExcludeFromChannel("Bob", 0x0203); },
		 plus(withText({0xAC}, "Bob"), {3, 2})},
		{"invite without a name", 1070, {}, {}, [](ProtocolGame& p) { p.sendInviteToChannel("", 5); }, {}},
		{"exclude without a name", 1070, {}, {}, [](ProtocolGame& p) { p.sendExcludeFromChannel("", 5); }, {}},
		{"join channel", 772, {}, {}, [](ProtocolGame& p) { p.sendJoinChannel(0x0102); }, {0x98, 2, 1}},
		{"private channel", 772, {}, {}, [](ProtocolGame& p) { p.sendOpenPrivateChannel("Ann"); }, withText({0x9A}, "Ann")},
		{"request outfit before 1220", 1219, {}, {}, [](ProtocolGame& p) { p.sendRequestOutfit(); }, {0xD2}},
		{"request outfit at 1220", 1220, {}, {}, [](ProtocolGame& p) { p.sendRequestOutfit(); }, {0xD2, 0}},
		{"outfit at 1220 with everything", 1220, {FeatureLookTypeU16, FeatureOutfitAddons, FeatureMounts}, {},
		 [](ProtocolGame& p) { p.sendChangeOutfit(0x0180, 1, 2, 3, 4, 3, 0x0170); },
		 {0xD3, 0, 0x80, 0x01, 1, 2, 3, 4, 3, 0x70, 0x01}},
		{"outfit before 1220 with addons only", 860, {FeatureOutfitAddons}, {FeatureLookTypeU16, FeatureMounts},
		 [](ProtocolGame& p) { p.sendChangeOutfit(0x0180, 1, 2, 3, 4, 3, 0x0170); }, {0xD3, 0x80, 1, 2, 3, 4, 3}},
		{"mount", 1098, {}, {}, [](ProtocolGame& p) { p.sendMount(true); }, {0xD4, 1}},
		{"VIP edit with 300 groups", 1098, {FeatureVipGroups}, {},
		 [&](ProtocolGame& p) { p.sendEditVip(9, "friend", 2, true, groups); }, vipBody},
		{"VIP edit without groups", 1098, {}, {FeatureVipGroups},
		 [&](ProtocolGame& p) { p.sendEditVip(9, "friend", 2, false, groups); },
		 plus(withText({0xDE, 9, 0, 0, 0}, "friend"), {2, 0, 0, 0, 0})},
		{"VIP group added", 1098, {}, {}, [](ProtocolGame& p) { p.sendEditVipGroup(1, 4, "Team"); },
		 withText({0xDF, 1}, "Team")},
		{"VIP group renamed", 1098, {}, {}, [](ProtocolGame& p) { p.sendEditVipGroup(2, 4, "Team"); },
		 withText({0xDF, 2, 4}, "Team")},
		{"VIP group removed", 1098, {}, {}, [](ProtocolGame& p) { p.sendEditVipGroup(3, 4, "Team"); }, {0xDF, 3, 4}},
		{"VIP group unknown action", 1098, {}, {}, [](ProtocolGame& p) { p.sendEditVipGroup(7, 4, "Team"); }, {0xDF}},
		{"talk of 255 bytes", 1098, {}, {}, [&](ProtocolGame& p) { p.sendTalk(MessageMode::Say, 0, "", longest); },
		 withText({0x96, ProtocolGame::toWireMessageMode(MessageMode::Say)}, longest)},
		{"talk of 256 bytes", 1098, {}, {}, [&](ProtocolGame& p) { p.sendTalk(MessageMode::Say, 0, "", longest + "a"); }, {}},
		{"empty talk", 1098, {}, {}, [](ProtocolGame& p) { p.sendTalk(MessageMode::Say, 0, "", ""); }, {}},
		{"talk in a mode without wire value", 1250, {}, {},
		 [](ProtocolGame& p) { p.sendTalk(MessageMode::Invalid, 0, "", "hi"); }, {}},
		{"trade request", 772, {}, {}, [&](ProtocolGame& p) { p.sendRequestTrade(from, 0x0102, 3, 0x10000002); },
		 {0x7D, 100, 0, 200, 0, 7, 2, 1, 3, 2, 0, 0, 0x10}},
		{"use with", 772, {}, {}, [&](ProtocolGame& p) { p.sendUseItemWith(from, 0x0102, 1, to, 0x0304, 2); },
		 {0x83, 100, 0, 200, 0, 7, 2, 1, 1, 0x34, 0x12, 0x78, 0x56, 8, 4, 3, 2}},
		{"use on creature", 772, {}, {}, [&](ProtocolGame& p) { p.sendUseOnCreature(from, 0x0102, 1, 0x40000001); },
		 {0x84, 100, 0, 200, 0, 7, 2, 1, 1, 1, 0, 0, 0x40}},
		{"rotate", 772, {}, {}, [&](ProtocolGame& p) { p.sendRotateItem(from, 0x0102, 1); }, {0x85, 100, 0, 200, 0, 7, 2, 1, 1}},
		{"wrap", 1098, {}, {}, [&](ProtocolGame& p) { p.sendWrapItem(from, 0x0102, 1); }, {0x8B, 100, 0, 200, 0, 7, 2, 1, 1}},
		{"browse field", 1098, {}, {}, [&](ProtocolGame& p) { p.sendBrowseField(to); }, {0xCB, 0x34, 0x12, 0x78, 0x56, 8}},
		{"close container", 772, {}, {}, [](ProtocolGame& p) { p.sendCloseContainer(15); }, {0x87, 15}},
		{"container up", 772, {}, {}, [](ProtocolGame& p) { p.sendUpContainer(3); }, {0x88, 3}},
		{"refresh container", 772, {}, {}, [](ProtocolGame& p) { p.sendRefreshContainer(3); }, {0xCA, 3}},
		{"seek in container", 1098, {}, {}, [](ProtocolGame& p) { p.sendSeekInContainer(3, 0x0120); }, {0xCC, 3, 0x20, 1}},
		{"inspect NPC offer, byte count", 860, {}, {FeatureItemCountU16},
		 [](ProtocolGame& p) { p.sendInspectNpcTrade(0x0102, 0x0164); }, {0x79, 2, 1, 0x64}},
		{"buy with u16 amount", 1250, {FeatureItemCountU16}, {},
		 [](ProtocolGame& p) { p.sendBuyItem(0x0102, 4, 0x0164, true, false); }, {0x7A, 2, 1, 4, 0x64, 1, 1, 0}},
		{"sell keeping equipped", 860, {}, {FeatureItemCountU16},
		 [](ProtocolGame& p) { p.sendSellItem(0x0102, 4, 5, true); }, {0x7B, 2, 1, 4, 5, 1}},
		{"close NPC trade", 860, {}, {}, [](ProtocolGame& p) { p.sendCloseNpcTrade(); }, {0x7C}},
		{"inspect counter offer", 772, {}, {}, [](ProtocolGame& p) { p.sendInspectTrade(true, 2); }, {0x7E, 1, 2}},
		{"accept trade", 772, {}, {}, [](ProtocolGame& p) { p.sendAcceptTrade(); }, {0x7F}},
		{"reject trade", 772, {}, {}, [](ProtocolGame& p) { p.sendRejectTrade(); }, {0x80}},
		{"request channels", 772, {}, {}, [](ProtocolGame& p) { p.sendRequestChannels(); }, {0x97}},
		{"leave channel", 772, {}, {}, [](ProtocolGame& p) { p.sendLeaveChannel(0x0203); }, {0x99, 3, 2}},
		{"close NPC channel", 860, {}, {}, [](ProtocolGame& p) { p.sendCloseNpcChannel(); }, {0x9E}},
		{"create private channel", 772, {}, {}, [](ProtocolGame& p) { p.sendCreatePrivateChannel(); }, {0xAA}},
		{"join aggression", 1098, {}, {}, [](ProtocolGame& p) { p.sendJoinAggression(0x01020304); }, {0x8E, 4, 3, 2, 1}},
		{"invite to party", 772, {}, {}, [](ProtocolGame& p) { p.sendInviteToParty(0x01020304); }, {0xA3, 4, 3, 2, 1}},
		{"join party", 772, {}, {}, [](ProtocolGame& p) { p.sendJoinParty(0x01020304); }, {0xA4, 4, 3, 2, 1}},
		{"revoke invitation", 772, {}, {}, [](ProtocolGame& p) { p.sendRevokePartyInvitation(0x01020304); }, {0xA5, 4, 3, 2, 1}},
		{"pass leadership", 772, {}, {}, [](ProtocolGame& p) { p.sendPassPartyLeadership(0x01020304); }, {0xA6, 4, 3, 2, 1}},
		{"leave party", 772, {}, {}, [](ProtocolGame& p) { p.sendLeaveParty(); }, {0xA7}},
		{"add VIP", 772, {}, {}, [](ProtocolGame& p) { p.sendAddVip("Ann"); }, withText({0xDC}, "Ann")},
		{"remove VIP", 772, {}, {}, [](ProtocolGame& p) { p.sendRemoveVip(0x01020304); }, {0xDD, 4, 3, 2, 1}},
		{"edit text", 772, {}, {}, [](ProtocolGame& p) { p.sendEditText(0x01020304, "note"); }, withText({0x89, 4, 3, 2, 1}, "note")},
		{"edit list: type before id", 772, {}, {}, [](ProtocolGame& p) { p.sendEditList(0x01020304, 3, "Ann"); },
		 withText({0x8A, 3, 4, 3, 2, 1}, "Ann")},
		{"quest log", 860, {}, {}, [](ProtocolGame& p) { p.sendRequestQuestLog(); }, {0xF0}},
		{"quest line", 860, {}, {}, [](ProtocolGame& p) { p.sendRequestQuestLine(0x0102); }, {0xF1, 2, 1}},
		{"modal answer", 1098, {}, {}, [](ProtocolGame& p) { p.sendAnswerModalDialog(0x01020304, 5, 6); }, {0xF9, 4, 3, 2, 1, 5, 6}},
		{"enter game", 1098, {}, {}, [](ProtocolGame& p) { p.sendEnterGame(); }, {0x0F}},
		{"mouse-action notice", 1098, {}, {}, [](ProtocolGame& p) { p.sendAutoWalkNotice(); }, {0xEA}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// The order matters: the version's features come first, then the case's own switches, then
		// the call that reads them.
		setVersion(c.version);
		for(GameFeature feature : c.on)
			g_game.enableFeature(feature);
		for(GameFeature feature : c.off)
			g_game.disableFeature(feature);
		const std::vector<Bytes> sent = sentBy(c.call);
		// An empty list means that the builder refused the call. Otherwise the comparison is with
		// a list of exactly one message, so a body sent twice fails as well.
		if(c.expected.empty())
			EXPECT_TRUE(sent.empty());
		else
			EXPECT_EQ(sent, std::vector<Bytes>{c.expected});
	}
}

TEST_F(ClientMessages, TalkNamesTheReceiverOrTheChannelByMode)
{
	// Between the mode byte and the text: the receiver for the private modes, the u16 channel id
	// for the channel modes, nothing for any other mode that has a byte at the version.
	const MessageMode receiverModes[] = {MessageMode::PrivateTo, MessageMode::RedPrivateTo, MessageMode::AuxReply};
	const MessageMode channelModes[] = {
		MessageMode::ChannelManagement, MessageMode::Channel, MessageMode::ChannelHighlight, MessageMode::RedChannel};
	// A template over the array type, because the two mode lists differ in length.
	const auto isIn = [](MessageMode mode, const auto& modes) {
		return std::find(std::begin(modes), std::end(modes), mode) != std::end(modes);
	};
	Bytes receiver;
	addString(receiver, "Ann");
	for(std::uint32_t version : {760u, 860u, 1098u, 1250u})
	{
		SCOPED_TRACE(version);
		setVersion(version);
		std::vector<MessageMode> modes;
		std::vector<Bytes> expected;
		// Goes through all 256 values instead of a list of names, so a mode added within that
		// range is checked without a change here. Unless it belongs in one of the two lists above,
		// it is expected to have nothing between mode and text.
		for(int value = 0; value < 256; ++value)
		{
			const auto mode = MessageMode(value);
			const std::uint8_t wire = ProtocolGame::toWireMessageMode(mode);
			if(wire == INVALID_WIRE_MESSAGE_MODE)
				continue;
			// For example, a channel mode gives 0x96, the mode byte, 0x34, 0x12 and the text, and
			// a private mode has the encoded "Ann" in the place of the id.
			const Bytes between = isIn(mode, receiverModes) ? receiver
			                      : isIn(mode, channelModes) ? Bytes{0x34, 0x12}
			                                                 : Bytes{};
			// The two lists grow together, so that entry i of the expected bodies belongs to entry
			// i of the modes.
			modes.push_back(mode);
			expected.push_back(withText(plus({0x96, wire}, between), "hello"));
		}
		// All modes of a version go out in one sentBy(), which needs a single marker, and the
		// order of the messages is compared too.
		EXPECT_EQ(sentBy([&](ProtocolGame& p) {
			// Both the channel id and the receiver are passed for every mode, so the mode alone
			// decides which of them is written.
			for(MessageMode mode : modes)
				p.sendTalk(mode, 0x1234, "Ann", "hello");
		}),
			expected);
	}
}

// With FeaturePing a ping is the byte 0x1D; without it the client sends 0x97, the channel list
// request, in its place. Both forms obey the same rule of one open ping at a time.
TEST_F(ClientMessages, APingWaitsForItsAnswer)
{
	for(bool ownPing : {true, false})
	{
		SCOPED_TRACE(ownPing);
		setVersion(1098);
		if(ownPing)
			g_game.enableFeature(FeaturePing);
		else
			g_game.disableFeature(FeaturePing);
		// The protocol object is shared by both rounds, so the count is compared with its value at
		// the start of the round: 0 in the first, 1 in the second.
		const std::int32_t before = m_protocol.getPingsSent();
		const Bytes expected = {std::uint8_t(ownPing ? 0x1D : 0x97)};
		EXPECT_EQ(sentBy([](ProtocolGame& p) { p.sendPing(); }), std::vector<Bytes>{expected});
		EXPECT_EQ(m_protocol.getPingsSent(), before + 1);
		// The first ping is still out: a second one sends nothing and counts nothing.
		EXPECT_TRUE(sentBy([](ProtocolGame& p) { p.sendPing(); }).empty());
		EXPECT_EQ(m_protocol.getPingsSent(), before + 1);
		// The answer closes the open ping. Without it the second round would start with one still
		// out, and its first sendPing() would send nothing. The message can be empty.
		NetworkMessage answer;
		g_game.enableFeature(FeaturePing);
		m_protocol.parsePingBack(answer);
	}
}

TEST_F(ClientMessages, TheChannelListRequestIsOwedAnAnswerAndSharesThePingByte)
{
	setVersion(860);
	// With the feature off, a ping would send 0x97 as well, so the bytes cannot tell the two apart
	// and the counters have to.
	g_game.disableFeature(FeaturePing);
	// Unlike a ping, a request is not held back by an earlier one that is unanswered: two calls
	// give two messages.
	EXPECT_EQ(sentBy([](ProtocolGame& p) {
		p.sendRequestChannels();
		p.sendRequestChannels();
	}),
		(std::vector<Bytes>{{0x97}, {0x97}}));
	// Each request is counted as owed an answer, and the count of pings stays at 0 although the
	// byte is the same.
	EXPECT_EQ(m_protocol.getChannelListRequests(), 2);
	EXPECT_EQ(m_protocol.getPingsSent(), 0);
}

TEST_F(ClientMessages, MessagesWithoutASenderWriteTheirFixedBodies)
{
	struct Case
	{
		const char* what;
		std::uint32_t version;
		// There is no list of features to switch off in this table; a case that needs one to be
		// absent picks a version without it, as the first FA case does with 1091.
		std::vector<GameFeature> on;
		std::function<void(ProtocolGame&)> call;
		Bytes expected; // empty: nothing is sent
	};
	// More values than a byte can count, which shows how each of the two list messages treats the
	// excess.
	const std::vector<std::uint16_t> values(300, 0x0102);
	// D0 has a byte count and is cut to 255 values, 2 + 255 * 2 = 512 bytes in all. 91 has a u16
	// count, 0x2C, 0x01 for 300, and keeps every value: 4 + 300 * 2 = 604 bytes.
	Bytes d0 = {0xD0, 255};
	Bytes m91 = {0x91, 9, 0x2C, 0x01};
	for(int i = 0; i < 300; ++i)
	{
		if(i < 255)
			d0.insert(d0.end(), {2, 1});
		m91.insert(m91.end(), {2, 1});
	}
	const Position at(100, 200, 7);
	// The five bytes of a position, two u16 and one byte, with every bit set.
	const Bytes noPosition = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
	// Kind 0 writes all the fields of the record in order.
	Message90Record record90{0, 5, at, 0x0102, 3};
	// Kind 3 writes one flag byte and leaves the rest out; the 9 held here goes out as 1.
	Message90Record flag90{3, 9, at, 0x0102, 3};
	// The kind picks the fields: 0 writes the position, 3 writes the u16 and the byte. Kind 2
	// writes two zero bytes, even though its record holds 0x0102 and 4.
	MessageCDRecord positionCD{0, at, 0, 0};
	MessageCDRecord thingCD{3, at, 0x0102, 4};
	MessageCDRecord zerosCD{2, at, 0x0102, 4};

	// Several bodies depend on an argument. C7 with a second string starts with 1 instead of 0 and
	// carries that string in place of the u16. CE adds its u32 up to 5 and nothing at 6. E4 writes
	// its second argument before its first, and the u16 follows when the first is 1. EF and F2
	// send nothing when their first string is empty. Others depend on the version: E2 gains a zero
	// byte before the string at 1215, and FE sends just the low two bytes of its number, 4 and 3,
	// until 1097 sends all four.
	const std::vector<Case> cases = {
		{"1C", 772, {}, [](ProtocolGame& p) { p.sendMessage1C(); }, {0x1C}},
		{"28 kind 0", 1250, {}, [](ProtocolGame& p) { p.sendMessage28(0); }, plus(plus({0x28, 0}, noPosition), {0, 0, 0, 0})},
		{"28 kind 2", 1250, {}, [](ProtocolGame& p) { p.sendMessage28(2); }, plus(plus({0x28, 2}, noPosition), {0, 0, 0})},
		{"28 kind 3", 1250, {}, [](ProtocolGame& p) { p.sendMessage28(3); }, {0x28, 3, 0, 0, 0, 0, 0, 0, 0}},
		{"28 kind 4", 1250, {}, [](ProtocolGame& p) { p.sendMessage28(4); }, {0x28, 4}},
		{"2A", 1250, {}, [](ProtocolGame& p) { p.sendMessage2A(); }, {0x2A, 0, 0, 0}},
		{"2D", 1250, {}, [](ProtocolGame& p) { p.sendMessage2D(); }, {0x2D, 0, 0, 0, 0, 0}},
		{"77 with a byte count", 772, {}, [](ProtocolGame& p) { p.sendMessage77(0x0102, 0x0164); }, {0x77, 2, 1, 0x64}},
		{"77 with a u16 count", 1250, {FeatureItemCountU16}, [](ProtocolGame& p) { p.sendMessage77(0x0102, 0x0164); },
		 {0x77, 2, 1, 0x64, 1}},
		{"90 kind 0", 1250, {}, [&](ProtocolGame& p) { p.sendMessage90(record90); }, {0x90, 0, 5, 100, 0, 200, 0, 7, 2, 1, 3}},
		{"90 kind 3", 1250, {}, [&](ProtocolGame& p) { p.sendMessage90(flag90); }, {0x90, 3, 1}},
		{"91 with 300 values", 1250, {}, [&](ProtocolGame& p) { p.sendMessage91(9, values); }, m91},
		{"9C second", 1250, {}, [](ProtocolGame& p) { p.sendMessage9CSecond("x"); }, withText({0x9C}, "x")},
		{"AD", 1250, {}, [](ProtocolGame& p) { p.sendMessageAD(); }, {0xAD, 0, 0, 0}},
		{"B1 eleven zeros", 1250, {}, [](ProtocolGame& p) { p.sendMessageB1(); }, plus({0xB1}, Bytes(11, 0))},
		{"C7 without a second string", 1250, {}, [](ProtocolGame& p) { p.sendMessageC7("a", 0x0102, "", 9); },
		 plus(withText({0xC7, 0}, "a"), {2, 1, 9})},
		{"C7 with a second string", 1250, {}, [](ProtocolGame& p) { p.sendMessageC7("a", 0x0102, "b", 9); },
		 plus(withText(withText({0xC7, 1}, "a"), "b"), {9})},
		{"C8 six zeros", 1250, {}, [](ProtocolGame& p) { p.sendMessageC8(); }, plus({0xC8}, Bytes(6, 0))},
		{"CA fourteen zeros", 1250, {}, [](ProtocolGame& p) { p.sendMessageCA(); }, plus({0xCA}, Bytes(14, 0))},
		{"CD position", 1250, {}, [&](ProtocolGame& p) { p.sendMessageCD(positionCD); }, {0xCD, 0, 100, 0, 200, 0, 7}},
		{"CD thing", 1250, {}, [&](ProtocolGame& p) { p.sendMessageCD(thingCD); }, {0xCD, 3, 2, 1, 4}},
		{"CD zeros", 1250, {}, [&](ProtocolGame& p) { p.sendMessageCD(zerosCD); }, {0xCD, 2, 0, 0}},
		{"CE up to 5", 1250, {}, [](ProtocolGame& p) { p.sendMessageCE(5, 0x01020304); }, {0xCE, 5, 4, 3, 2, 1}},
		{"CE above 5", 1250, {}, [](ProtocolGame& p) { p.sendMessageCE(6, 0x01020304); }, {0xCE, 6}},
		{"D0 with 300 values", 1250, {}, [&](ProtocolGame& p) { p.sendMessageD0(values); }, d0},
		{"DA", 1250, {}, [](ProtocolGame& p) { p.sendMessageDA(true, {{0x0102, 3}}); }, {0xDA, 1, 1, 2, 1, 3}},
		{"E2 at 1214", 1214, {}, [](ProtocolGame& p) { p.sendMessageE2("x"); }, withText({0xE2}, "x")},
		{"E2 at 1215", 1215, {}, [](ProtocolGame& p) { p.sendMessageE2("x"); }, withText({0xE2, 0}, "x")},
		{"E4 with a 1", 1250, {}, [](ProtocolGame& p) { p.sendMessageE4(1, 2, 0x0304); }, {0xE4, 2, 1, 4, 3}},
		{"E4 otherwise", 1250, {}, [](ProtocolGame& p) { p.sendMessageE4(2, 2, 0x0304); }, {0xE4, 2, 2}},
		{"E5 before 1220", 1219, {}, [](ProtocolGame& p) { p.sendMessageE5(3); }, {0xE5, 3}},
		{"E5 at 1220 of kind 3", 1220, {}, [](ProtocolGame& p) { p.sendMessageE5(3); }, {0xE5, 0, 0, 0, 0, 3, 0, 0, 0, 0}},
		{"E5 at 1220 of kind 2", 1220, {}, [](ProtocolGame& p) { p.sendMessageE5(2); }, {0xE5, 0, 0, 0, 0, 2}},
		{"E6 extended without a local player", 1250, {},
		 [](ProtocolGame& p) { p.sendMessageE6Extended(0, "a", "b", "c"); }, plus(withText({0xE6, 0}, "a"), noPosition)},
		{"E6 extended of kind 1", 1250, {}, [](ProtocolGame& p) { p.sendMessageE6Extended(1, "a", "b", "c"); },
		 withText(withText(withText({0xE6, 1}, "a"), "b"), "c")},
		{"E8 id", 1250, {}, [](ProtocolGame& p) { p.sendMessageE8Id(0x01020304); }, {0xE8, 4, 3, 2, 1}},
		{"EB of kind 2", 1250, {}, [](ProtocolGame& p) { p.sendMessageEB(1, 2, 7); }, {0xEB, 1, 2, 7}},
		{"EB of kind 4", 1250, {}, [](ProtocolGame& p) { p.sendMessageEB(1, 4, 7); }, {0xEB, 1, 4, 0, 0}},
		{"EC ten zeros", 1250, {}, [](ProtocolGame& p) { p.sendMessageEC(); }, plus({0xEC}, Bytes(10, 0))},
		{"EF without a string", 1250, {}, [](ProtocolGame& p) { p.sendMessageEF("", 5); }, {}},
		{"F2 without a first string", 1250, {}, [](ProtocolGame& p) { p.sendMessageF2(1, 2, "", "b", "c", 5); }, {}},
		{"F2 of kind 1", 1250, {}, [](ProtocolGame& p) { p.sendMessageF2(1, 2, "a", "b", "c", 5); },
		 plus(withText(withText(withText({0xF2, 1, 2}, "a"), "b"), "c"), {5, 0, 0, 0})},
		{"F2 of kind 2", 1250, {}, [](ProtocolGame& p) { p.sendMessageF2(2, 2, "a", "b", "c", 5); },
		 withText(withText({0xF2, 2, 2}, "a"), "b")},
		{"FA without its feature", 1091, {}, [](ProtocolGame& p) { p.sendMessageFA(1, "x"); }, {0xFA}},
		{"FA with its feature", 1098, {FeatureStoreServiceType}, [](ProtocolGame& p) { p.sendMessageFA(1, "x"); },
		 withText({0xFA, 1}, "x")},
		{"FB before 1220", 1098, {FeatureStoreServiceType}, [](ProtocolGame& p) { p.sendMessageFB(4, "x"); }, withText({0xFB, 4}, "x")},
		{"FB at 1220 of kind 4", 1220, {}, [](ProtocolGame& p) { p.sendMessageFB(4, "x"); }, {0xFB, 4, 0, 0, 0, 0, 0, 0}},
		{"FB at 1220 of kind 2", 1220, {}, [](ProtocolGame& p) { p.sendMessageFB(2, "x"); }, {0xFB, 2, 0, 0, 0, 0, 0, 0}},
		{"FC of kind 1", 1250, {}, [](ProtocolGame& p) { p.sendMessageFC(1, 1, "x"); }, withText({0xFC, 1, 0, 0, 0, 1}, "x")},
		{"FC of kind 11", 1250, {}, [](ProtocolGame& p) { p.sendMessageFC(1, 11, "x"); }, {0xFC, 1, 0, 0, 0, 11, 0, 0, 0, 0, 0}},
		{"FE at 1096", 1096, {}, [](ProtocolGame& p) { p.sendMessageFE(0x01020304, 9); }, {0xFE, 4, 3, 9}},
		{"FE at 1097", 1097, {}, [](ProtocolGame& p) { p.sendMessageFE(0x01020304, 9); }, {0xFE, 4, 3, 2, 1, 9}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Runs for every case, even when the version repeats, so that the features are set up
		// before the case adds its own.
		setVersion(c.version);
		for(GameFeature feature : c.on)
			g_game.enableFeature(feature);
		const std::vector<Bytes> sent = sentBy(c.call);
		// As in the first table, an empty body stands for a refused call and any other body must
		// arrive exactly once.
		if(c.expected.empty())
			EXPECT_TRUE(sent.empty());
		else
			EXPECT_EQ(sent, std::vector<Bytes>{c.expected});
	}
}
