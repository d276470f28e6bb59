#include "net/ProtocolGame.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/DebugLog.h"
#include "game/Game.h"
#include "game/GameFeature.h"
#include "net/MessageSkipping.h"
#include "net/SpeedFormula.h"
#include "ui/dialogs/CharacterList.h"
#include "ui/dialogs/MessageWindow.h"
#include "ui/panels/VipList.h"
#include "world/Creature.h"
#include "world/Map.h"

#include <SDL.h>
#include <algorithm>

namespace
{
const std::uint8_t DEATH_TYPE_REGULAR = 0;
const std::uint8_t FULL_PENALTY = 100;

void readSpeedFormula(NetworkMessage& message)
{
	g_speedFormulaA = message.getDouble();
	g_speedFormulaB = message.getDouble();
	g_speedFormulaC = message.getDouble();
}

void makeLocalPlayer(std::uint32_t playerId)
{
	g_game.setPlayerId(playerId);
	if(Creature* creature = g_map.getCreatureById(playerId))
	{
		g_map.setLocalPlayer(creature);
		creature->setIsLocalPlayer(true);
	}
}

}

void ProtocolGame::enterGame()
{
	if(m_lifeEntered)
		return;
	m_lifeEntered = true;
	g_engine.enterGame();
}

void ProtocolGame::parseEnterWorld(NetworkMessage& message)
{
	const std::uint32_t playerId = message.getU32();
	const std::uint16_t beat = message.getU16();
	readSpeedFormula(message);
	enterGame();
	g_game.setServerBeat(beat);
	makeLocalPlayer(playerId);
}

void ProtocolGame::readLoginData(NetworkMessage& message)
{
	const std::uint32_t version = getClientVersion();
	const std::uint32_t playerId = message.getU32();
	const std::uint16_t beat = message.getU16();
	if(hasFeature(FeatureSpeedFormula))
		readSpeedFormula(message);
	message.getBool();
	if(version >= 1054)
		message.getBool();
	bool expertMode = version >= 1000;
	if(version >= 1058)
		expertMode = message.getBool();
	if(hasFeature(FeatureStoreUrl))
	{
		message.skipString();
		message.getU16();
	}
	if(version >= 1149)
		message.getBool();
	if(hasFeature(FeatureTournament))
	{
		const bool tournament = message.getBool();
		if(tournament)
		{
			g_game.setTournamentFactor(std::int32_t(message.getU32()));
			if(version >= 1230)
				message.getU8();
		}
		g_game.setTournamentWorld(tournament);
	}
	g_game.setServerBeat(beat);
	g_game.setExpertMode(expertMode);
	// The VIP entries of this login follow.
	clearVipData();
	makeLocalPlayer(playerId);
}

void ProtocolGame::parseLoginPending(NetworkMessage& message)
{
	if(hasFeature(FeatureLoginPending))
	{
		sendEnterGame();
		return;
	}
	readLoginData(message);
	enterGame();
}

void ProtocolGame::parseGmActions(NetworkMessage& message)
{
	const std::uint32_t version = getClientVersion();
	std::uint32_t count = 32;
	if(version >= 850)
		count = 20;
	else if(version >= 820)
		count = 23;
	else if(version >= 726 && version <= 730)
		count = 30;
	skipBytes(message, count);
	g_game.onGmActions();
}

void ProtocolGame::parseSessionKey(NetworkMessage& message)
{
	g_engine.setSessionKey(message.getString());
}

void ProtocolGame::parseEnterGame(NetworkMessage&)
{
	enterGame();
}

void ProtocolGame::parseUpdateRequired(NetworkMessage& message)
{
	message.skipString();
	if(showMessageOnce("Error", "Please update Quellmark client to the latest version.", DialogOwner::Program))
		openCharacterList();
}

void ProtocolGame::parseLoginError(NetworkMessage& message)
{
	if(showMessageOnce("Sorry", message.getString(), DialogOwner::Program))
		openCharacterList();
}

void ProtocolGame::parseLoginAdvice(NetworkMessage& message)
{
	showMessageOnce("For Your Information", message.getString(), DialogOwner::Program);
}

void ProtocolGame::parseLoginSuccess(NetworkMessage& message)
{
	readLoginData(message);
}

void ProtocolGame::parseLoginTokenError(NetworkMessage& message)
{
	message.getU8();
	showMessageOnce("Two-Factor Authentification", "A new authentification token is required.\nPlease login again.",
		DialogOwner::Program);
}

void ProtocolGame::parsePing(NetworkMessage&)
{
	sendPingBack();
}

void ProtocolGame::parsePingBack(NetworkMessage&)
{
	if(!hasFeature(FeaturePing))
	{
		sendPingBack();
		return;
	}
	countPingAnswer(false);
}

// The latency shown is the whole time the answer took, however late it came: kept to 16 bits, an
// answer more than 65.5 s late would show a small, wrong figure. The channel list, which answers the
// ping of servers without one of their own, counts eight tenths of it. A time beyond the 32 bits shown
// stays at their largest.
void ProtocolGame::countPingAnswer(bool throughChannelList)
{
	if(++m_pingsAnswered != m_pingsSent)
		return;
	TickStamp took = std::min<TickStamp>(SDL_GetTicks64() - m_pingSentAt, UINT32_MAX);
	if(throughChannelList)
		took = took * 8 / 10;
	g_pingMs = std::uint32_t(took);
}

void ProtocolGame::parseChallenge(NetworkMessage& message)
{
	const std::uint32_t timestamp = message.getU32();
	const std::uint8_t random = message.getU8();
	if(m_loginSent)
	{
		DebugLog::addLogLine(DEBUG_LOG_ERROR, "[ProtocolGame::parseChallenge] Login already sent");
		return;
	}
	login(timestamp, random);
}

void ProtocolGame::parseDeath(NetworkMessage& message)
{
	const std::uint8_t deathType = hasFeature(FeatureDeathType) ? message.getU8() : DEATH_TYPE_REGULAR;
	std::uint8_t penalty = FULL_PENALTY;
	if(hasFeature(FeatureDeathPenalty) && deathType == DEATH_TYPE_REGULAR)
		penalty = message.getU8();
	if(getClientVersion() >= 1121)
		message.getBool();
	g_game.onDeath(deathType, penalty);
}

void ProtocolGame::parseEchoBytes(NetworkMessage& message)
{
	// The server's count is not trusted: the echo takes what is left of the message, and no more
	// than one client message holds behind its framing, opcode and count.
	const std::uint32_t room = NetworkMessage::WRITE_LIMIT - 1 - getHeaderSize() - 1 - 4;
	std::uint32_t count = message.getU32();
	if(count > message.getUnreadSize())
		count = message.getUnreadSize();
	if(count > room)
		count = room;
	const std::uint8_t* bytes = message.getCurrentBuffer();
	sendEchoBytes(bytes, count);
	skipBytes(message, count);
}

void ProtocolGame::parseValidationTimer(NetworkMessage& message)
{
	g_game.setServerValidationTimer(message.getU16());
	g_game.updateValidationTimer();
}

// The wait the server asks for is not used: the client stays in the queue as it is.
void ProtocolGame::parseLoginWait(NetworkMessage& message)
{
	message.skipString();
	message.getU8();
}
