#include "foundation/MixedHash.h"
#include "world/Automap.h"
#include "world/Map.h"
#include "world/Tile.h"

#include <cstdint>
#include <algorithm>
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

// The nodes of a search, the index that finds a square's node and the queue of squares to visit.
// Squares up to 128 from the start each have a slot of their own in a grid; farther ones share
// slots with nearer ones, so a slot taken by another square sends the square to a hash map. The
// memory is kept from one search to the next, which starts it empty and leaves it empty.
class SearchSpace
{
public:
	SearchSpace() : m_grid(GRID_SQUARES, NO_NODE) { m_nodes.reserve(MAX_NODES + 1 + 4); }

	void begin(const Position& start) { m_start = start; }
	void end()
	{
		for(const Node& node : m_nodes)
			m_grid[slotOf(node.position)] = NO_NODE;
		m_nodes.clear();
		m_far.clear();
		m_queue.clear();
	}

	std::vector<Node>& nodes() { return m_nodes; }

	std::uint32_t find(const Position& position) const
	{
		std::uint32_t node = m_grid[slotOf(position)];
		if(node == NO_NODE || m_nodes[node].position == position)
			return node;
		auto found = m_far.find(keyOf(position));
		return found == m_far.end() ? NO_NODE : found->second;
	}

	std::uint32_t add(const Position& position)
	{
		std::uint32_t node = std::uint32_t(m_nodes.size());
		m_nodes.push_back(Node{0.0, 0.0, position, NO_NODE, DIRECTION_NONE});
		std::uint32_t& slot = m_grid[slotOf(position)];
		if(slot == NO_NODE)
			slot = node;
		else
			m_far.emplace(keyOf(position), node);
		return node;
	}

	void push(std::uint32_t node, float priority)
	{
		m_queue.push_back(Entry{priority, node});
		std::push_heap(m_queue.begin(), m_queue.end(), LaterEntry());
	}
	// The node of the entry with the smallest priority, taken off the queue; NO_NODE when empty.
	std::uint32_t pop()
	{
		if(m_queue.empty())
			return NO_NODE;
		std::pop_heap(m_queue.begin(), m_queue.end(), LaterEntry());
		std::uint32_t node = m_queue.back().node;
		m_queue.pop_back();
		return node;
	}

private:
	static constexpr std::uint32_t GRID_SQUARES = 65536;

	std::uint32_t slotOf(const Position& position) const
	{
		return std::uint32_t(std::uint8_t(position.x - m_start.x + 128)) << 8 | std::uint8_t(position.y - m_start.y + 128);
	}

	std::vector<std::uint32_t> m_grid;
	std::vector<Node> m_nodes;
	// A plain key would pick its bucket by y alone.
	tsl::robin_map<std::uint32_t, std::uint32_t, MixedHash> m_far;
	std::vector<Entry> m_queue;
	Position m_start;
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

	static SearchSpace space;
	space.begin(start);
	std::vector<Node>& nodes = space.nodes();
	space.add(start);
	std::uint32_t best = NO_NODE;
	for(std::uint32_t current = 0; current != NO_NODE; current = space.pop())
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
			std::uint32_t index = space.find(neighbour);
			if(index == NO_NODE)
				index = space.add(neighbour);
			else if(!(cost < nodes[index].cost))
				continue;
			// An improved node is queued again; its older entry comes up later and changes nothing.
			Node& node = nodes[index];
			node.predecessor = current;
			node.cost = cost;
			node.estimatedTotal = cost + neighbour.distanceTo(goal);
			node.direction = step.direction;
			space.push(index, float(node.estimatedTotal));
		}
	}
	if(best != NO_NODE)
	{
		for(std::uint32_t index = best; nodes[index].predecessor != NO_NODE; index = nodes[index].predecessor)
			result.first.push_back(nodes[index].direction);
		result.second = Kvt::PATH_FOUND;
	}
	space.end();
	return result;
}
