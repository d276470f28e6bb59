#pragma once

#include "foundation/Position.h"
#include "foundation/TickStamp.h"
#include "game/AutoWalkPath.h"
#include "game/GameFeature.h"
#include "game/MessageMode.h"
#include "game/Trade.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Creature;
class OpenContainer;
class ProtocolGame;
struct ChannelDetail;
struct ItemUI;
struct ModalDialogEntry;
struct MountDetail;
class OutfitChoices;
struct QuestLineDetail;
struct QuestLogDetail;
struct VipGroups;

const std::size_t INVENTORY_SLOT_COUNT = 13;
const std::size_t OPEN_CONTAINER_COUNT = 16;
const std::size_t SKILL_COUNT = 13;

// Bits of the stat-change mask: which statistics a stats or skills message changed, so that the
// panels refresh only those.
enum StatChange : std::uint16_t
{
	STAT_CHANGE_LEVEL = 0x1,
	STAT_CHANGE_EXPERIENCE = 0x2,
	STAT_CHANGE_CAPACITY = 0x4,
	STAT_CHANGE_HEALTH = 0x8,
	STAT_CHANGE_MANA = 0x10,
	STAT_CHANGE_MAGIC_LEVEL = 0x20,
	STAT_CHANGE_STAMINA = 0x40,
	STAT_CHANGE_SOUL = 0x80,
	STAT_CHANGE_BASE_SPEED = 0x100,
	STAT_CHANGE_REGENERATION_TIME = 0x200,
	STAT_CHANGE_OFFLINE_TRAINING_TIME = 0x400,
	STAT_CHANGE_XP_GAIN_RATE = 0x800
};

// The condition icon bit the server sets while the player is in a fight.
const std::uint32_t CONDITION_IN_BATTLE = 0x80;

// The state of one game session between the game protocol and the user interface: the protocol
// features, what the server told about the local player, the inventory and the open containers.
// Server messages reach it through its setters and event operations; player actions leave it
// through its send operations, which go out only in the game on a live game connection.
class Game
{
public:
	Game();
	~Game();
	Game(const Game&) = delete;
	Game& operator=(const Game&) = delete;
	Game(Game&&);
	Game& operator=(Game&&);

	// For a new stay in the game, also a life after a death on the same connection: frees the
	// inventory and the open containers, closes the trades, forgets the targets, the hovered
	// creature, the conditions and the fight, and resets the XP rate parts. Statistics, skills, the
	// feature set and the player id survive.
	void reset();
	// When a session ends, however it ends: everything it built goes (the targets, the conditions
	// and battle flags, the game-master actions with their full light, the containers, the trades,
	// the statistics), so that the next session starts as a freshly started client does.
	void endSession();

	// Protocol features: the protocol version decides all but the four data-file features.
	void setupFeatures(std::uint32_t protocolVersion, std::uint32_t dataVersion);
	bool hasFeature(std::uint32_t feature) const { return feature < GAME_FEATURE_COUNT && m_features[feature]; }
	void enableFeature(GameFeature feature) { m_features.set(feature); }
	void disableFeature(GameFeature feature) { m_features.reset(feature); }

	// Identity and targets; 0 is none.
	std::uint32_t getPlayerId() const { return m_playerId; }
	void setPlayerId(std::uint32_t id) { m_playerId = id; }
	std::uint32_t getAttackTargetId() const { return m_attackTargetId; }
	void setAttackTargetId(std::uint32_t id) { m_attackTargetId = id; }
	std::uint32_t getFollowTargetId() const { return m_followTargetId; }
	void setFollowTargetId(std::uint32_t id) { m_followTargetId = id; }
	// The creature under the pointer in the battle list.
	std::uint32_t getHoveredCreature() const { return m_hoveredCreatureId; }
	void setHoveredCreature(std::uint32_t id) { m_hoveredCreatureId = id; }
	// Player-state bits from the server; 0x80 is in battle.
	std::uint32_t getConditionIcons() const { return m_conditionIcons; }
	void setConditionIcons(std::uint32_t icons) { m_conditionIcons = icons; }
	// The local creature's name; empty before the map knows it.
	std::string getPlayerName() const;

