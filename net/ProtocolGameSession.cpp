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

namespace
{
bool hasFeature(GameFeature feature)
{
	return g_game.hasFeature(feature);
}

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

// The kind byte of a preview record and the words that follow it.
void skipPreviewKind(NetworkMessage& message)
{
	const std::uint8_t kind = message.getU8();
	if(kind == 1 || kind == 3)
		message.getU16();
	else if(kind == 2)
	{
		message.getU16();
		message.getU16();
	}
}

}

void ProtocolGame::enterGame()
{
	if(m_inGame)
		return;
	m_inGame = true;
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
	showMessage("Error", "Please update Quellmark client to the latest version.");
	openCharacterList();
}

void ProtocolGame::parseLoginError(NetworkMessage& message)
{
	showMessage("Sorry", message.getString());
	openCharacterList();
}

void ProtocolGame::parseLoginAdvice(NetworkMessage& message)
{
	showMessage("For Your Information", message.getString());
}

void ProtocolGame::parseLoginSuccess(NetworkMessage& message)
{
	readLoginData(message);
}

void ProtocolGame::parseLoginTokenError(NetworkMessage& message)
{
	message.getU8();
	showMessage("Two-Factor Authentification", "A new authentification token is required.\nPlease login again.");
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
	if(++m_pingsAnswered == m_pingsSent)
		g_pingMs = std::uint16_t(SDL_GetTicks() - m_pingSentAt);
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

void ProtocolGame::skipMessage19(NetworkMessage& message)
{
	skipBytes(message, 2);
}

void ProtocolGame::skipMessage29(NetworkMessage& message)
{
	skipRecords(message, message.getU16(), [&] { skipBytes(message, 6); });
	message.getU16();
}

void ProtocolGame::skipMessage2A(NetworkMessage& message)
{
	skipBytes(message, 2);
}

void ProtocolGame::skipMessage2B(NetworkMessage& message)
{
	skipBytes(message, 4 + 4 + 1);
	skipRecords(message, message.getU8(), [&] { skipBytes(message, 4 + 1 + 4 * 8); });
	if(!message.getBool())
		return;
	skipRecords(message, message.getU8(), [&] {
		message.getU32();
		message.skipString();
	});
}

void ProtocolGame::skipMessage2C(NetworkMessage& message)
{
	if(message.getBool())
		return;
	skipBytes(message, 2 + 2 + 1 + 2 + 2 + 4);
	skipPreviewKind(message);
	skipRecords(message, message.getU16(), [&] {
		message.getU32();
		message.skipString();
		skipBytes(message, 4);
	});
}

void ProtocolGame::skipMessage2D(NetworkMessage& message)
{
	if(message.getBool())
		return;
	skipRecords(message, message.getU16(), [&] {
		message.getU32();
		message.skipString();
		skipBytes(message, 2 + 2 + 1 + 2 + 2 + 4);
		skipPreviewKind(message);
		message.getU8();
	});
}

void ProtocolGame::skipMessage32(NetworkMessage& message)
{
	message.getU8();
	message.skipString();
}

void ProtocolGame::skipMessageB7(NetworkMessage& message)
{
	skipBytes(message, 7);
}

void ProtocolGame::skipMessageB8(NetworkMessage& message)
{
	message.getU8();
}

void ProtocolGame::skipMessageB9(NetworkMessage& message)
{
	skipRecords(message, message.getU8(), [&] { skipBytes(message, 2 + 4 + 2 + 2 + 2 + 1); });
}

void ProtocolGame::skipMessageBA(NetworkMessage& message)
{
	skipRecords(message, message.getU16(), [&] { skipBytes(message, 3); });
	skipRecords(message, message.getU8(), [&] { skipBytes(message, 1 + 1 + 4 * 2); });
}

void ProtocolGame::skipMessageBB(NetworkMessage& message)
{
	message.getU8();
	const std::uint8_t kind = message.getU8();
	if(kind == 0)
		message.getU8();
	else if(kind == 2 || kind == 3)
		skipRecords(message, message.getU16(), [&] { skipBytes(message, 3); });
	else if(kind == 4 || kind == 5)
		skipBytes(message, 2 + 1 + 2 + 2 + 1);
}

// The minutes are passed on unchecked: a server that sends hour 30 gets 1800.
void ProtocolGame::parseWorldTime(NetworkMessage& message)
{
	const std::uint8_t hour = message.getU8();
	const std::uint8_t minute = message.getU8();
	g_game.setWorldTime(std::uint16_t(hour * 60 + minute));
}

// The server refused the local player's step and says which way the player faces.
void ProtocolGame::parseCancelWalk(NetworkMessage& message)
{
	g_game.onCancelWalk(Direction(message.getU8()));
}

void ProtocolGame::parseWalkWait(NetworkMessage& message)
{
	g_game.onWalkWait(message.getU16());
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
