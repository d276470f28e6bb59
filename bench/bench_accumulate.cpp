#include "BenchScreen.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/SeededHash.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "gui/GUI_Console.h"
#include "net/NetworkMessage.h"
#include "net/ProtocolGame.h"
#include "render/Surface.h"
#include "support/GameInput.h"
#include "support/HeapBytes.h"
#include "support/MapTestAccess.h"
#include "ui/panels/BattleList.h"
#include "ui/panels/GUI_VipRows.h"
#include "ui/panels/VipList.h"
#include "world/Automap.h"
#include "world/Creature.h"
#include "world/Map.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// What a server can pile up: each case brings a list to 1,000, 10,000 or 60,000 entries the way a
// server would, in packets of 1,000 messages through the game protocol's receive path (the battle
// list and the creature registry are fed at the map, where the creature reader hands a creature
// over; a creature message needs a square with room on it). Every packet, and each frame where the
// case has one, is timed:
// - growth: the median of the last five packets' times over the median of the first five, in the
//   same run; budget 2, since the cost of one more message must not depend on how many came
//   before (a single packet that happens to grow a table shows in worst_per_bound instead);
// - worst_per_bound: the slowest packet or frame over the 50 ms that any packet may take; budget 1.
//   Where a case follows the filling with the largest packet of one message kind (re-opens of what
//   is open, Server Log lines, private tabs when no id is left), that packet counts here too.
// The private-tab case fills the 10,000 ids there are.
// The console case times one press, drag and release on a line of that many bytes without width
// instead; its growth is the time per byte over that of a line of 1,000 bytes.
namespace
{
const double BOUND_MS = 50.0;
const std::int32_t STEP = 1000;
const std::uint32_t VERSION = 772;
const Position CENTRE(100, 100, 7);
const std::int32_t SCREEN_WIDTH = 1280;
const std::int32_t SCREEN_HEIGHT = 720;
// The payload of the largest packet a server can send.
const std::size_t LARGEST_PACKET = NetworkMessage::BODY_SIZE - 2;

double millisecondsOf(const std::function<void()>& work)
{
	const auto start = std::chrono::steady_clock::now();
	work();
	return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One received packet of the client version 772, as the game fuzz target takes it.
class Packet
{
public:
	explicit Packet(std::uint32_t version = VERSION)
	{
		for(std::size_t index = 0; index < GAME_INPUT_VERSION_COUNT; ++index)
			if(GAME_INPUT_VERSIONS[index] == version)
				m_bytes.push_back(std::uint8_t(index));
	}
	Packet& u8(std::uint8_t value)
	{
		m_bytes.push_back(value);
		return *this;
	}
	Packet& u16(std::uint16_t value) { return u8(std::uint8_t(value)).u8(std::uint8_t(value >> 8)); }
	Packet& u32(std::uint32_t value) { return u16(std::uint16_t(value)).u16(std::uint16_t(value >> 16)); }
	Packet& text(const std::string& value)
	{
		u16(std::uint16_t(value.size()));
		m_bytes.insert(m_bytes.end(), value.begin(), value.end());
		return *this;
	}
	Packet& position(const Position& at) { return u16(at.x).u16(at.y).u8(at.z); }
	void receive() const { parseGameInput(m_bytes.data(), m_bytes.size()); }
	// The same with a feature that no version switches on.
	void receive(GameFeature extra) const
	{
		auto message = std::make_unique<NetworkMessage>();
		std::copy(m_bytes.begin() + 1, m_bytes.end(), message->getBuffer());
		message->setLength(std::uint32_t(m_bytes.size() - 1));
		g_game.setupFeatures(VERSION, VERSION);
		g_game.enableFeature(extra);
		ProtocolGame().parseMessages(*message);
	}
	// Behind the version byte.
	std::size_t payloadSize() const { return m_bytes.size() - 1; }
	void cutTo(std::size_t payloadSize) { m_bytes.resize(payloadSize + 1); }

private:
	std::vector<std::uint8_t> m_bytes;
};

// A square of the 15 x 11 squares around the centre that the overlays show.
Position squareNear(std::int32_t number)
{
	return Position(std::uint16_t(CENTRE.x - 7 + number % 15), std::uint16_t(CENTRE.y - 5 + number / 15 % 11), CENTRE.z);
}

// Names in no order: the digits of a number taken from a permutation of the counts.
std::string scrambledName(std::int32_t number)
{
	return "Creature " + std::to_string((std::uint32_t(number) * 2654435761u) % 1000003u);
}

// The packets' times in the order they came.
struct Steps
{
	std::vector<double> ms;

	void add(double packetMs) { ms.push_back(packetMs); }
	double median(std::size_t from, std::size_t count) const
	{
		std::vector<double> part(ms.begin() + std::ptrdiff_t(from), ms.begin() + std::ptrdiff_t(from + count));
		std::nth_element(part.begin(), part.begin() + std::ptrdiff_t(count / 2), part.end());
		return part[count / 2];
	}
	double first() const { return median(0, std::min<std::size_t>(5, ms.size())); }
	double last() const
	{
		const std::size_t count = std::min<std::size_t>(5, ms.size());
		return median(ms.size() - count, count);
	}
	double slowest() const { return *std::max_element(ms.begin(), ms.end()); }
};

// Fills to the count in packets of STEP messages made by message(packet, number).
Steps fillInSteps(std::int32_t count, const std::function<void(Packet&, std::int32_t)>& message)
{
	Steps steps;
	for(std::int32_t start = 0; start < count; start += STEP)
	{
		Packet packet;
		for(std::int32_t number = start; number < start + STEP; ++number)
			message(packet, number);
		steps.add(millisecondsOf([&packet] { packet.receive(); }));
	}
	return steps;
}

// As many whole messages made by message(packet, number) as the largest packet holds.
Packet fullPacket(const std::function<void(Packet&, std::int32_t)>& message)
{
	Packet packet;
	for(std::int32_t number = 0;; ++number)
	{
		const std::size_t before = packet.payloadSize();
		message(packet, number);
		if(packet.payloadSize() > LARGEST_PACKET)
		{
			packet.cutTo(before);
			return packet;
		}
	}
}

void report(benchmark::State& state, const Steps& steps, double slowestFrame = 0)
{
	state.counters["first_ms"] = steps.first();
	state.counters["last_ms"] = steps.last();
	state.counters["growth"] = steps.last() / steps.first();
	state.counters["worst_per_bound"] = std::max(steps.slowest(), slowestFrame) / BOUND_MS;
}

// The world the messages arrive in: the local player on a square of the map window.
void enterWorld()
{
	prepareGameInputs();
	resetAfterGameInput();
	g_clientVersion = VERSION;
	g_tickStamp = 1000000;
	g_map.shiftTiles(8);
	g_map.setCenterPosition(CENTRE);
	for(std::int32_t number = 0; number < 15 * 11; ++number)
		g_map.resetOrCreateTile(squareNear(number), 0);
	auto* player = new Creature();
	player->setId(1);
	player->setName("Player");
	player->setPosition(CENTRE);
	g_map.addCreature(1, player);
	g_map.setLocalPlayer(player);
	g_chat.resetChannels();
}

void leaveWorld()
{
	resetAfterGameInput();
	g_engine.setBattleSortMethod(BATTLE_SORT_TIME_ASCENDING);
}

// One frame of the overlays over a game view scaled twice, in milliseconds.
double overlayFrame()
{
	Surface& surface = *g_engine.getSurface();
	return millisecondsOf([&surface] {
		surface.beginFrame();
		surface.beginScreen();
		g_map.drawOverlays(0, 0, 960, 704, 2.0f, 64);
		surface.endFrame();
	});
}

// Runs each iteration in a world of its own, drawn by the software back end.
void onScreen(benchmark::State& state, const std::function<void()>& iteration)
{
	BenchScreen screen(state, RENDERER_SOFTWARE, SCREEN_WIDTH, SCREEN_HEIGHT);
	if(!screen.isReady())
		return;
	for(auto _ : state)
	{
		enterWorld();
		iteration();
		leaveWorld();
	}
}

// Fills the map with texts made by message(packet, number), then times a frame that draws them all
// and the frame in which all of them have expired.
void measureTexts(benchmark::State& state, const std::function<void(Packet&, std::int32_t)>& message)
{
	onScreen(state, [&state, &message] {
		const Steps steps = fillInSteps(std::int32_t(state.range(0)), message);
		const double frame = overlayFrame();
		g_tickStamp += 3600000;
		const double expiry = overlayFrame();
		state.counters["frame_ms"] = frame;
		state.counters["expiry_frame_ms"] = expiry;
		state.counters["texts_left"] = double(g_map.getStaticTexts().size() + g_map.getAnimatedTexts().size());
		report(state, steps, std::max(frame, expiry));
	});
}

// Speech of as many speakers: each makes a bubble.
void BM_AccumulateSpeechBubbles(benchmark::State& state)
{
	const std::uint8_t say = ProtocolGame::toWireMessageMode(MessageMode::Say);
	measureTexts(state, [say](Packet& packet, std::int32_t number) {
		packet.u8(0xAA).u32(0).text("Speaker " + std::to_string(number)).u8(say).position(squareNear(number));
		packet.text("Hello there.");
	});
}
BENCHMARK(BM_AccumulateSpeechBubbles)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same with all but the first 999 speakers far off: from the limit of a thousand bubbles on,
// each line from far off makes the previous one make way, behind the 999 bubbles in view.
void BM_AccumulateSpeechFarOff(benchmark::State& state)
{
	const std::uint8_t say = ProtocolGame::toWireMessageMode(MessageMode::Say);
	const Position farOff(std::uint16_t(CENTRE.x + 100), CENTRE.y, CENTRE.z);
	measureTexts(state, [say, &farOff](Packet& packet, std::int32_t number) {
		packet.u8(0xAA).u32(0).text("Speaker " + std::to_string(number)).u8(say);
		packet.position(number < 999 ? squareNear(number) : farOff).text("Hello there.");
	});
}
BENCHMARK(BM_AccumulateSpeechFarOff)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Floating texts that are no numbers on the squares around the player, all within their first
// quarter second.
void BM_AccumulateAnimatedTexts(benchmark::State& state)
{
	measureTexts(state, [](Packet& packet, std::int32_t number) {
		packet.u8(0x84).position(squareNear(number)).u8(180).text("hit");
	});
}
BENCHMARK(BM_AccumulateAnimatedTexts)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Creatures numbered from start on, with their ids and names.
std::vector<Creature*> makeCreatures(std::int32_t start, std::int32_t count,
	const std::function<std::uint32_t(std::int32_t)>& idOf, const std::function<std::string(std::int32_t)>& nameOf)
{
	std::vector<Creature*> creatures;
	for(std::int32_t number = start; number < start + count; ++number)
	{
		creatures.push_back(new Creature());
		creatures.back()->setId(idOf(number));
		creatures.back()->setName(nameOf(number));
	}
	return creatures;
}

std::uint32_t battleId(std::int32_t number)
{
	return std::uint32_t(1000 + number);
}

// Creatures with names in no order joining a battle list sorted by name, each thousand followed by
// a frame's visibility pass; then a thousand of them leaving, and a frame: frame_ratio is the slowest
// of them over a frame in which nobody came or went, in the same run.
void BM_AccumulateBattleList(benchmark::State& state)
{
	const std::int32_t count = std::int32_t(state.range(0));
	for(auto _ : state)
	{
		enterWorld();
		g_engine.setBattleSortMethod(BATTLE_SORT_NAME_ASCENDING);
		Steps steps;
		double slowestFrame = 0;
		for(std::int32_t start = 0; start < count; start += STEP)
		{
			const std::vector<Creature*> creatures = makeCreatures(start, STEP, battleId, scrambledName);
			steps.add(millisecondsOf([&creatures] {
				for(Creature* creature : creatures)
					g_map.addCreature(creature->getId(), creature);
			}));
			slowestFrame = std::max(slowestFrame, millisecondsOf([] { updateBattleVisibility(); }));
		}
		const double leaving = millisecondsOf([] {
			for(std::int32_t number = 0; number < STEP; ++number)
				g_map.removeCreature(battleId(number));
		});
		slowestFrame = std::max(slowestFrame, millisecondsOf([] { updateBattleVisibility(); }));
		const double quietFrame = millisecondsOf([] { updateBattleVisibility(); });
		state.counters["leaving_ms"] = leaving;
		state.counters["frame_ms"] = slowestFrame;
		state.counters["frame_ratio"] = slowestFrame / quietFrame;
		report(state, steps, std::max(leaving, slowestFrame));
		leaveWorld();
	}
}
BENCHMARK(BM_AccumulateBattleList)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(1);

// One chat message of that many bytes without width, one unbroken line in the console; then a
// press, a drag and a release on the line, right of its text, against the same on a line of STEP
// such bytes.
void BM_AccumulateConsoleClick(benchmark::State& state)
{
	const std::uint8_t say = ProtocolGame::toWireMessageMode(MessageMode::Say);
	auto clickOnLine = [say](std::size_t length) {
		g_chat.resetChannels();
		Packet packet;
		packet.u8(0xAA).u32(0).text("Speaker").u8(say).position(CENTRE).text(std::string(length, '\x0F'));
		packet.receive();
		GUI_Console& console = *g_chat.findChannel(CHANNEL_DEFAULT)->m_console;
		console.setRect(Rect(0, 0, 600, 140));
		console.refresh();
		return millisecondsOf([&console] {
			console.onLButtonDown(500, 130);
			console.onMouseMove(520, 130, true);
			console.onLButtonUp(520, 130);
		});
	};
	for(auto _ : state)
	{
		enterWorld();
		const double reference = clickOnLine(STEP);
		const double click = clickOnLine(std::size_t(state.range(0)));
		state.counters["click_ms"] = click;
		state.counters["growth"] = click / reference * STEP / double(state.range(0));
		state.counters["worst_per_bound"] = click / BOUND_MS;
		leaveWorld();
	}
}
BENCHMARK(BM_AccumulateConsoleClick)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Channels opened by the server, each selected as it opens; then a packet of messages to the
// channels opened last, the largest packet of re-opens of the open channels, front first, and the
// largest packet of one-letter Server Log lines.
void BM_AccumulateChannels(benchmark::State& state)
{
	const std::int32_t count = std::int32_t(state.range(0));
	const std::uint8_t channel = ProtocolGame::toWireMessageMode(MessageMode::Channel);
	const std::uint8_t broadcast = ProtocolGame::toWireMessageMode(MessageMode::Broadcast);
	for(auto _ : state)
	{
		enterWorld();
		const Steps steps = fillInSteps(count, [](Packet& packet, std::int32_t number) {
			packet.u8(0xAC).u16(std::uint16_t(1000 + number)).text("Channel");
		});
		Packet messages;
		for(std::int32_t number = count - STEP; number < count; ++number)
			messages.u8(0xAA).u32(0).text("Speaker").u8(channel).u16(std::uint16_t(1000 + number)).text("Hi.");
		const double talk = millisecondsOf([&messages] { messages.receive(); });
		const Packet reopens = fullPacket([count](Packet& packet, std::int32_t number) {
			packet.u8(0xAC).u16(std::uint16_t(1000 + number % count)).text("Channel");
		});
		const double reopen = millisecondsOf([&reopens] { reopens.receive(); });
		const Packet lines = fullPacket([broadcast](Packet& packet, std::int32_t) { packet.u8(0xB4).u8(broadcast).text("x"); });
		const double serverLog = millisecondsOf([&lines] { lines.receive(); });
		state.counters["messages_ms"] = talk;
		state.counters["reopen_packet_ms"] = reopen;
		state.counters["server_log_packet_ms"] = serverLog;
		report(state, steps, std::max({talk, reopen, serverLog}));
		leaveWorld();
	}
}
BENCHMARK(BM_AccumulateChannels)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Private tabs opened by the server for every id they may take, each for a name of its own (the chat
// keeps the newest of them); then the largest packet of opens for further names.
void BM_AccumulatePrivateTabs(benchmark::State& state)
{
	const std::int32_t count = LAST_PRIVATE_CHANNEL - FIRST_PRIVATE_CHANNEL + 1;
	for(auto _ : state)
	{
		enterWorld();
		const Steps steps = fillInSteps(count, [](Packet& packet, std::int32_t number) {
			packet.u8(0xAD).text("Player " + std::to_string(number));
		});
		const Packet further = fullPacket([](Packet& packet, std::int32_t number) {
			packet.u8(0xAD).text("Player " + std::to_string(count + number));
		});
		const double full = millisecondsOf([&further] { further.receive(); });
		state.counters["tabs"] = double(g_chat.getChannels().size());
		state.counters["further_opens_packet_ms"] = full;
		report(state, steps, full);
		leaveWorld();
	}
}
BENCHMARK(BM_AccumulatePrivateTabs)->Unit(benchmark::kMillisecond)->Iterations(1);

// Marks on the squares of one automap area, column by column.
void BM_AccumulateMapMarks(benchmark::State& state)
{
	for(auto _ : state)
	{
		enterWorld();
		const Steps steps = fillInSteps(std::int32_t(state.range(0)), [](Packet& packet, std::int32_t number) {
			packet.u8(0xDD).position(Position(std::uint16_t(number / 256), std::uint16_t(number % 256), 7)).u8(1);
			packet.text("mark");
		});
		report(state, steps);
		leaveWorld();
	}
}
BENCHMARK(BM_AccumulateMapMarks)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Marks on the squares of one automap area as above, then removed one by one in the order they came,
// in packets of STEP removals where the server removes marks; removals_ms is all of them.
void BM_AccumulateMapMarkRemovals(benchmark::State& state)
{
	const std::int32_t count = std::int32_t(state.range(0));
	auto square = [](std::int32_t number) { return Position(std::uint16_t(number / 256), std::uint16_t(number % 256), 7); };
	for(auto _ : state)
	{
		enterWorld();
		fillInSteps(count, [&square](Packet& packet, std::int32_t number) {
			packet.u8(0xDD).position(square(number)).u8(1).text("mark");
		});
		Steps steps;
		for(std::int32_t start = 0; start < count; start += STEP)
		{
			Packet packet;
			for(std::int32_t number = start; number < start + STEP; ++number)
				packet.u8(0xDD).position(square(number)).u8(1).text("").u8(1);
			steps.add(millisecondsOf([&packet] { packet.receive(FeatureMapMarkRemoval); }));
		}
		double total = 0;
		for(double packetMs : steps.ms)
			total += packetMs;
		state.counters["removals_ms"] = total;
		state.counters["marks_left"] = double(g_automap.getArea(0, 0, 7)->getMarks().size());
		report(state, steps);
		leaveWorld();
	}
}
BENCHMARK(BM_AccumulateMapMarkRemovals)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->Iterations(1);

// VIP entries; then a packet with a log-in of each of the entries added last, the frame that builds
// the window's rows again, and a frame after a scroll step, which moves every row.
void BM_AccumulateVipEntries(benchmark::State& state)
{
	const std::int32_t count = std::int32_t(state.range(0));
	onScreen(state, [&state, count] {
		GUI_VipContainer list(Rect(0, 0, 160, 200), nullptr, 1006);
		const Steps steps = fillInSteps(count, [](Packet& packet, std::int32_t number) {
			packet.u8(0xD2).u32(std::uint32_t(0x10000000 + number)).text(scrambledName(number)).u8(0);
		});
		Packet logins;
		for(std::int32_t number = count - STEP; number < count; ++number)
			logins.u8(0xD3).u32(std::uint32_t(0x10000000 + number));
		const double states = millisecondsOf([&logins] { logins.receive(); });
		const double rows = millisecondsOf([&list] { buildVipList(&list); });
		list.render();
		list.getScrollBar().setValue(1);
		const double scroll = millisecondsOf([&list] { list.render(); });
		state.counters["states_ms"] = states;
		state.counters["rows_frame_ms"] = rows;
		state.counters["scroll_frame_ms"] = scroll;
		report(state, steps, std::max({states, rows, scroll}));
	});
}
BENCHMARK(BM_AccumulateVipEntries)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Creature ids that fall into one bucket of the registry under the identity hash (multiples of its
// bucket count, then the same plus 1 once the multiples run out of 32 bits), against consecutive
// ids: the last thousand registered of each, their ratio the id_ratio. The consecutive ids go first
// and leave the registry with room for all, so it keeps its buckets while the others arrive.
void BM_AccumulateCreatureIds(benchmark::State& state)
{
	const std::int32_t count = std::int32_t(state.range(0));
	auto registerAll = [count](const std::function<std::uint32_t(std::int32_t)>& idOf) {
		enterWorld();
		const std::vector<Creature*> creatures = makeCreatures(0, count, idOf, [](std::int32_t) { return "Creature"; });
		Steps steps;
		for(std::int32_t start = 0; start < count; start += STEP)
			steps.add(millisecondsOf([&creatures, start] {
				for(std::int32_t number = start; number < start + STEP; ++number)
					g_map.addCreature(creatures[std::size_t(number)]->getId(), creatures[std::size_t(number)]);
			}));
		leaveWorld();
		return steps;
	};
	for(auto _ : state)
	{
		const Steps consecutive = registerAll([](std::int32_t number) { return std::uint32_t(2 + number); });
		const std::uint32_t buckets = std::uint32_t(MapTestAccess::creatureBuckets(g_map));
		const std::uint32_t multiples = std::uint32_t(UINT32_MAX / buckets) - 1;
		const Steps colliding = registerAll([buckets, multiples](std::int32_t number) {
			return buckets * (1 + std::uint32_t(number) % multiples) + std::uint32_t(number) / multiples;
		});
		state.counters["buckets"] = buckets;
		state.counters["consecutive_last_ms"] = consecutive.last();
		state.counters["id_ratio"] = colliding.last() / consecutive.last();
		report(state, colliding);
	}
}
BENCHMARK(BM_AccumulateCreatureIds)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(1);
}

namespace
{
// A packet of outfit windows as servers before outfit lists send them, the current look type 128
// and a range from look type 0 of state.range(1) look types, as many as state.range(0); then the
// frame that lets the closed windows go. The cost of a message must not follow the range.
void BM_OutfitRangeMessages(benchmark::State& state)
{
	const auto messages = std::int32_t(state.range(0));
	const auto last = std::uint16_t(state.range(1) - 1);
	onScreen(state, [&state, messages, last] {
		Packet packet;
		for(std::int32_t number = 0; number < messages; ++number)
			packet.u8(0xC8).u16(128).u8(1).u8(2).u8(3).u8(4).u16(0).u16(last);
		const double received = millisecondsOf([&packet] { packet.receive(); });
		const double frame = millisecondsOf([] { g_engine.deleteClosedWindows(); });
		state.counters["packet_ms"] = received;
		state.counters["message_ms"] = received / messages;
		state.counters["frame_ms"] = frame;
		state.counters["worst_per_bound"] = std::max(received, frame) / BOUND_MS;
	});
}
// 5,957 messages of 11 bytes fill a packet.
BENCHMARK(BM_OutfitRangeMessages)
	->Args({20, 1})
	->Args({20, 65536})
	->Args({5957, 1})
	->Args({5957, 65536})
	->Unit(benchmark::kMillisecond)
	->Iterations(1);

const std::size_t LONG_NAME = 256;

// 256-byte names that share one value of the standard library's string hash, made the way anyone
// can make them: it is the 64-bit murmur hash with the seed 0xc70f6907, whose steps can all be
// undone, so after 31 words chosen freely a last word brings the state to one value for every name.
std::string collidingName(std::uint32_t number)
{
	const std::uint64_t mul = 0xc6a4a7935bd1e995ull;
	std::uint64_t inverse = mul;
	for(std::int32_t step = 0; step < 5; ++step)
		inverse *= 2 - mul * inverse;
	auto shiftMix = [](std::uint64_t value) { return value ^ (value >> 47); };
	std::uint64_t words[LONG_NAME / 8];
	std::uint64_t hash = 0xc70f6907ull ^ (LONG_NAME * mul);
	std::uint64_t mixer = 0x9e3779b97f4a7c15ull * (number + 1);
	for(std::size_t word = 0; word + 1 < LONG_NAME / 8; ++word)
	{
		mixer = shiftMix(mixer * mul) + word;
		words[word] = mixer;
		hash = (hash ^ shiftMix(words[word] * mul) * mul) * mul;
	}
	const std::uint64_t target = 0x0123456789abcdefull;
	const std::uint64_t data = target * inverse ^ hash;
	words[LONG_NAME / 8 - 1] = shiftMix(data * inverse) * inverse;
	std::string name(LONG_NAME, '\0');
	std::memcpy(&name[0], words, LONG_NAME);
	return name;
}

std::string plainLongName(std::uint32_t number)
{
	std::string name = scrambledName(std::int32_t(number));
	name.resize(LONG_NAME, 'x');
	return name;
}

// 60,000 VIP entries and then a packet of 246 more, all with 256-byte names, in packets as full as
// such adds make them: the names share one value of the standard library's string hash, or are
// plain (name_ratio, the last packet's time over that of plain names). same_std_hash is 1 when the
// made names do share it, and buckets_hit how many buckets of the seeded hash the last packet's
// names fall into among those of its 60,246 names.
void BM_VipNamesMadeToCollide(benchmark::State& state)
{
	const std::int32_t count = 60000;
	const std::int32_t perPacket = 246;
	auto fill = [](const std::function<std::string(std::uint32_t)>& nameOf) {
		enterWorld();
		Steps steps;
		for(std::int32_t start = 0; start < count + perPacket; start += perPacket)
		{
			Packet packet;
			for(std::int32_t number = start; number < start + perPacket; ++number)
				packet.u8(0xD2).u32(std::uint32_t(0x10000000 + number)).text(nameOf(std::uint32_t(number))).u8(0);
			steps.add(millisecondsOf([&packet] { packet.receive(); }));
		}
		leaveWorld();
		return steps;
	};
	for(auto _ : state)
	{
		const Steps plain = fill(plainLongName);
		const Steps made = fill(collidingName);
		std::size_t first = std::hash<std::string>()(collidingName(0));
		bool same = true;
		std::unordered_map<std::string, int, SeededHash> seeded;
		for(std::uint32_t number = 0; number < std::uint32_t(count + perPacket); ++number)
		{
			same = same && std::hash<std::string>()(collidingName(number)) == first;
			seeded.emplace(collidingName(number), 0);
		}
		std::unordered_set<std::size_t> buckets;
		for(std::uint32_t number = std::uint32_t(count); number < std::uint32_t(count + perPacket); ++number)
			buckets.insert(seeded.bucket(collidingName(number)));
		state.counters["same_std_hash"] = same ? 1 : 0;
		state.counters["buckets_hit"] = double(buckets.size());
		state.counters["plain_last_ms"] = plain.ms.back();
		state.counters["made_last_ms"] = made.ms.back();
		state.counters["name_ratio"] = made.ms.back() / plain.ms.back();
		state.counters["worst_per_bound"] = made.slowest() / BOUND_MS;
	}
}
BENCHMARK(BM_VipNamesMadeToCollide)->Unit(benchmark::kMillisecond)->Iterations(1);

// 61,200 VIP entries in no group, sorted by name (0) or by status (1), the window's list built, then
// a packet of 1,000 log-ins and the frame after it, which shows them.
void BM_VipStatusChangesInALongList(benchmark::State& state)
{
	const std::int32_t count = 61200;
	g_engine.setVipSortMethod(std::uint8_t(state.range(0)));
	onScreen(state, [&state] {
		GUI_VipContainer list(Rect(0, 0, 160, 200), nullptr, 1006);
		fillInSteps(count, [](Packet& packet, std::int32_t number) {
			packet.u8(0xD2).u32(std::uint32_t(0x10000000 + number)).text(scrambledName(number)).u8(0);
		});
		refreshVipList(&list);
		list.render();
		Packet logins;
		for(std::int32_t number = 0; number < STEP; ++number)
			logins.u8(0xD3).u32(std::uint32_t(0x10000000 + number * (count / STEP)));
		const double states = millisecondsOf([&logins] { logins.receive(); });
		const double frame = millisecondsOf([&list] {
			refreshVipList(&list);
			list.render();
		});
		state.counters["states_ms"] = states;
		state.counters["frame_ms"] = frame;
		state.counters["worst_per_bound"] = std::max(states, frame) / BOUND_MS;
	});
}
BENCHMARK(BM_VipStatusChangesInALongList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// 255 VIP groups and 4,000 entries each in all of them, at 1150, where groups exist; then the frame
// that sorts and builds the window's list, its time and the memory it leaves held, and a frame after
// a status change.
void BM_VipEntriesInEveryGroup(benchmark::State& state)
{
	const std::uint32_t version = 1150;
	const std::int32_t count = 4000;
	onScreen(state, [&state] {
		GUI_VipContainer list(Rect(0, 0, 160, 200), nullptr, 1006);
		Packet groups(version);
		groups.u8(0xD4).u8(255);
		for(std::int32_t id = 1; id <= 255; ++id)
			groups.u8(std::uint8_t(id)).text("Group " + std::to_string(id)).u8(1);
		groups.u8(0).receive();
		std::int32_t number = 0;
		while(number < count)
		{
			Packet packet(version);
			// An add of at most 290 bytes: a name of up to 16.
			for(std::size_t bytes = 1; number < count && bytes + 290 <= LARGEST_PACKET; ++number, bytes += 290)
			{
				packet.u8(0xD2).u32(std::uint32_t(0x10000000 + number)).text(scrambledName(number));
				packet.text("").u32(0).u8(0).u8(1).u8(255);
				for(std::int32_t id = 1; id <= 255; ++id)
					packet.u8(std::uint8_t(id));
			}
			packet.receive();
		}
		const double heldBefore = heapBytes();
		const double frame = millisecondsOf([&list] {
			sortVipList();
			buildVipList(&list);
			list.render();
		});
		const double held = (heapBytes() - heldBefore) / 1048576.0;
		Packet logout(version);
		logout.u8(0xD3).u32(0x10000000 + count / 2).u8(0);
		logout.receive();
		const double statusFrame = millisecondsOf([&list] {
			buildVipList(&list);
			list.render();
		});
		state.counters["frame_ms"] = frame;
		state.counters["frame_held_MB"] = held;
		state.counters["status_frame_ms"] = statusFrame;
		state.counters["worst_per_bound"] = std::max(frame, statusFrame) / BOUND_MS;
	});
}
BENCHMARK(BM_VipEntriesInEveryGroup)->Unit(benchmark::kMillisecond)->Iterations(1);
}
