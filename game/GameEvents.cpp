/*
 * Receives the server's events already decoded and passes them on to containers, the engine,
 * dialogs and panels. Most handlers forward their arguments unchanged. The two trades differ:
 * their offers are first stored in m_npcTrade or m_playerTrade and then shown, so the session
 * still has them after the window is built. Items arrive as unique pointers, so each handler
 * either passes the ownership on or lets the item die with the call.
 */
#include "game/Game.h"

#include "engine/Engine.h"
#include "game/OpenContainer.h"
#include "ui/dialogs/DeathDialog.h"
#include "ui/dialogs/ModalDialog.h"
#include "ui/dialogs/NpcTrade.h"
#include "ui/dialogs/OutfitDialog.h"
#include "ui/dialogs/QuestLog.h"
#include "ui/dialogs/TextWindow.h"
#include "ui/dialogs/TutorialHints.h"
#include "ui/panels/SidebarWindows.h"
#include "ui/panels/VipList.h"
#include "world/ItemUI.h"

// The server's events that end in the session: container changes, targets and modes, and the
// dialogs, lists and trade windows they open.

void Game::onContainerAddItem(std::uint8_t id, std::uint16_t slot, std::unique_ptr<ItemUI> item)
{
	// An update for a container that is not open is dropped, and its item is freed when the
	// parameter goes out of scope.
	if(OpenContainer* container = getOpenContainer(id))
		container->addItem(slot, std::move(item));
}

void Game::onContainerUpdateItem(std::uint8_t id, std::uint16_t slot, std::unique_ptr<ItemUI> item)
{
	if(OpenContainer* container = getOpenContainer(id))
		container->updateItem(slot, std::move(item));
}

void Game::onContainerRemoveItem(std::uint8_t id, std::uint16_t slot, std::unique_ptr<ItemUI> item)
{
	if(OpenContainer* container = getOpenContainer(id))
		container->removeItem(slot, std::move(item));
}

// Sequence 0 cancels whatever the current target is. With m_targetSequence at 7, an answer for 6
// is ignored, while 7 or 0 clears both the attack and the follow target.
void Game::onCancelTarget(std::uint32_t sequence)
{
	// An answer to an older request must not cancel the newer one.
	if(sequence != 0 && sequence != m_targetSequence)
		return;
	m_attackTargetId = 0;
	m_followTargetId = 0;
}

void Game::onPlayerModes(std::uint8_t fightMode, std::uint8_t chaseMode, std::uint8_t secureMode,
	std::uint8_t pvpMode)
{
	// The modes go to the engine only; no answer is sent from here.
	g_engine.setAttackMode(fightMode);
	g_engine.setChaseMode(chaseMode);
	g_engine.setSecureMode(secureMode);
	g_engine.setPvpMode(pvpMode);
}

// The list arrives after the inventory panel was built: only a rebuild shows the full-light icon,
// which exists in the maximised form alone.
void Game::onGmActions()
{
	// Set before the rebuild, so that the panel is built with the flag already on.
	m_gmActions = true;
	g_engine.setLightingEnabled(false);
	buildInventoryPanel(false);
}

// Resets the flag and the lighting but does not rebuild the inventory panel, unlike onGmActions.
void Game::clearGmActions()
{
	m_gmActions = false;
	g_engine.setLightingEnabled(true);
}

void Game::onDeath(std::uint8_t deathType, std::uint8_t penaltyPercent)
{
	// The life ends, and what the player was doing in it: a use-with picked before would otherwise
	// be the first click of the next life.
	g_engine.endInput();
	showTextMessage(MessageMode::Event, "You are dead.");
	openDeathDialog(deathType, penaltyPercent);
}

void Game::onEditText(std::uint32_t windowId, std::unique_ptr<ItemUI> item, std::uint16_t maximumLength,
	const std::string& text, const std::string& writer, const std::string& date)
{
	// After release() nothing here frees the item: the raw pointer and the duty to delete it pass
	// on with the call.
	openTextWindow(windowId, item.release(), maximumLength, text, writer, date);
}

void Game::onEditList(std::uint8_t listType, std::uint32_t listId, const std::string& text)
{
	openEditList(listType, listId, text);
}