	// Statistics. Each setter stores its values and raises its stat-change bit only when one of
	// them differs from what is stored.
	void setLevel(std::uint16_t level, std::uint8_t percent);
	void setExperience(std::uint64_t experience);
	void setCapacity(double freeCapacity, double totalCapacity);
	void setHealth(std::uint32_t health, std::uint32_t maxHealth);
	void setMana(std::uint32_t mana, std::uint32_t maxMana);
	void setMagicLevel(std::uint16_t level, std::uint16_t baseLevel, std::uint8_t percent);
	void setStamina(std::uint16_t minutes);
	void setSoul(std::uint8_t soul);
	void setBaseSpeed(std::uint16_t speed);
	void setRegenerationTime(std::uint16_t seconds);
	void setOfflineTrainingTime(std::uint16_t minutes);
	void setXpGainRates(std::uint16_t base, std::uint16_t voucher, std::uint16_t lowLevel, std::uint16_t store,
		std::uint16_t stamina);
	void setXpBonus(double bonus);
	// Skill indexes 0..12; others are ignored.
	void setSkill(std::size_t skill, std::uint16_t level, std::uint16_t baseLevel, std::uint8_t percent);

	std::uint16_t getLevel() const { return m_level; }
	std::uint8_t getLevelPercent() const { return m_levelPercent; }
	std::uint64_t getExperience() const { return m_experience; }
	// Callers multiply by 3600 for experience per hour.
	double getExpPerSecond() const { return m_expPerSecond; }
	std::uint32_t getHealth() const { return m_health; }
	std::uint32_t getMaxHealth() const { return m_maxHealth; }
	std::uint32_t getMana() const { return m_mana; }
	std::uint32_t getMaxMana() const { return m_maxMana; }
	std::uint8_t getHealthPercent() const { return m_healthPercent; }
	std::uint8_t getManaPercent() const { return m_manaPercent; }
	std::uint16_t getMagicLevel() const { return m_magicLevel; }
	std::uint16_t getBaseMagicLevel() const { return m_baseMagicLevel; }
	std::uint8_t getMagicLevelPercent() const { return m_magicLevelPercent; }
	// 0 for an index outside 0..12.
	std::uint16_t getSkillLevel(std::size_t skill) const { return skill < SKILL_COUNT ? m_skillLevels[skill] : 0; }
	std::uint16_t getSkillBaseLevel(std::size_t skill) const
	{
		return skill < SKILL_COUNT ? m_skillBaseLevels[skill] : 0;
	}
	std::uint8_t getSkillPercent(std::size_t skill) const { return skill < SKILL_COUNT ? m_skillPercents[skill] : 0; }
	std::uint8_t getSoul() const { return m_soul; }
	std::uint16_t getStamina() const { return m_stamina; }
	std::uint16_t getBaseSpeed() const { return m_baseSpeed; }
	std::uint16_t getRegenerationTime() const { return m_regenerationTime; }
	std::uint16_t getOfflineTrainingTime() const { return m_offlineTrainingTime; }
	double getFreeCapacity() const { return m_freeCapacity; }
	double getTotalCapacity() const { return m_totalCapacity; }
	double getXpBonus() const { return m_xpBonus; }
	std::uint16_t getBaseXpGainRate() const { return m_baseXpGainRate; }
	std::uint16_t getXpVoucherBonus() const { return m_xpVoucherBonus; }
	std::uint16_t getLowLevelBonus() const { return m_lowLevelBonus; }
	std::uint16_t getXpStoreBonus() const { return m_xpStoreBonus; }
	std::uint16_t getStaminaBonus() const { return m_staminaBonus; }
	std::int32_t getTournamentFactor() const { return m_tournamentFactor; }
	void setTournamentFactor(std::int32_t factor) { m_tournamentFactor = factor; }

	// The change masks; the message handlers clear them once the panels have refreshed.
	bool isStatChanged(std::uint16_t mask) const { return (m_statChanges & mask) != 0; }
	bool isSkillChanged(std::uint16_t mask) const { return (m_skillChanges & mask) != 0; }
	void clearStatChanges() { m_statChanges = 0; }
	void clearSkillChanges() { m_skillChanges = 0; }

	// The experience rate over the last five minutes, sampled on the five-second tick.
	void sampleExperience();
	void resetExpPerHour();

	std::uint16_t getServerBeat() const { return m_serverBeat; }
	void setServerBeat(std::uint16_t beat) { m_serverBeat = beat; }
	// Minutes of the day, 0..1439.
	std::uint16_t getWorldTime() const { return m_worldTime; }
	void setWorldTime(std::uint16_t minutes) { m_worldTime = minutes; }

