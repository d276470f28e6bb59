#include "game/Game.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/DebugLog.h"
#include "world/Creature.h"
#include "world/Map.h"
#include "world/Tile.h"

#include <algorithm>

// The local player walks ahead of the server: each step is animated at once (a pre-walk) and the
// server's move of the player confirms it or puts the player where the server has it. Autowalks
// send their path in segments of at most 127 steps and plan the next segment at each end.

namespace
{
const std::size_t MAX_SEGMENT_STEPS = 127;
const std::size_t MAX_WAY_POINTS = 1500;
const std::size_t PATTERN_LENGTH = 10;
// Fewer recorded destinations than this are never looked at for a pattern.
const std::size_t MIN_WAY_POINTS_FOR_PATTERN = 21;
const std::uint32_t MAX_PATTERN_REPEATS = 4;
const std::uint32_t CANCELS_TO_GIVE_UP = 10;
// Squares whose things stack above this lead up or down a floor.
const std::int32_t FLOOR_CHANGE_ELEVATION = 23;
const char* const NOT_POSSIBLE = "Sorry, not possible.";

bool isSet(const Position& position)
{
	return position.x != 0xFFFF;
}

Position playerPosition()
{
	const Creature* player = g_map.getLocalPlayer();
	return player ? player->getPosition() : NO_POSITION;
}

bool isWalkableAt(const Position& position, std::int32_t minimumElevation)
{
	const Tile* tile = g_map.getTile(position);
	return tile && tile->isWalkable() && tile->getElevation() > minimumElevation;
}

const char* pathFailureText(std::uint8_t result)
{
	switch(result)
	{
	case 3:
	case 8:
		return "Destination is out of range.";
	case 4:
	case 11:
		return "There is no way.";
	case 7:
		return NOT_POSSIBLE;
	case 9:
		return "First go downstairs.";
	case 10:
		return "First go upstairs.";
	default:
		return "Cannot find path for unknown reason.";
	}
}

// A walk command of the player drops a chase the player asked to drop on walking.
void standStillWhenWalking()
{
	if(g_game.getAttackTargetId() != 0 && g_engine.getChaseMode() == CHASE_MODE_CHASE && g_engine.getAutoChaseOff())
	{
		g_engine.setChaseMode(CHASE_MODE_STAND);
		g_game.sendFightModes();
	}
}
} // namespace

bool Game::canStep()
{
	const Creature* player = g_map.getLocalPlayer();
	return player && !player->isWalking() && !player->isPreWalking() && player->getSpeed() != 0;
}

void Game::clearAutoWalk()
{
	m_autoWalkDestination = NO_POSITION;
	m_autoWalkSegmentEnd = NO_POSITION;
	m_walkQueue.clear();
}

void Game::walkNextStep()
{
	if(!canStep())
		return;
	const Position position = playerPosition();
	if((!isSet(m_autoWalkSegmentEnd) && isSet(m_autoWalkDestination)) ||
		(isSet(m_autoWalkSegmentEnd) && position == m_autoWalkSegmentEnd))
	{
		if(position == m_autoWalkDestination)
			clearAutoWalk();
		else
		{
			g_engine.setWalkRequestTime(g_tickStamp);
			autoWalk(m_autoWalkDestination);
		}
		return;
	}

	std::uint8_t direction = DIRECTION_NONE;
	Position next;
	bool preWalk = false;
	bool sendStep = false;
	if(!m_walkQueue.empty())
	{
		// The server has the whole segment already.
		direction = m_walkQueue.back();
		m_walkQueue.pop_back();
		next = position.translated(direction);
		preWalk = true;
	}
	else if(m_requestedDirection != DIRECTION_NONE)
	{
		// The same key again steps only once it was pressed again since the last step.
		if(m_requestedDirection != m_lastStepDirection || m_walkKeyDirection == m_requestedDirection)
		{
			direction = m_requestedDirection;
			m_walkKeyDirection = DIRECTION_NONE;
		}
		if(direction != DIRECTION_NONE)
		{
			next = position.translated(direction);
			m_requestedDirection = DIRECTION_NONE;
			const Tile* own = g_map.getTile(position);
			if(isWalkableAt(next, -1))
				preWalk = sendStep = true;
			else if(own && own->getElevation() > FLOOR_CHANGE_ELEVATION && next.z > 0 &&
				isWalkableAt(Position(next.x, next.y, std::uint8_t(next.z - 1)), -1))
				sendStep = true;
			else if(next.z < 15 && isWalkableAt(Position(next.x, next.y, std::uint8_t(next.z + 1)), FLOOR_CHANGE_ELEVATION))
				sendStep = true;
			else
				showTextMessage(MessageMode::Failure, NOT_POSSIBLE);
		}
	}
	if(direction == DIRECTION_NONE)
		return;
	m_lastStepDirection = direction;
	if(preWalk)
		g_map.getLocalPlayer()->preWalk(position, next);
	if(sendStep)
		sendWalk(Direction(direction));
}

void Game::walkInDirection(Direction direction)
{
	if(isSet(m_autoWalkDestination))
		stopAutoWalk();
	standStillWhenWalking();
	m_requestedDirection = m_walkKeyDirection = direction;
	walkNextStep();
}

void Game::releaseWalkKey()
{
	m_walkKeyDirection = DIRECTION_NONE;
}

void Game::onPlayerStep(Direction direction)
{
	if(m_walkQueue.empty())
		return;
	if(direction == m_walkQueue.back())
		m_walkQueue.pop_back();
	else
		clearAutoWalk();
}

