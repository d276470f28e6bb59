#pragma once

#include "foundation/Position.h"

#include <cstdint>
#include <set>
#include <string>

class Creature;

// Protocol features the engine asks about.
enum GameFeature : std::uint32_t
{
	GAME_FEATURE_MOUNTS = 20,
	GAME_FEATURE_LOOK_AT_CREATURE = 35,
	GAME_FEATURE_BROWSE_FIELD = 43
};

// The game session, as far as the engine calls it yet. Until the session is built, every action
// is written to the stand-in call list (foundation/StandInCalls.h) instead of being sent, and the
// state the engine reads is set directly.
class Game
{
public:
	// Clears the played character's state for a new stay in the game.
	void reset();
	void resetExpPerHour();
	void sampleExperience();
	void sendPing();
	void sendPingBack();
	// Sends the engine's attack, chase, secure and PvP modes.
	void sendFightModes();
	void updateValidationTimer();
	void setValidationTimer(std::uint32_t ticks);

	// Rebuilds the protocol feature set from the protocol version and the data-file version.
	void setupFeatures(std::uint32_t protocolVersion, std::uint32_t dataVersion);
	bool hasFeature(std::uint32_t feature) const { return m_features.count(feature) != 0; }
	void setFeature(std::uint32_t feature, bool on);

	// The automap's pixels per tile, kept within 1 to 8.
	std::int32_t getAutomapZoom() const { return m_automapZoom; }
	void setAutomapZoom(std::int32_t zoom);

	// Targets and the player; 0 is none.
	std::uint32_t getFollowTargetId() const { return m_followTargetId; }
	std::uint32_t getAttackTargetId() const { return m_attackTargetId; }
	std::uint32_t getPlayerId() const { return m_playerId; }
	void setPlayerId(std::uint32_t id) { m_playerId = id; }
	// The creature under the pointer in the battle list.
	std::uint32_t getHoveredCreature() const { return m_hoveredCreature; }
	void setHoveredCreature(std::uint32_t id) { m_hoveredCreature = id; }
	// Status icon bits; 0x80 is in battle.
	std::uint32_t getConditionIcons() const { return m_conditionIcons; }
	void setConditionIcons(std::uint32_t icons) { m_conditionIcons = icons; }
	// The first free of the 16 open-container slots, 15 when all are taken.
	std::uint8_t findFreeContainerSlot() const { return m_freeContainerSlot; }
	void setFreeContainerSlot(std::uint8_t slot) { m_freeContainerSlot = slot; }
	bool containerHasParent(std::uint8_t index) const { return m_containersWithParent.count(index) != 0; }
	void setContainerHasParent(std::uint8_t index, bool parent);

	// Walking and turning.
	void walkInDirection(Direction direction);
	// Starts the local player's next step, when one is due.
	void walkNextStep();
	void releaseWalkKey();
	void sendTurn(std::uint8_t direction);
	void sendWalk(Direction direction);
	void stopAutoWalk();
	void autoWalk(const Position& destination);

	// Targets, modes and requests.
	void sendFollow(const Creature* creature);
	void sendAttack(const Creature* creature);
	void sendMount(std::uint8_t mount);
	void stopCurrentAction();
	void sendRequestQuestLog();
	void sendRequestOutfit();
	void sendLogout();

	// Chat channels.
	void sendTalk(std::uint8_t mode, std::uint16_t channel, const std::string& receiver, const std::string& text);
	void sendRequestChannels();
	void closeCurrentChannel();
	void selectNextChannel();
	void selectPreviousChannel();
	void selectDefaultChannel();
	void openHelpChannel();
	void openNpcChannel();
	void sendOpenPrivateChannel(const std::string& name);
	void sendInviteToChannel(const std::string& name, std::int32_t channel);
	void sendExcludeFromChannel(const std::string& name, std::int32_t channel);
	void sendAddVip(const std::string& name);
	void showTextMessage(std::uint8_t mode, const std::string& text);

	// The minimap.
	void centerAutomapOnPlayer();
	void automapFloorDown();
	void automapFloorUp();
	void scrollAutomapEast();
	void scrollAutomapNorth();
	void scrollAutomapSouth();
	void scrollAutomapWest();
	void automapZoomIn();
	void automapZoomOut();

	// Things.
	void sendLook(const Position& position, std::uint16_t thingId, std::uint8_t stackPos);
	void sendLookAtCreature(std::uint32_t creatureId);
	void sendUseItem(const Position& position, std::uint16_t itemId, std::uint8_t stackPos, std::uint8_t index);
	void sendUseItemWith(const Position& from, std::uint16_t fromId, std::uint8_t fromStackPos, const Position& to,
		std::uint16_t toId, std::uint8_t toStackPos);
	void sendUseOnCreature(const Position& position, std::uint16_t itemId, std::uint8_t stackPos,
		std::uint32_t creatureId);
	void sendRequestTrade(const Position& position, std::uint16_t itemId, std::uint8_t stackPos,
		std::uint32_t playerId);
	void sendMove(const Position& from, std::uint16_t thingId, std::uint8_t stackPos, const Position& to,
		std::uint16_t count);
	void sendRotateItem(const Position& position, std::uint16_t itemId, std::uint8_t stackPos);
	void sendWrapItem(const Position& position, std::uint16_t itemId, std::uint8_t stackPos);
	void sendBrowseField(const Position& position);

	// Parties.
	void sendInviteToParty(std::uint32_t creatureId);
	void sendJoinParty(std::uint32_t creatureId);
	void sendRevokePartyInvitation(std::uint32_t creatureId);
	void sendPassPartyLeadership(std::uint32_t creatureId);
	void sendJoinAggression(std::uint32_t creatureId);
	void sendLeaveParty();

private:
	std::set<std::uint32_t> m_features;
	std::set<std::uint8_t> m_containersWithParent;
	std::int32_t m_automapZoom = 4;
	std::uint32_t m_followTargetId = 0;
	std::uint32_t m_attackTargetId = 0;
	std::uint32_t m_playerId = 0;
	std::uint32_t m_hoveredCreature = 0;
	std::uint32_t m_conditionIcons = 0;
	std::uint8_t m_freeContainerSlot = 0;
};

extern Game g_game;