	void setPremiumAccount(bool premium) { m_premiumAccount = premium; }
	bool isPremiumAccount() const { return m_premiumAccount; }
	bool hasGmActions() const { return m_gmActions; }
	// The server sent its list of game-master actions.
	void onGmActions();
	// Forgets the game-master actions and switches the lighting back on: the next character may
	// have neither.
	void clearGmActions();
	bool isExpertModeEnabled() const { return m_expertMode; }
	void setExpertMode(bool on) { m_expertMode = on; }
	bool isTournamentWorld() const { return m_tournamentWorld; }
	void setTournamentWorld(bool on) { m_tournamentWorld = on; }

	// The inventory: slots 0..12; null for an empty slot or an index outside them.
	ItemUI* getInventoryItem(std::size_t slot) const;
	// Replaces the item of a slot (null empties it); an item for a slot outside 0..12 is freed.
	void onInventoryItem(std::size_t slot, std::unique_ptr<ItemUI> item);

	// Open containers by id 0..15; null when closed or outside the ids.
	OpenContainer* getOpenContainer(std::size_t id) const;
	bool containerHasParent(std::size_t id) const;
	// The lowest free id, 15 when all 16 are taken.
	std::uint8_t findFreeContainerSlot() const;
	// Replaces the container of that id; everything sent for an id outside 0..15 is freed.
	void onOpenContainer(std::uint8_t id, std::unique_ptr<ItemUI> containerItem, std::string name,
		std::uint8_t capacity, bool hasParent, bool hasSearchButton, bool unlocked, bool hasPages, std::uint16_t size,
		std::uint16_t firstIndex, std::vector<std::unique_ptr<ItemUI>> items);
	void onCloseContainer(std::uint8_t id);
	// Changes to an open container; the slot counts over all its pages. The item is freed when the
	// container is not open or the slot is not shown.
	void onContainerAddItem(std::uint8_t id, std::uint16_t slot, std::unique_ptr<ItemUI> item);
	void onContainerUpdateItem(std::uint8_t id, std::uint16_t slot, std::unique_ptr<ItemUI> item);
	// The item, when given, moves into view at the end of the page.
	void onContainerRemoveItem(std::uint8_t id, std::uint16_t slot, std::unique_ptr<ItemUI> item);
	// Asks the server to send the whole container again.
	void sendRefreshContainer(std::uint8_t id);

	// Server events that change targets and modes, or open the dialogs and lists.
	// Clears both targets when the sequence is 0 or names the current request.
	void onCancelTarget(std::uint32_t sequence);
	void onPlayerModes(std::uint8_t fightMode, std::uint8_t chaseMode, std::uint8_t secureMode, std::uint8_t pvpMode);
	void onDeath(std::uint8_t deathType, std::uint8_t penaltyPercent);
	// The item may be null; the text window owns it from here.
	void onEditText(std::uint32_t windowId, std::unique_ptr<ItemUI> item, std::uint16_t maximumLength,
		const std::string& text, const std::string& writer, const std::string& date);
	void onEditList(std::uint8_t listType, std::uint32_t listId, const std::string& text);
	void onOutfitWindow(std::uint16_t lookType, std::uint8_t head, std::uint8_t body, std::uint8_t legs,
		std::uint8_t feet, std::uint8_t addons, std::uint16_t mount, OutfitChoices& outfits,
		std::vector<MountDetail>& mounts);
	// -1 selects no quest.
	void onQuestLog(std::int32_t selectedQuestId, const std::vector<QuestLogDetail>& quests);
	void onQuestLine(std::uint16_t questId, const std::vector<QuestLineDetail>& missions);
	void onModalDialog(std::uint32_t dialogId, bool priority, const std::string& title, const std::string& message,
		std::uint8_t enterButtonId, std::uint8_t escapeButtonId, const std::vector<ModalDialogEntry>& buttons,
		const std::vector<ModalDialogEntry>& choices);
	void onTutorialHint(std::uint8_t hint);
	void onVipAdd(std::uint32_t id, const std::string& name, const std::string& description, std::uint32_t icon,
		bool notify, std::uint8_t status, const std::vector<std::uint8_t>& groups);
	void onVipState(std::uint32_t id, std::uint8_t status);
	void onVipGroups(const std::vector<VipGroups>& groups, std::uint8_t groupsLeft);

