#include "world/Automap.h"
#include "world/Map.h"
#include "world/Tile.h"

#include <cstdint>
#include <queue>
#include <tsl/robin_map.h>
#include <vector>

namespace
{
const std::size_t MAX_NODES = 10000;
const std::int32_t MAX_DISTANCE = 128;
const std::int32_t AREA_REACH = 127;
// The automap's colour of squares that paths avoid unless they end there.
const std::uint8_t AVOIDED_COLOR = 210;
const std::uint32_t NO_NODE = 0xFFFFFFFF;

struct Node
{
	double cost;
	double estimatedTotal;
	Position position;
	std::uint32_t predecessor;
	Direction direction;
};

struct Entry
{
	float priority;
	std::uint32_t node;
};

struct LaterEntry
{
	bool operator()(const Entry& a, const Entry& b) const { return a.priority > b.priority; }
};

const struct
{
	std::int32_t dx, dy;
	Direction direction;
} NEIGHBOURS[] = {
	{-1, 0, DIRECTION_WEST},
	{0, -1, DIRECTION_NORTH},
	{0, 1, DIRECTION_SOUTH},
	{1, 0, DIRECTION_EAST},
};

// One floor is searched, so x and y name a square.
std::uint32_t keyOf(const Position& position)
{
	return std::uint32_t(position.x) << 16 | position.y;
}

// The map picks buckets by the low bits of the hash, which for a plain key would be y alone.
struct MixedHash
{
	std::size_t operator()(std::uint32_t key) const { return std::size_t((key * 0x9E3779B97F4A7C15ull) >> 32); }
};
}

std::pair<std::vector<Direction>, Kvt::PathFindResult> Map::findPathKvt(const Position& start, const Position& goal)
{
	std::pair<std::vector<Direction>, Kvt::PathFindResult> result{{}, Kvt::PATH_NO_WAY};
	if(start.distanceX(goal) + start.distanceY(goal) >= MAX_DISTANCE)
		result.second = Kvt::PATH_OUT_OF_RANGE;
	else if(start.z < goal.z)
		result.second = Kvt::PATH_GO_DOWNSTAIRS;
	else if(goal.z < start.z)
		result.second = Kvt::PATH_GO_UPSTAIRS;
	else if(start == goal)
		result.second = Kvt::PATH_SAME_POSITION;
	if(result.second != Kvt::PATH_NO_WAY)
		return result;
	if(isKnownPosition(goal))
	{
		const Tile* tile = getTile(goal);
		if(!tile || !tile->isWalkable())
			return result;
	}

	// The four areas around the start stay cached for the whole search.
	AutomapPin pin(g_automap);
	const AutomapArea* areas[4];
	std::int32_t corner = 0;
	for(std::int32_t dx : {-AREA_REACH, AREA_REACH})
		for(std::int32_t dy : {-AREA_REACH, AREA_REACH})
			areas[corner++] = g_automap.getArea(std::uint16_t(start.x + dx), std::uint16_t(start.y + dy), start.z);
	const std::uint16_t splitX = std::uint16_t(areas[0]->getBasePosition().x + 256);
	const std::uint16_t splitY = std::uint16_t(areas[0]->getBasePosition().y + 256);

	std::vector<Node> nodes;
	nodes.reserve(MAX_NODES + 1 + 4);
	tsl::robin_map<std::uint32_t, std::uint32_t, MixedHash> nodeAt;
	nodeAt.reserve(MAX_NODES + 1 + 4);
	std::priority_queue<Entry, std::vector<Entry>, LaterEntry> searchList;
	nodes.push_back(Node{0.0, 0.0, start, NO_NODE, DIRECTION_NONE});
	nodeAt.emplace(keyOf(start), 0);
	std::uint32_t best = NO_NODE;
	for(std::uint32_t current = 0;;)
	{
		if(nodes.size() > MAX_NODES)
			break;
		const Node here = nodes[current];
		if(here.position == goal && (best == NO_NODE || nodes[best].cost > here.cost))
			best = current;
		if(best != NO_NODE && here.estimatedTotal >= nodes[best].cost)
			break;
		for(const auto& step : NEIGHBOURS)
		{
			Position neighbour = here.position.translatedBy(step.dx, step.dy, 0);
			bool isGoal = neighbour == goal;
			std::uint16_t speed;
			if(const Tile* tile = getTile(neighbour))
			{
				if(!tile->isWalkable() || (!isGoal && (tile->getFirstCreature() || !tile->isPathable())))
					continue;
				speed = tile->getGroundSpeed();
			}
			else
			{
				const AutomapArea* area = areas[(neighbour.x < splitX ? 0 : 2) + (neighbour.y < splitY ? 0 : 1)];
				speed = area->getSpeed(neighbour.x, neighbour.y);
				if(speed == 0 || (!isGoal && area->getColor(neighbour.x, neighbour.y) == AVOIDED_COLOR))
					continue;
			}
			double cost = here.cost + double(float(speed) / 100.0f);
			std::uint32_t index;
			auto found = nodeAt.find(keyOf(neighbour));
			if(found == nodeAt.end())
			{
				index = std::uint32_t(nodes.size());
				nodes.push_back(Node{0.0, 0.0, neighbour, NO_NODE, DIRECTION_NONE});
				nodeAt.emplace(keyOf(neighbour), index);
			}
			else
			{
				index = found->second;
				if(!(cost < nodes[index].cost))
					continue;
			}
			// An improved node is queued again; its older entry comes up later and changes nothing.
			Node& node = nodes[index];
			node.predecessor = current;
			node.cost = cost;
			node.estimatedTotal = cost + neighbour.distanceTo(goal);
			node.direction = step.direction;
			searchList.push(Entry{float(node.estimatedTotal), index});
		}
		if(searchList.empty())
			break;
		current = searchList.top().node;
		searchList.pop();
	}
	if(best != NO_NODE)
	{
		for(std::uint32_t index = best; nodes[index].predecessor != NO_NODE; index = nodes[index].predecessor)
			result.first.push_back(nodes[index].direction);
		result.second = Kvt::PATH_FOUND;
	}
	return result;
}
