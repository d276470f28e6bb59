/*
 * Each call of the timer update moves a counter on by one and looks for signs that the player is
 * active, which put it back to 1. Once the counter passes a threshold set by level and account,
 * the validation window opens; well past it, the current action is stopped. The resets run before
 * these last two tests, so activity seen in a call counts in that same call.
 */
#include "engine/Engine.h"
#include "game/Game.h"
#include "ui/dialogs/ValidationWindow.h"
#include "world/Creature.h"
#include "world/Map.h"

#include <cstdlib>

namespace
{
const std::uint16_t BASE_THRESHOLD = 360;
const std::uint16_t THRESHOLD_PER_LEVEL = 2;
const std::uint16_t CHECKPOINT_PERIOD = 72;
const std::uint16_t CHECKPOINT_STEP_BACK = 71;
const std::uint16_t BATTLE_PROTECTION_TICKS = 60;
const std::uint16_t STOP_MARGIN = 100;
const std::uint16_t SHORT_PENALTY = 3;
const std::uint8_t HEALTH_RESET_PERCENT = 80;
const double EXPERIENCE_RESET_PER_HOUR = 5000.0;
const std::int32_t MOVEMENT_RESET_SQUARES = 20;
const std::uint32_t CONDITION_BURNING = 0x2;
}

void Game::updateValidationTimer()
{
	// Level 100 gives 360 + 2 * 100 = 560, or 1120 with a premium account.
	std::uint16_t threshold = std::uint16_t(BASE_THRESHOLD + THRESHOLD_PER_LEVEL * m_level);
	if(m_premiumAccount)
		threshold = std::uint16_t(threshold * 2);

	if(m_penaltyActive)
	{
		// A penalty of up to 3 ends at once; a longer one of 10 ends on the eleventh call, when
		// the ticks first exceed it.
		bool ended = m_penaltyTime <= SHORT_PENALTY;
		if(!ended)
			ended = m_penaltyTime < ++m_penaltyTicks;
		if(ended)
		{
			m_penaltyActive = false;
			m_penaltyTicks = 0;
			openValidationWindow(true);
			openValidationWindow(false);
		}
	}
	// When the server's count is ahead it is adopted as it stands, and the rest of this call is
	// skipped.
	if(m_validationTimer < m_serverValidationTimer)
	{
		m_validationTimer = m_serverValidationTimer;
		return;
	}
	if(m_validationTimer == 0)
		sendValidationCounter(0);
	++m_validationTimer;

	auto resetCount = [this] {
		// Restarts at 1, since a count of 0 makes the next call send 0 to the server.
		m_validationTimer = 1;
		m_battleProtectionUsed = false;
	};
	if(m_conditionIcons & CONDITION_BURNING)
		resetCount();
	if(m_healthPercent < HEALTH_RESET_PERCENT)
		resetCount();
	m_inBattle = (m_conditionIcons & CONDITION_IN_BATTLE) != 0;
	m_battleTicks = m_inBattle ? std::uint16_t(m_battleTicks + 1) : 0;
	// Early in a battle an overdue count drops below the threshold, from above 560 to 489, but
	// only once until the next reset.
	if(m_inBattle && m_battleTicks < BATTLE_PROTECTION_TICKS && m_validationTimer > threshold && !m_battleProtectionUsed)
	{
		m_validationTimer = std::uint16_t(threshold - CHECKPOINT_STEP_BACK);
		openValidationWindow(true);
		m_battleProtectionUsed = true;
	}
	// Without the flag, a count of 144 falls back to 73 and repeats the same period; the server is
	// sent the lowered value.
	if(m_validationTimer % CHECKPOINT_PERIOD == 0 && m_validationTimer != threshold)
	{
		// A magic effect seen since the last checkpoint shows the player at work.
		if(m_continueCounting)
			m_continueCounting = false;
		else
			m_validationTimer = std::uint16_t(m_validationTimer - CHECKPOINT_STEP_BACK);
		sendValidationCounter(m_validationTimer);
	}
	if(m_expPerSecond * 3600.0 > EXPERIENCE_RESET_PER_HOUR)
		resetCount();
	if(const Creature* player = g_map.getLocalPlayer())
	{
		const Position& position = player->getPosition();
		// A zero in either coordinate means that no reference square has been taken yet.
		if(m_validationRefX == 0 || m_validationRefY == 0)
		{
			m_validationRefX = position.x;
			m_validationRefY = position.y;
		}
		else
		{
			// Each axis is measured alone from its own reference: from x 100, reaching 120 changes
			// nothing, while 121 resets the count.
			if(std::abs(std::int32_t(m_validationRefX) - std::int32_t(position.x)) > MOVEMENT_RESET_SQUARES)
			{
				m_validationRefX = position.x;
				resetCount();
			}
			if(std::abs(std::int32_t(m_validationRefY) - std::int32_t(position.y)) > MOVEMENT_RESET_SQUARES)
			{
				m_validationRefY = position.y;
				resetCount();
			}
		}
	}
	if(m_validationTimer > threshold && !g_engine.getCurrentDialog())
		openValidationWindow(false);
	if(m_validationTimer > threshold + STOP_MARGIN)
		stopCurrentAction();
}