	// Trades with NPCs and players as the server last told them; the trade windows are opened,
	// filled and closed from here.
	const NpcTrade& getNpcTrade() const { return m_npcTrade; }
	const PlayerTrade& getPlayerTrade() const { return m_playerTrade; }
	void onNpcTradeOffer(const std::string& npcName, std::uint16_t currency, std::vector<NPCTradeItems> offers);
	void onPlayerGoods(std::uint64_t money, std::map<std::uint16_t, std::uint16_t> goods);
	void onCloseNpcTrade();
	void onTradeOwn(const std::string& name, std::vector<std::unique_ptr<ItemUI>> items);
	void onTradeCounter(const std::string& name, std::vector<std::unique_ptr<ItemUI>> items);
	void onCloseTrade();

	// The automap's pixels per tile, kept within 1 to 8.
	std::int32_t getAutomapZoom() const;
	void setAutomapZoom(std::int32_t zoom);

	// Asks the server for a ping answer unless one is outstanding.
	void sendPing();
	void sendPingBack();
	// Sends the engine's attack, chase, secure and PvP modes.
	void sendFightModes();

	// The away-from-keyboard check: one five-second tick of its count, and what the server, the
	// condition icons and magic effects tell it.
	void updateValidationTimer();
	std::uint16_t getValidationTimer() const { return m_validationTimer; }
	void setValidationTimer(std::uint16_t ticks) { m_validationTimer = ticks; }
	void setServerValidationTimer(std::uint16_t ticks) { m_serverValidationTimer = ticks; }
	std::uint16_t getPenaltyTime() const { return m_penaltyTime; }
	void setPenaltyTime(std::uint16_t time) { m_penaltyTime = time; }
	bool isPenaltyActive() const { return m_penaltyActive; }
	void setPenaltyActive(bool active) { m_penaltyActive = active; }
	void setContinueCounting(bool on) { m_continueCounting = on; }
	bool isInBattle() const { return m_inBattle; }
	void setInBattle(bool on) { m_inBattle = on; }
	void sendValidationCounter(std::uint16_t count);

	// Walking and turning.
	void walkInDirection(Direction direction);
	// Starts the local player's next step, when one is due.
	void walkNextStep();
	// The local player has taken a step the server moved it.
	void onPlayerStep(Direction direction);
	void releaseWalkKey();
	void sendTurn(std::uint8_t direction);
	void sendWalk(Direction direction);
	// Sends the path's first 127 steps; its first step is its last element.
	void sendAutoWalk(const std::vector<Direction>& path);
	void stopAutoWalk();
	// Drops the planned walk and sends the stop, whether or not a walk runs: the walk a click
	// starts follows this one stop.
	void stopWalk();
	void autoWalk(const Position& destination);
	// The server refused a step of the local player, which now faces the direction.
	void onCancelWalk(Direction direction);
	// The server makes the local player's current step last that much longer.
	void onWalkWait(std::uint16_t milliseconds);
	// Steps of the running autowalk segment, the next one last.
	const std::vector<Direction>& getWalkQueue() const { return m_walkQueue; }
	// Where the running autowalk goes; x = 65535 when none runs.
	const Position& getAutoWalkDestination() const { return m_autoWalkDestination; }
	const std::vector<Position>& getWayPoints() const { return m_wayPoints; }
	bool isWayPointRepeatBlocked() const { return m_wayPointRepeatBlock; }
	// The search that plans autowalks; the map's unless a test puts its own.
	void setPathFinder(PathFinder finder) { m_pathFinder = finder; }

	// Targets, modes and requests.
	void sendFollow(const Creature* creature);
	void sendAttack(const Creature* creature);
	void sendMount(std::uint8_t mount);
	void stopCurrentAction();
	void sendRequestQuestLog();
	void sendRequestOutfit();
	void sendChangeOutfit(std::uint16_t lookType, std::uint8_t head, std::uint8_t body, std::uint8_t legs,
		std::uint8_t feet, std::uint8_t addons, std::uint16_t mount);
	// Also drops an armed automatic entry of the character list: a logout ends there.
	void sendLogout();
	// Back into the world over the same connection after a death.
	void sendEnterGame();
	void sendAnswerModalDialog(std::uint32_t dialogId, std::uint8_t buttonId, std::uint8_t choiceId);
	void sendRequestQuestLine(std::uint16_t questId);
	void sendEditText(std::uint32_t windowId, const std::string& text);
	void sendEditList(std::uint32_t listId, std::uint8_t listType, const std::string& text);

