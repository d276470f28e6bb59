#include "game/Game.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "net/Connection.h"
#include "net/ProtocolGame.h"
#include "world/Creature.h"

namespace
{
const std::uint32_t TARGET_IDS_FROM_VERSION = 963;
}

ProtocolGame* Game::sendingProtocol()
{
	if(!g_engine.isInGame() || !g_connection)
		return nullptr;
	Protocol* protocol = g_connection->getProtocol();
	ProtocolGame* game = protocol ? protocol->getProtocolGame() : nullptr;
	return game && game->canSend() ? game : nullptr;
}

void Game::sendPing()
{
	if(ProtocolGame* protocol = sendingProtocol())
		protocol->sendPing();
}

void Game::sendPingBack()
{
	if(ProtocolGame* protocol = sendingProtocol())
		protocol->sendPingBack();
}

void Game::sendValidationCounter(std::uint16_t count)
{
	if(ProtocolGame* protocol = sendingProtocol())
		protocol->sendValidationCounter(count);
}

void Game::sendTurn(std::uint8_t direction)
{
	using Builder = void (ProtocolGame::*)();
	static const Builder TURNS[] = {&ProtocolGame::sendTurnNorth, &ProtocolGame::sendTurnEast, &ProtocolGame::sendTurnSouth,
		&ProtocolGame::sendTurnWest};
	if(direction >= 4)
		return;
	if(ProtocolGame* protocol = sendingProtocol())
		(protocol->*TURNS[direction])();
}

void Game::setTarget(const Creature* creature, bool attack)
{
	const std::uint32_t previousSequence = m_targetSequence;
	const std::uint32_t targetId = creature ? creature->getId() : 0;
	std::uint32_t& target = attack ? m_attackTargetId : m_followTargetId;
	std::uint32_t& other = attack ? m_followTargetId : m_attackTargetId;
	target = targetId;
	// Older servers count the requests; newer ones take the target's id, and a cancel keeps it.
	if(ProtocolGame::getClientVersion() < TARGET_IDS_FROM_VERSION)
		++m_targetSequence;
	else if(targetId != 0)
		m_targetSequence = targetId;
	if(ProtocolGame* protocol = sendingProtocol())
	{
		// Attacking and following exclude each other: the other target is cancelled first.
		if(other != 0)
			(protocol->*(attack ? &ProtocolGame::sendFollow : &ProtocolGame::sendAttack))(0, previousSequence);
		(protocol->*(attack ? &ProtocolGame::sendAttack : &ProtocolGame::sendFollow))(targetId, m_targetSequence);
	}
	other = 0;
}

void Game::sendAttack(const Creature* creature)
{
	setTarget(creature, true);
}

void Game::sendFollow(const Creature* creature)
{
	setTarget(creature, false);
}

void Game::sendLogout()
{
	sendValidationCounter(m_validationTimer);
	if(!g_engine.isInGame())
		return;
	if(ProtocolGame* protocol = sendingProtocol())
		protocol->sendLogout();
	m_gmActions = false;
	g_engine.setLightingEnabled(true);
}