bool Game::recordWayPoint(const Position& destination)
{
	if(m_wayPoints.empty() || m_wayPoints.back() != destination)
		m_wayPoints.push_back(destination);
	if(m_wayPointsLastTen.empty() || m_wayPointsLastTen.back() != destination)
		m_wayPointsLastTen.push_back(destination);
	while(m_wayPointsLastTen.size() > PATTERN_LENGTH)
		m_wayPointsLastTen.erase(m_wayPointsLastTen.begin());
	DebugLog::addLogLine(DEBUG_LOG_WARNING, "m_wayPointsLastTen Size: " + std::to_string(m_wayPointsLastTen.size()));
	if(m_wayPoints.size() < MIN_WAY_POINTS_FOR_PATTERN || m_wayPointsLastTen.size() != PATTERN_LENGTH)
		return false;
	// The last ten destinations themselves are not counted.
	std::uint32_t repeats = 0;
	for(std::size_t i = 0; i + PATTERN_LENGTH < m_wayPoints.size(); ++i)
		if(std::equal(m_wayPointsLastTen.begin(), m_wayPointsLastTen.end(), m_wayPoints.begin() + std::ptrdiff_t(i)))
			++repeats;
	DebugLog::addLogLine(DEBUG_LOG_WARNING, "wayPointsPatternRepeats: " + std::to_string(repeats));
	if(m_wayPoints.size() > MAX_WAY_POINTS)
		m_wayPoints.erase(m_wayPoints.begin(), m_wayPoints.end() - std::ptrdiff_t(MAX_WAY_POINTS));
	return repeats > MAX_PATTERN_REPEATS;
}

void Game::autoWalk(const Position& destination)
{
	// Only a walk command of this very frame starts a walk.
	if(g_tickStamp != g_engine.getWalkRequestTime())
		return;
	if(m_wayPointRepeatBlock)
	{
		if(std::find(m_wayPoints.begin(), m_wayPoints.end(), destination) != m_wayPoints.end())
			return;
		m_wayPointRepeatBlock = false;
	}
	if(recordWayPoint(destination))
	{
		m_wayPointRepeatBlock = true;
		return;
	}
	if(m_followTargetId != 0)
		sendFollow(nullptr);
	// A new destination replaces a planned path even when no way leads there: the old path would
	// otherwise go on, on the server and in the queue.
	if(destination != m_autoWalkDestination && (isSet(m_autoWalkSegmentEnd) || !m_walkQueue.empty()))
		stopAutoWalk();
	m_autoWalkDestination = destination;
	m_autoWalkSegmentEnd = NO_POSITION;

	Creature* player = g_map.getLocalPlayer();
	if(!player || player->isWalking() || player->isPreWalking())
		return;
	if(player->getSpeed() == 0)
	{
		showTextMessage(MessageMode::Failure, NOT_POSSIBLE);
		return;
	}
	const Position position = player->getPosition();
	if(destination == position)
		return;
	FoundPath found = m_pathFinder(position, destination);
	if(found.result != 0)
	{
		showTextMessage(MessageMode::Failure, pathFailureText(found.result));
		return;
	}
	m_walkQueue = std::move(found.steps);
	standStillWhenWalking();
	if(m_walkQueue.size() == 1)
	{
		// One square away: walked as a key step.
		m_autoWalkDestination = NO_POSITION;
		m_requestedDirection = m_walkKeyDirection = m_walkQueue.back();
		m_walkQueue.clear();
		walkNextStep();
	}
	else if(!m_walkQueue.empty())
	{
		Position end = position;
		const std::size_t steps = std::min(MAX_SEGMENT_STEPS, m_walkQueue.size());
		for(std::size_t i = 0; i < steps; ++i)
			end = end.translated(m_walkQueue[m_walkQueue.size() - 1 - i]);
		m_autoWalkSegmentEnd = end;
		sendAutoWalk(m_walkQueue);
		walkNextStep();
	}
}

void Game::onCancelWalk(Direction direction)
{
	// The end of the refused step would otherwise take the next step of the refused path, and the
	// walk planned below would wait for that step to time out.
	m_walkQueue.clear();
	if(Creature* player = g_map.getLocalPlayer())
	{
		player->stopWalk();
		player->setDirection(direction);
	}
	if(!isSet(m_autoWalkDestination))
		return;
	const Position position = playerPosition();
	if(position == m_lastCancelPosition)
	{
		if(++m_walkCancelCount >= CANCELS_TO_GIVE_UP)
		{
			stopAutoWalk();
			m_walkCancelCount = 0;
			return;
		}
	}
	else
	{
		m_lastCancelPosition = position;
		m_walkCancelCount = 0;
	}
	g_engine.setWalkRequestTime(g_tickStamp);
	autoWalk(m_autoWalkDestination);
}

void Game::onWalkWait(std::uint16_t milliseconds)
{
	if(Creature* player = g_map.getLocalPlayer())
		player->extendStep(milliseconds);
}

void Game::stopAutoWalk()
{
	if(!isSet(m_autoWalkDestination) || playerPosition() == m_autoWalkDestination)
		return;
	stopWalk();
}

void Game::stopWalk()
{
	clearAutoWalk();
	sendWalk(DIRECTION_NONE);
}

void Game::stopCurrentAction()
{
	const bool hadTarget = m_attackTargetId != 0 || m_followTargetId != 0;
	stopAutoWalk();
	if(hadTarget)
	{
		m_attackTargetId = 0;
		m_followTargetId = 0;
		sendStop();
	}
}
