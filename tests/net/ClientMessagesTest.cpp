#include "NetFixture.h"

#include "engine/Globals.h"
#include "game/Game.h"
#include "game/GameFeature.h"
#include "net/ProtocolGame.h"

#include <functional>

namespace
{
using Bytes = std::vector<std::uint8_t>;

Bytes withText(Bytes head, const std::string& text)
{
	addString(head, text);
	return head;
}

Bytes plus(Bytes head, const Bytes& tail)
{
	head.insert(head.end(), tail.begin(), tail.end());
	return head;
}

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
	void SetUp() override
	{
		NetFixture::SetUp();
		m_savedVersion = g_clientVersion;
		connectToServer();
		ASSERT_TRUE(establish());
	}

	void TearDown() override
	{
		NetFixture::TearDown();
		g_clientVersion = m_savedVersion;
		g_game.setupFeatures(g_clientVersion, g_clientVersion);
	}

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
		m_protocol.sendMessage1C();
		std::vector<Bytes> messages;
		pollUntil([&] {
			for(Bytes& payload : clientPayloads())
				messages.push_back(payload);
			return !messages.empty() && messages.back() == Bytes{0x1C};
		});
		if(!messages.empty() && messages.back() == Bytes{0x1C})
			messages.pop_back();
		return messages;
	}

	ProtocolGame m_protocol;
	std::uint32_t m_savedVersion = 772;
};

TEST_F(ClientMessages, BodiesByVersionAndFeature)
{
	struct Case
	{
		const char* what;
		std::uint32_t version;
		std::vector<GameFeature> on;
		std::vector<GameFeature> off;
		std::function<void(ProtocolGame&)> call;
		Bytes expected; // empty: nothing is sent
	};
	std::vector<Direction> longPath(200, DIRECTION_EAST);
	longPath.front() = DIRECTION_WEST; // the 200th step, which must be cut off
	longPath[60] = DIRECTION_NONE;     // the 140th step is inside the cut-off part
	longPath[199] = DIRECTION_NONE;    // the first step
	Bytes longBody = {0x64, 127, 0};
	longBody.insert(longBody.end(), 126, 1);
	const std::vector<std::uint8_t> groups(300, 7);
	Bytes vipBody = withText({0xDE, 9, 0, 0, 0}, "friend");
	vipBody = plus(vipBody, {2, 0, 0, 0, 1, 255});
	vipBody.insert(vipBody.end(), 255, 7);
	const std::string longest(255, 'a');
	const Position from(100, 200, 7);
	const Position to(0x1234, 0x5678, 8);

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
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		setVersion(c.version);
		for(GameFeature feature : c.on)
			g_game.enableFeature(feature);
		for(GameFeature feature : c.off)
			g_game.disableFeature(feature);
		const std::vector<Bytes> sent = sentBy(c.call);
		if(c.expected.empty())
			EXPECT_TRUE(sent.empty());
		else
			EXPECT_EQ(sent, std::vector<Bytes>{c.expected});
	}
}

TEST_F(ClientMessages, TalkNamesTheReceiverOrTheChannelByMode)
{
	setVersion(1098);
	struct Case
	{
		MessageMode mode;
		Bytes between; // what stands between the mode byte and the text
	};
	Bytes receiver;
	addString(receiver, "Ann");
	const std::vector<Case> cases = {
		{MessageMode::Say, {}},
		{MessageMode::PrivateTo, receiver},
		{MessageMode::Channel, {0x34, 0x12}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(int(c.mode));
		const std::uint8_t wire = ProtocolGame::toWireMessageMode(c.mode);
		ASSERT_NE(wire, INVALID_WIRE_MESSAGE_MODE);
		const Bytes expected = withText(plus({0x96, wire}, c.between), "hello");
		EXPECT_EQ(sentBy([&](ProtocolGame& p) { p.sendTalk(c.mode, 0x1234, "Ann", "hello"); }), std::vector<Bytes>{expected});
	}
}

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
		const std::int32_t before = m_protocol.getPingsSent();
		const Bytes expected = {std::uint8_t(ownPing ? 0x1D : 0x97)};
		EXPECT_EQ(sentBy([](ProtocolGame& p) { p.sendPing(); }), std::vector<Bytes>{expected});
		EXPECT_EQ(m_protocol.getPingsSent(), before + 1);
		// The first ping is still out: a second one sends nothing and counts nothing.
		EXPECT_TRUE(sentBy([](ProtocolGame& p) { p.sendPing(); }).empty());
		EXPECT_EQ(m_protocol.getPingsSent(), before + 1);
		NetworkMessage answer;
		g_game.enableFeature(FeaturePing);
		m_protocol.parsePingBack(answer);
	}
}
