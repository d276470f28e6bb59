#include "BenchDemoWorld.h"
#include "net/NetworkMessage.h"
#include "net/ProtocolGame.h"
#include "tools/make_assets/DemoIds.h"
#include "world/Map.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

// The message that fills the whole map when the player enters or is moved far: a full map
// description (0x64) with the player on floor 7, so eight floors of 18 x 14 squares, each square
// a ground and up to two things of the demo set. Parsed into the real world model at 772; the
// counter skip_ratio is its time over reading the same bytes with nothing built, so it shows the
// world model's share, and ms_per_message the time a player waits for it.

namespace
{
const Position CENTRE(100, 100, 7);
const std::int32_t FLOORS_READ = 8;
const std::int32_t SQUARES = FLOORS_READ * Map::COLUMNS * Map::ROWS;
const std::uint16_t END_OF_SQUARE = 0xFF00;
// Things without counts, fluids or phases at 772, so every thing is its id alone.
const std::uint16_t THINGS[] = {DemoIds::CHEST, DemoIds::BAG, DemoIds::TREE, DemoIds::SHIELD, DemoIds::PAINTING,
	DemoIds::WALL_VERTICAL, DemoIds::DOOR_OPEN};

void addU16(std::vector<std::uint8_t>& bytes, std::uint16_t value)
{
	bytes.push_back(std::uint8_t(value));
	bytes.push_back(std::uint8_t(value >> 8));
}

// The message after its opcode: the centre, then every square with its things and its end marker.
std::vector<std::uint8_t> mapDescription()
{
	std::mt19937 random(25);
	std::vector<std::uint8_t> bytes;
	addU16(bytes, CENTRE.x);
	addU16(bytes, CENTRE.y);
	bytes.push_back(CENTRE.z);
	for(std::int32_t square = 0; square < SQUARES; ++square)
	{
		addU16(bytes, DemoIds::GRASS);
		const std::uint32_t more = random() % 3;
		for(std::uint32_t i = 0; i < more; ++i)
			addU16(bytes, THINGS[random() % (sizeof(THINGS) / sizeof(THINGS[0]))]);
		addU16(bytes, END_OF_SQUARE);
	}
	return bytes;
}

void load(NetworkMessage& message, const std::vector<std::uint8_t>& bytes)
{
	std::memcpy(message.getBuffer(), bytes.data(), bytes.size());
	message.setLength(std::uint32_t(bytes.size()));
	message.setOffset(0);
}

// Reads the same bytes square by square as the description is read, building nothing.
std::int32_t skipParse(NetworkMessage& message)
{
	message.getPosition();
	std::int32_t things = 0;
	std::uint32_t skip = 0;
	for(std::int32_t square = 0; square < SQUARES; ++square)
	{
		if(skip > 0)
		{
			--skip;
			continue;
		}
		for(;;)
		{
			if(message.eof())
				return things;
			const std::uint16_t value = message.getU16();
			if(value >= END_OF_SQUARE)
			{
				skip = value - END_OF_SQUARE;
				break;
			}
			++things;
		}
	}
	return things;
}

double secondsPerSkipParse(const std::vector<std::uint8_t>& bytes)
{
	NetworkMessage message;
	const std::int32_t repeats = 2000;
	auto start = std::chrono::steady_clock::now();
	for(std::int32_t repeat = 0; repeat < repeats; ++repeat)
	{
		load(message, bytes);
		benchmark::DoNotOptimize(skipParse(message));
	}
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

void BM_MapDescriptionFloor7(benchmark::State& state)
{
	if(!loadDemoWorld())
	{
		state.SkipWithError("the demo assets did not load");
		unloadDemoWorld();
		return;
	}
	const std::vector<std::uint8_t> bytes = mapDescription();
	const double skipSeconds = secondsPerSkipParse(bytes);
	NetworkMessage message;
	ProtocolGame protocol;
	auto start = std::chrono::steady_clock::now();
	for(auto _ : state)
	{
		load(message, bytes);
		protocol.parseMapDescription(message);
	}
	const double messageSeconds =
		std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
	state.counters["skip_ratio"] = messageSeconds / skipSeconds;
	state.counters["ms_per_message"] = messageSeconds * 1000.0;
	g_map.shiftTiles(8);
	g_map.reset();
	g_map.setCenterPosition(Position());
	unloadDemoWorld();
}
BENCHMARK(BM_MapDescriptionFloor7)->Unit(benchmark::kMicrosecond)->UseRealTime();
}