	// Chat channels.
	void sendTalk(MessageMode mode, std::uint16_t channel, const std::string& receiver, const std::string& text);
	void sendRequestChannels();
	void closeCurrentChannel();
	void selectNextChannel();
	void selectPreviousChannel();
	void selectDefaultChannel();
	void openHelpChannel();
	// Only where the local "NPCs" channel exists.
	void openNpcChannel();
	void sendOpenPrivateChannel(const std::string& name);
	void sendJoinChannel(std::uint16_t channel);
	void sendCreatePrivateChannel();
	void sendLeaveChannel(std::uint16_t channel);
	void sendCloseNpcChannel();
	void sendInviteToChannel(const std::string& name, std::int32_t channel);
	void sendExcludeFromChannel(const std::string& name, std::int32_t channel);
	void sendAddVip(const std::string& name);
	void showTextMessage(MessageMode mode, const std::string& text, std::uint16_t channelId = 0);

	// What the server says: speech routed by its mode, and the channels it opens and closes.
	void onTalk(const std::string& speaker, std::uint32_t statementId, std::uint16_t level, MessageMode mode,
		const std::string& text, std::uint32_t value, const Position& position);
	void onChannelList(const std::vector<ChannelDetail>& channels);
	void onOpenChannel(std::uint16_t channelId, const std::string& name);
	void onOpenOwnChannel(std::uint16_t channelId, const std::string& name);
	void onOpenPrivateChannel(const std::string& name);
	void onCloseChannel(std::uint16_t channelId);

	// The minimap's view of the automap: back to the player, one floor down or up (within 0 to
	// 15), five squares in a direction, and the zoom doubled or halved.
	void centerAutomapOnPlayer();
	void automapFloorDown();
	void automapFloorUp();
	void scrollAutomapEast();
	void scrollAutomapNorth();
	void scrollAutomapSouth();
	void scrollAutomapWest();
	void scrollAutomapNorthWest();
	void scrollAutomapNorthEast();
	void scrollAutomapSouthWest();
	void scrollAutomapSouthEast();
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
	void sendCloseContainer(std::uint8_t id);
	void sendUpContainer(std::uint8_t id);
	// Asks for the page of the container that starts at the item index.
	void sendSeekInContainer(std::uint8_t id, std::uint16_t firstIndex);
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

