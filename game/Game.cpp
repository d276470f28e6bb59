#include "game/Game.h"

#include "game/OpenContainer.h"
#include "ui/dialogs/NpcTrade.h"
#include "ui/panels/ContainerWindow.h"
#include "world/Creature.h"
#include "world/ItemUI.h"
#include "world/Map.h"

#include <algorithm>

Game g_game;

namespace
{
const std::uint16_t INITIAL_SKILL_LEVEL = 10;
const std::uint16_t DEFAULT_XP_GAIN_RATE = 100;
const std::uint16_t DEFAULT_STAMINA_BONUS = 100;
}

Game::Game()
{
	m_skillLevels.fill(INITIAL_SKILL_LEVEL);
	m_skillBaseLevels.fill(INITIAL_SKILL_LEVEL);
}

Game::~Game() = default;
Game::Game(Game&&) = default;
Game& Game::operator=(Game&&) = default;

void Game::reset()
{
	m_baseXpGainRate = DEFAULT_XP_GAIN_RATE;
	m_tournamentFactor = 0;
	m_xpVoucherBonus = 0;
	m_lowLevelBonus = 0;
	m_xpStoreBonus = 0;
	m_staminaBonus = DEFAULT_STAMINA_BONUS;
	for(auto& item : m_inventory)
		item.reset();
	for(auto& container : m_containers)
		container.reset();
	// A life entered again after a death attacks and follows no one, and starts without the
	// conditions and the fight of the one before until the server tells of new ones.
	m_attackTargetId = m_followTargetId = 0;
	m_conditionIcons = 0;
	m_inBattle = false;
	m_hoveredCreatureId = 0;
	m_npcTrade = NpcTrade();
	m_playerTrade = PlayerTrade();
	// The walk starts afresh; the destinations walked to before still count against repeating.
	m_walkQueue.clear();
	m_autoWalkDestination = m_autoWalkSegmentEnd = m_lastCancelPosition = Position(OFF_MAP, OFF_MAP, 0xFF);
	m_walkCancelCount = 0;
	m_walkKeyDirection = m_requestedDirection = m_lastStepDirection = DIRECTION_NONE;
}

void Game::endSession()
{
	clearGmActions();
	Game next;
	// What outlives a session: the features of the chosen version, the account's premium state, the
	// destinations walked to and the away-from-keyboard count (a new login must not start either
	// rule afresh), and the path search a test may have put.
	next.m_features = m_features;
	next.m_premiumAccount = m_premiumAccount;
	next.m_wayPoints = std::move(m_wayPoints);
	next.m_wayPointsLastTen = std::move(m_wayPointsLastTen);
	next.m_wayPointRepeatBlock = m_wayPointRepeatBlock;
	next.m_validationTimer = m_validationTimer;
	next.m_serverValidationTimer = m_serverValidationTimer;
	next.m_battleProtectionUsed = m_battleProtectionUsed;
	next.m_pathFinder = m_pathFinder;
	*this = std::move(next);
	// The NPC trade window keeps its own copy of the player's money and goods.
	setNpcTradeGoods(m_npcTrade.m_money, m_npcTrade.m_goods);
}

std::string Game::getPlayerName() const
{
	const Creature* player = g_map.getLocalPlayer();
	return player ? player->getName() : std::string();
}

ItemUI* Game::getInventoryItem(std::size_t slot) const
{
	return slot < INVENTORY_SLOT_COUNT ? m_inventory[slot].get() : nullptr;
}

void Game::onInventoryItem(std::size_t slot, std::unique_ptr<ItemUI> item)
{
	if(slot >= INVENTORY_SLOT_COUNT)
		return;
	if(item)
		item->setPosition(Position(OFF_MAP, std::uint16_t(slot + 1), 0));
	m_inventory[slot] = std::move(item);
	refreshNpcTradeLabels();
}

OpenContainer* Game::getOpenContainer(std::size_t id) const
{
	return id < OPEN_CONTAINER_COUNT ? m_containers[id].get() : nullptr;
}

bool Game::containerHasParent(std::size_t id) const
{
	const OpenContainer* container = getOpenContainer(id);
	return container && container->hasParent();
}

std::uint8_t Game::findFreeContainerSlot() const
{
	auto free = std::find(m_containers.begin(), m_containers.end(), nullptr);
	// With all taken the last id is reused: opening there replaces that container.
	return std::uint8_t(std::min<std::ptrdiff_t>(free - m_containers.begin(), OPEN_CONTAINER_COUNT - 1));
}

void Game::onOpenContainer(std::uint8_t id, std::unique_ptr<ItemUI> containerItem, std::string name,
	std::uint8_t capacity, bool hasParent, bool hasSearchButton, bool unlocked, bool hasPages, std::uint16_t size,
	std::uint16_t firstIndex, std::vector<std::unique_ptr<ItemUI>> items)
{
	if(id >= OPEN_CONTAINER_COUNT)
		return;
	onCloseContainer(id);
	m_containers[id] = std::make_unique<OpenContainer>(id, std::move(containerItem), std::move(name), capacity,
		hasParent, hasSearchButton, unlocked, hasPages, size, firstIndex);
	m_containers[id]->setItems(std::move(items));
	openContainerWindow(id);
}

void Game::onCloseContainer(std::uint8_t id)
{
	if(id < OPEN_CONTAINER_COUNT)
		m_containers[id].reset();
}