void Game::onOutfitWindow(std::uint16_t lookType, std::uint8_t head, std::uint8_t body, std::uint8_t legs,
	std::uint8_t feet, std::uint8_t addons, std::uint16_t mount, OutfitChoices& outfits,
	std::vector<MountDetail>& mounts)
{
	// Both lists go on as non-const references, so the caller must not count on their contents
	// afterwards.
	openOutfitDialog(lookType, head, body, legs, feet, addons, mount, outfits, mounts);
}

void Game::onQuestLog(std::int32_t selectedQuestId, const std::vector<QuestLogDetail>& quests)
{
	openQuestLog(selectedQuestId, quests);
}

void Game::onQuestLine(std::uint16_t questId, const std::vector<QuestLineDetail>& missions)
{
	openQuestLine(questId, missions);
}

void Game::onModalDialog(std::uint32_t dialogId, bool priority, const std::string& title, const std::string& message,
	std::uint8_t enterButtonId, std::uint8_t escapeButtonId, const std::vector<ModalDialogEntry>& buttons,
	const std::vector<ModalDialogEntry>& choices)
{
	openModalDialog(dialogId, priority, title, message, enterButtonId, escapeButtonId, buttons, choices);
}

void Game::onTutorialHint(std::uint8_t hint)
{
	showTutorialHint(hint);
}

void Game::onVipAdd(std::uint32_t id, const std::string& name, const std::string& description, std::uint32_t icon,
	bool notify, std::uint8_t status, const std::vector<std::uint8_t>& groups)
{
	setVipEntry(id, name, description, icon, notify, status, groups);
}

void Game::onVipState(std::uint32_t id, std::uint8_t status)
{
	updateVipStatus(id, status);
}

void Game::onVipGroups(const std::vector<VipGroups>& groups, std::uint8_t groupsLeft)
{
	setVipGroups(groups, groupsLeft);
}

void Game::onNpcTradeOffer(const std::string& npcName, std::uint16_t currency, std::vector<NPCTradeItems> offers)
{
	m_npcTrade.m_npcName = npcName;
	m_npcTrade.m_currency = currency;
	m_npcTrade.m_offers = std::move(offers);
	m_npcTrade.m_open = true;
	// The window is fed from the stored members because the offers parameter has been moved from
	// by now.
	openNpcTrade(m_npcTrade.m_npcName, m_npcTrade.m_currency, m_npcTrade.m_offers);
}

void Game::onPlayerGoods(std::uint64_t money, std::map<std::uint16_t, std::uint16_t> goods)
{
	// Money and goods are stored whether or not a trade is open, so they may arrive before the
	// offer does.
	m_npcTrade.m_money = money;
	m_npcTrade.m_goods = std::move(goods);
	setNpcTradeGoods(m_npcTrade.m_money, m_npcTrade.m_goods);
}

void Game::onCloseNpcTrade()
{
	// Only the flag is cleared; the name, offers, money and goods stay until the next event
	// overwrites them.
	m_npcTrade.m_open = false;
	closeNpcTrade();
}

namespace
{
// The session keeps the offer; the window gets its own copies of the items.
std::vector<std::unique_ptr<ItemUI>> receiveOffer(TradeOffer& offer, const std::string& name,
	std::vector<std::unique_ptr<ItemUI>> items)
{
	offer.m_name = name;
	offer.m_items = std::move(items);
	offer.m_received = true;
	std::vector<std::unique_ptr<ItemUI>> shown;
	// A unique pointer cannot be shared, so each item is copied, in the same order. A null entry
	// would be dereferenced here, so the list must hold none.
	for(const std::unique_ptr<ItemUI>& item : offer.m_items)
		shown.push_back(std::make_unique<ItemUI>(*item));
	return shown;
}
}

void Game::onTradeOwn(const std::string& name, std::vector<std::unique_ptr<ItemUI>> items)
{
	m_playerTrade.m_open = true;
	// The first argument tells the sides apart: false is the player's own offer, true the counter
	// offer.
	showTradeOffer(false, name, receiveOffer(m_playerTrade.m_own, name, std::move(items)));
}

void Game::onTradeCounter(const std::string& name, std::vector<std::unique_ptr<ItemUI>> items)
{
	m_playerTrade.m_open = true;
	showTradeOffer(true, name, receiveOffer(m_playerTrade.m_counter, name, std::move(items)));
}

void Game::onCloseTrade()
{
	closeTradeWindow();
	// A fresh PlayerTrade drops both offers and frees the items the session kept; the window had
	// its own copies.
	m_playerTrade = PlayerTrade();
}