	void sendStop();
	void sendInspectNpcTrade(std::uint16_t itemId, std::uint16_t count);
	// Buying and selling add the engine's trade settings.
	void sendBuyItem(std::uint16_t itemId, std::uint8_t subtype, std::uint16_t amount);
	void sendSellItem(std::uint16_t itemId, std::uint8_t subtype, std::uint16_t amount);
	void sendCloseNpcTrade();
	void sendInspectTrade(bool counterOffer, std::uint8_t index);
	void sendAcceptTrade();
	void sendRejectTrade();
	void sendRemoveVip(std::uint32_t playerId);
	void sendEditVip(std::uint32_t playerId, const std::string& description, std::uint32_t icon, bool notifyLogin,
		const std::vector<std::uint8_t>& groups);
	// Action 1 adds a group, 2 renames it, 3 removes it.
	void sendEditVipGroup(std::uint8_t action, std::uint8_t groupId, const std::string& name);
	// Complete the set of messages the servers understand; nothing calls them.
	void sendMessageA8(bool flag);
	void sendMessage77(std::uint16_t value, std::uint16_t count);
	void sendMessage95(const Position& position);

private:
	// Runs the builder on the sending protocol, when there is one.
	template<typename Builder, typename... Arguments>
	static void send(Builder builder, const Arguments&... arguments);
	// The local player can take a step now.
	static bool canStep();
	void clearAutoWalk();
	// Records the destination; true when it completes a pattern of destinations repeated too often.
	bool recordWayPoint(const Position& destination);
	// The game protocol of the live connection when a message can go out now: in the game, with a
	// connection that serves a game protocol able to send. Null otherwise.
	static ProtocolGame* sendingProtocol();
	// Attack (or follow) the creature, or stop with none, cancelling the other kind of target.
	void setTarget(const Creature* creature, bool attack);
	std::bitset<GAME_FEATURE_COUNT> m_features;
	// (tick stamp in milliseconds, experience), oldest first.
	std::vector<std::pair<TickStamp, std::uint64_t>> m_expSamples;
	std::array<std::unique_ptr<ItemUI>, INVENTORY_SLOT_COUNT> m_inventory;
	std::array<std::unique_ptr<OpenContainer>, OPEN_CONTAINER_COUNT> m_containers;
	NpcTrade m_npcTrade;
	PlayerTrade m_playerTrade;
	std::uint64_t m_experience = 0;
	double m_xpBonus = 0;
	double m_expPerSecond = 0;
	double m_freeCapacity = 0;
	double m_totalCapacity = 0;
	std::uint32_t m_playerId = 0;
	std::uint32_t m_attackTargetId = 0;
	std::uint32_t m_followTargetId = 0;
	std::uint32_t m_hoveredCreatureId = 0;
	std::uint32_t m_health = 100;
	std::uint32_t m_maxHealth = 100;
	std::uint32_t m_mana = 0;
	std::uint32_t m_maxMana = 0;
	std::uint32_t m_conditionIcons = 0;
	std::int32_t m_tournamentFactor = 0;
	std::uint16_t m_level = 1;
	std::uint16_t m_magicLevel = 0;
	std::uint16_t m_baseMagicLevel = 0;
	std::uint16_t m_stamina = 2520;
	std::uint16_t m_baseSpeed = 200;
	std::uint16_t m_regenerationTime = 0;
	std::uint16_t m_offlineTrainingTime = 0;
	std::uint16_t m_baseXpGainRate = 100;
	std::uint16_t m_xpVoucherBonus = 0;
	std::uint16_t m_lowLevelBonus = 0;
	std::uint16_t m_xpStoreBonus = 0;
	std::uint16_t m_staminaBonus = 100;
	std::array<std::uint16_t, SKILL_COUNT> m_skillLevels;
	std::array<std::uint16_t, SKILL_COUNT> m_skillBaseLevels;
	std::uint16_t m_serverBeat = 50;
	std::uint16_t m_worldTime = 58;
	std::uint16_t m_statChanges = 0;
	std::uint16_t m_skillChanges = 0;
	std::uint8_t m_healthPercent = 100;
	std::uint8_t m_manaPercent = 100;
	std::uint8_t m_levelPercent = 0;
	std::uint8_t m_magicLevelPercent = 0;
	std::array<std::uint8_t, SKILL_COUNT> m_skillPercents{};
	std::uint8_t m_soul = 0;
	bool m_premiumAccount = false;
	std::uint16_t m_validationTimer = 0;
	std::uint16_t m_validationRefX = 0;
	std::uint16_t m_validationRefY = 0;
	std::uint16_t m_battleTicks = 0;
	std::uint16_t m_penaltyTicks = 0;
	std::uint16_t m_penaltyTime = 0;
	std::uint16_t m_serverValidationTimer = 0;
	bool m_continueCounting = false;
	bool m_inBattle = false;
	bool m_battleProtectionUsed = false;
	bool m_penaltyActive = false;
	bool m_gmActions = false;
	// Goes into the attack and follow messages so the server can tell answers to old targets apart.
	std::uint32_t m_targetSequence = 0;
	std::vector<Direction> m_walkQueue;
	Position m_autoWalkDestination{0xFFFF, 0xFFFF, 0xFF};
	Position m_autoWalkSegmentEnd{0xFFFF, 0xFFFF, 0xFF};
	Position m_lastCancelPosition{0xFFFF, 0xFFFF, 0xFF};
	std::uint32_t m_walkCancelCount = 0;
	std::uint8_t m_walkKeyDirection = DIRECTION_NONE;
	std::uint8_t m_requestedDirection = DIRECTION_NONE;
	std::uint8_t m_lastStepDirection = DIRECTION_NONE;
	std::vector<Position> m_wayPoints;
	std::vector<Position> m_wayPointsLastTen;
	bool m_wayPointRepeatBlock = false;
	PathFinder m_pathFinder = findMapPath;
	bool m_expertMode = false;
	bool m_tournamentWorld = false;
};

extern Game g_game;
