/*
 * Runs the window in which the player buys from or sells to an NPC. Offers and goods land in the
 * shared npcTrade variables, and the window is built from them or refilled in place. Selecting a
 * row sets npcTradeSelected and runs refreshNpcTradeLabels, which works out the largest tradeable
 * amount, limits the amount bar and updates price and picture. Button, bar and menu events come
 * back through onNpcTrade. Building sorts npcTradeItems in place, so a selected index holds only
 * until the next build, which clears it. Ok sends shownAmount while npcTradeAmountValid is set.
 */
#include "ui/dialogs/NpcTrade.h"

#include "engine/Engine.h"
#include "foundation/TextHelpers.h"
#include "game/Game.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Content.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_DynamicLabel.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Panel.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_RadioButton.h"
#include "gui/GUI_ScrollBar.h"
#include "gui/GUI_Separator.h"
#include "ui/dialogs/GUI_ShopContainer.h"
#include "ui/dialogs/GUI_ShopItem.h"
#include "ui/dialogs/GUI_ShopSelectItem.h"
#include "ui/dialogs/NpcTradeRules.h"
#include "ui/dialogs/TradeWindowLayout.h"
#include "ui/panels/SidebarWindowFrame.h"
#include "ui/panels/SidebarWindows.h"
#include "world/ItemUI.h"
#include "world/ThingType.h"
#include "world/ThingTypeDatabase.h"

#include <algorithm>

std::vector<NPCTradeItems> npcTradeItems;
std::map<std::uint16_t, std::uint16_t> npcTradeGoods;
std::uint64_t npcTradeMoney = 0;
std::uint16_t npcTradeCurrency = 0;
bool npcTradeBuying = true;
std::int64_t npcTradeSelected = -1;
bool npcTradeAmountValid = false;

namespace
{
enum NpcTradeElement : std::int32_t
{
	MINIMISE_ICON = 1000,
	CONFIGURE_ICON = 1002,
	TITLE = 2000,
	MODE_SECTION = 1006,
	AMOUNT_SECTION = 1007,
	OFFER_LIST = 1008,
	CURRENCY_CAPTION = 1009,
	CURRENCY_NAME = 1010,
	CURRENCY_ITEM = 1011,
	BUY_BUTTON = 1012,
	SELL_BUTTON = 1013,
	AMOUNT_CAPTION = 1014,
	AMOUNT_VALUE = 1015,
	PRICE_CAPTION = 1016,
	PRICE_VALUE = 1017,
	MONEY_CAPTION = 1018,
	MONEY_VALUE = 1019,
	AMOUNT_BAR = 1020,
	OK_BUTTON = 1021,
	OFFER_ITEM = 1022
};

// Some numbers depend on others: the mode events must equal the ids of their buttons, because
// makeModeButton uses one number for both, and the sort events must stay consecutive, because
// their distance from EVENT_SORT_BY_NAME is the stored sort order.
enum NpcTradeEvent : std::uint32_t
{
	EVENT_MINIMISE = 1000,
	EVENT_CLOSE = 1001,
	EVENT_CONFIGURE = 1002,
	EVENT_WIDTH = 1003,
	EVENT_HEIGHT = 1004,
	EVENT_CLOSED = 1005,
	EVENT_BUY_MODE = 1012,
	EVENT_SELL_MODE = 1013,
	EVENT_AMOUNT = 1020,
	EVENT_OK = 1021,
	EVENT_SORT_BY_NAME = 1500,
	EVENT_SORT_BY_PRICE = 1501,
	EVENT_SORT_BY_WEIGHT = 1502,
	EVENT_BUY_IN_BAGS = 1503,
	EVENT_IGNORE_CAPACITY = 1504,
	EVENT_SELL_EQUIPPED = 1505
};

const char* const TITLE_TEXT = "NPC Trade";
const std::int32_t CAPTION_GREY = 175;
const std::int32_t VALUE_X = 117;
const std::int32_t ROW_HEIGHT = 36;
// The list shows its content 10 pixels below its top: the first row starts 1 pixel below it.
const std::int32_t FIRST_ROW_Y = -9;
const std::uint16_t CURRENCY_SHOWN_COUNT = 100;
// At both minimum heights the list keeps exactly one row of 36 pixels: 167 - (42 + 89) and 155 -
// (30 + 89).
const std::int32_t MIN_HEIGHT_WITH_CURRENCY = 167;
const std::int32_t MIN_HEIGHT_WITHOUT_CURRENCY = 155;
// The list's height is the window's less the title, the mode section and the amount section.
const std::int32_t LIST_HEIGHT_LESS = 89;
// The amount section keeps this distance to the window's bottom edge.
const std::int32_t AMOUNT_SECTION_FROM_BOTTOM = 76;
// An inventory slot past the last equipment slot holds no worn item.
const std::size_t EQUIPMENT_SLOT_COUNT = 10;

const TradeWindowFrame FRAME = {PANEL_WINDOW_NPC_TRADE, {OFFER_LIST, MODE_SECTION, AMOUNT_SECTION, MINIMISE_ICON},
	EVENT_MINIMISE, EVENT_HEIGHT, AMOUNT_SECTION_FROM_BOTTOM};

// The amount the labels show, which Ok trades.
std::int32_t shownAmount = 0;

// Building the window and resizing its list both start from this height, so a change here moves
// the list and the amount section along with it.
std::int32_t modeSectionHeight(std::uint16_t currency)
{
	return currency != 0 ? 42 : 30;
}

GUI_PanelWindow* tradeWindow()
{
	return g_engine.findPanelWindow(PANEL_WINDOW_NPC_TRADE);
}

template<typename Widget>
Widget* findIn(GUI_PanelWindow& window, std::int32_t section, std::int32_t element)
{
	auto* content = window.findChildAs<GUI_Content>(section);
	return content ? content->findChildAs<Widget>(element) : nullptr;
}

// Null when nothing is selected or the index lies past the list. The pointer goes stale once
// npcTradeItems is refilled or sorted, so use it at once and don't keep it.
const NPCTradeItems* selectedOffer()
{
	if(npcTradeSelected < 0 || std::uint64_t(npcTradeSelected) >= npcTradeItems.size())
		return nullptr;
	return &npcTradeItems[std::size_t(npcTradeSelected)];
}

// An item id without a known type counts as not stackable.
bool isStackable(std::uint16_t itemId)
{
	const ThingType* type = g_thingTypes.getThingType(THING_CATEGORY_ITEM, itemId);
	return type && type->hasFlag(ThingFlag::Stackable);
}

// Gathers mode, money, capacity and options afresh on each call, so a changed option or a new
// capacity takes effect at the next refresh without being copied anywhere else.
NpcTradeTerms termsOf(const NPCTradeItems& offer)
{
	NpcTradeTerms terms;
	terms.m_money = npcTradeMoney;
	terms.m_freeCapacity = g_game.getFreeCapacity();
	terms.m_price = npcTradeBuying ? offer.m_buyPrice : offer.m_sellPrice;
	terms.m_weight = offer.m_weight;
	terms.m_amountCap = npcTradeAmountCap(g_game, npcTradeBuying);
	terms.m_buying = npcTradeBuying;
	terms.m_stackable = isStackable(offer.m_itemId);
	terms.m_buyInBags = g_engine.getBuyWithBackpacks();
	terms.m_ignoreCapacity = g_engine.getIgnoreCapacity();
	return terms;
}

std::uint64_t totalPrice(std::int32_t amount)
{
	const NPCTradeItems* offer = selectedOffer();
	return offer ? npcTradeTotalPrice(termsOf(*offer), amount) : 0;
}

// Goods missing from the map count as 0 owned. The counts worn in the equipment slots are
// collected one by one, and npcTradeSellableCount takes them off when worn items are to be kept:
// with 5 owned and 1 worn, 4 can be sold.
std::uint16_t sellableCount(std::uint16_t itemId)
{
	auto owned = npcTradeGoods.find(itemId);
	std::vector<std::uint16_t> equipped;
	for(std::size_t slot = 0; slot < EQUIPMENT_SLOT_COUNT; ++slot)
	{
		const ItemUI* worn = g_game.getInventoryItem(slot);
		if(worn && worn->getId() == itemId)
			equipped.push_back(worn->getCount());
	}
	return npcTradeSellableCount(owned == npcTradeGoods.end() ? 0 : owned->second, g_engine.getKeepEquipped(), equipped);
}

// Gives 0 without a selection. The sellable count is worked out in both modes, but
// maxNpcTradeAmount uses it only when selling.
std::uint16_t maxAmount()
{
	const NPCTradeItems* offer = selectedOffer();
	return offer ? maxNpcTradeAmount(termsOf(*offer), sellableCount(offer->m_itemId)) : 0;
}

std::string decimal(std::uint64_t number)
{
	return addThousandsSeparators(std::to_string(number));
}

GUI_Label* makeLabel(const Rect& rect, const std::string& text, std::int32_t elementId, bool rightAligned)
{
	auto* label = new GUI_Label(rect, text, elementId, CAPTION_GREY, CAPTION_GREY, CAPTION_GREY);
	if(rightAligned)
		label->setAlignment(1);
	return label;
}

// The element id doubles as the event id the button reports. The callbacks passed in read
// npcTradeBuying, so the mode is kept in one place and not in the buttons.
GUI_RadioButton* makeModeButton(const Rect& rect, const char* caption, std::int32_t elementId, const char* tooltip,
	GUI_RadioButton::CheckedCallback checked, const char* checkedTooltip)
{
	auto* button = new GUI_RadioButton(rect, caption, elementId, tooltip);
	button->setCheckedCallback(checked, checkedTooltip);
	button->setHandler(onNpcTrade, std::uint32_t(elementId));
	return interactive(button);
}

// Both mode buttons are made anew at the places the currency calls for.
void placeModeButtons(GUI_Content& section, bool withCurrency)
{
	removeFrom(section, BUY_BUTTON);
	removeFrom(section, SELL_BUTTON);
	const Rect buy = withCurrency ? Rect(123, 0, 43, 20) : Rect(74, 4, 43, 20);
	const Rect sell = withCurrency ? Rect(123, 20, 43, 20) : Rect(121, 4, 43, 20);
	section.addChild(makeModeButton(buy, "Buy", BUY_BUTTON, "Buy items from the NPC", isNpcTradeBuying,
		"You are currently buying items from the NPC"));
	section.addChild(makeModeButton(sell, "Sell", SELL_BUTTON, "Sell items to the NPC", isNpcTradeSelling,
		"You are currently selling items to the NPC"));
}

// Works on a new section as well as on one filled for an earlier trade: widgets already there are
// updated, and those that only a currency needs are removed when ordinary money is used.
void fillModeSection(GUI_PanelWindow& window, GUI_Content& section, std::uint16_t currency)
{
	if(currency == 0)
	{
		removeFrom(section, CURRENCY_CAPTION);
		removeFrom(section, CURRENCY_NAME);
		placeModeButtons(section, false);
		removeFrom(section, CURRENCY_ITEM);
		window.setMinHeight(MIN_HEIGHT_WITHOUT_CURRENCY);
		return;
	}
	if(!section.findChild(CURRENCY_CAPTION))
		section.addChild(makeLabel(Rect(3, 5, 0, 0), "Currency:", CURRENCY_CAPTION, false));
	const ThingType* type = g_thingTypes.getThingType(THING_CATEGORY_ITEM, currency);
	// A currency id without a known type leaves the name empty, and the rest of the row is still
	// built.
	const std::string marketName = type ? type->m_marketData.m_name : std::string();
	if(auto* name = section.findChildAs<GUI_DynamicLabel>(CURRENCY_NAME))
		name->setText(marketName);
	else
		section.addChild(
			new GUI_DynamicLabel(Rect(3, 25, 75, 14), marketName, CURRENCY_NAME, CAPTION_GREY, CAPTION_GREY, CAPTION_GREY));
	placeModeButtons(section, true);
	if(auto* item = section.findChildAs<GUI_ShopItem>(CURRENCY_ITEM))
		item->setItem(currency, CURRENCY_SHOWN_COUNT);
	else
		section.addChild(interactive(new GUI_ShopItem(Rect(88, 4, 32, 32), currency, CURRENCY_SHOWN_COUNT, CURRENCY_ITEM)));
	window.setMinHeight(MIN_HEIGHT_WITH_CURRENCY);
}

// The rectangle matters only when the label is first made; a later call changes just the text.
void setLabel(GUI_Content& section, std::int32_t element, const Rect& rect, const std::string& text)
{
	if(auto* label = section.findChildAs<GUI_Label>(element))
		label->setText(text);
	else
		section.addChild(makeLabel(rect, text, element, true));
}

void addLabelIfMissing(GUI_Content& section, std::int32_t element, const Rect& rect, const char* text)
{
	if(!section.findChild(element))
		section.addChild(makeLabel(rect, text, element, false));
}

// Puts the section into its state without a selected offer: amount and price 0, the bar at maximum
// 0 and no picture. The money is shown even so, as it doesn't depend on an offer.
void fillAmountSection(GUI_Content& section, std::uint16_t currency)
{
	addLabelIfMissing(section, AMOUNT_CAPTION, Rect(3, 23, 0, 0), "Amount:");
	addLabelIfMissing(section, PRICE_CAPTION, Rect(3, 38, 0, 0), "Price:");
	// The caption stays as the window was first made, also when the currency changes.
	addLabelIfMissing(section, MONEY_CAPTION, Rect(3, 53, 0, 0), currency != 0 ? "Stock:" : "Money:");
	setLabel(section, AMOUNT_VALUE, Rect(VALUE_X, 23, 0, 0), "0");
	setLabel(section, PRICE_VALUE, Rect(VALUE_X, 38, 0, 0), "0");
	setLabel(section, MONEY_VALUE, Rect(VALUE_X, 53, 0, 0), decimal(npcTradeMoney));
	// Must follow the label, since trade sends this number and not the label's text.
	shownAmount = 0;
	if(auto* bar = section.findChildAs<GUI_HScrollBar>(AMOUNT_BAR))
		bar->setMaximum(0);
	else
	{
		auto* created = new GUI_HScrollBar(Rect(2, 6, 116, 12), 0, 0, AMOUNT_BAR);
		created->setHandler(onNpcTrade, EVENT_AMOUNT);
		section.addChild(interactive(created));
	}
	if(!section.findChild(OK_BUTTON))
		section.addChild(dialogButton(Rect(123, 45, 43, 20), "Ok", OK_BUTTON, onNpcTrade, EVENT_OK));
	if(auto* item = section.findChildAs<GUI_ShopItem>(OFFER_ITEM))
		item->setItem(0, 0);
	else
		section.addChild(interactive(new GUI_ShopItem(Rect(133, 7, 32, 32), 0, 0, OFFER_ITEM)));
}

// Sorting has to come first, because each row keeps the index of its offer in npcTradeItems and a
// later sort would make it point to another offer.
void fillOfferList(GUI_Container& list)
{
	sortNpcTradeItems();
	list.clearChildren(false);
	std::int32_t y = FIRST_ROW_Y;
	for(std::size_t index = 0; index < npcTradeItems.size(); ++index)
	{
		const NPCTradeItems& offer = npcTradeItems[index];
		const std::uint32_t price = npcTradeBuying ? offer.m_buyPrice : offer.m_sellPrice;
		// Offers that can't be traded in this mode get no row, so a row's index can be higher than
		// its place in the list. With the first offer skipped, the top row carries index 1.
		if(!npcTradeHasPrice(price))
			continue;
		list.addChild(interactive(new GUI_ShopSelectItem(Rect(0, y, 156, ROW_HEIGHT), offer.m_name,
						  npcTradePriceText(price, offer.m_weight), offer.m_itemId, offer.m_subtype, index, 0)),
			false);
		// Only rows really added move the position on, so skipped offers leave no gap: the rows
		// start at -9, 27, 63 and so on.
		y += ROW_HEIGHT;
	}
	list.updateScrollRange();
}

void buildNpcTradeContent(const std::string& npcName, std::uint16_t currency, GUI_PanelWindow& window)
{
	// The selection goes before the list is sorted, as the old index may name a different offer
	// afterwards. Clearing the valid flag also keeps Ok and late bar reports from acting on the
	// previous choice.
	npcTradeAmountValid = false;
	npcTradeSelected = -1;
	auto* title = window.findChildAs<GUI_DynamicLabel>(TITLE);
	// An empty name keeps the present title, which lets rebuild refresh the content without
	// knowing the NPC.
	if(title && !npcName.empty())
		title->setText(std::string(TITLE_TEXT) + " - " + npcName);
	if(auto* section = window.findChildAs<GUI_Content>(MODE_SECTION))
		fillModeSection(window, *section, currency);
	if(auto* section = window.findChildAs<GUI_Content>(AMOUNT_SECTION))
		fillAmountSection(*section, currency);
	if(auto* list = window.findChildAs<GUI_Container>(OFFER_LIST))
		fillOfferList(*list);
}

GUI_PanelWindow* buildWindow(std::uint16_t currency)
{
	// The parts stack up from here. With a currency the mode section takes 13 to 55, the list 55
	// to 127 and the amount section 127 to 197, in a window 42 + 161 = 203 high. The amount
	// section thus starts 76 above the bottom edge, which AMOUNT_SECTION_FROM_BOTTOM must match.
	const std::int32_t top = modeSectionHeight(currency);
	auto* window = new GUI_PanelWindow(Rect(0, 0, FRAME_WINDOW_WIDTH, top + 161), true, PANEL_WINDOW_NPC_TRADE, true);
	window->setHandler(onNpcTrade, EVENT_WIDTH, EVENT_HEIGHT, EVENT_CLOSED);
	addFrameTitleRow(*window, FrameLook{PANEL_WINDOW_NPC_TRADE, TITLE_TEXT, 325, 60,
		"Click here to configure the NPC trade", EVENT_MINIMISE, onNpcTrade, TITLE});
	auto* modeSection = interactive(new GUI_Content(Rect(2, 13, 168, top), MODE_SECTION));
	window->addChild(modeSection);
	modeSection->addChild(new GUI_Separator(Rect(0, top - 2, 168, 2), 0));
	auto* amountSection = interactive(new GUI_Content(Rect(2, top + 85, 168, 70), AMOUNT_SECTION));
	window->addChild(amountSection);
	amountSection->addChild(new GUI_Separator(Rect(0, 0, 168, 2), 0));
	window->addChild(interactive(new GUI_ShopContainer(Rect(2, top + 13, 168, 72), window, OFFER_LIST)));
	return window;
}

// Sets the traded amount and both labels together, so that what the player reads is what Ok sends.
// The price is worked out anew and includes the bags if they are bought.
void showAmount(GUI_Content& section, std::int32_t amount)
{
	shownAmount = amount;
	if(auto* label = section.findChildAs<GUI_Label>(AMOUNT_VALUE))
		label->setText(addThousandsSeparators(std::to_string(amount)));
	if(auto* label = section.findChildAs<GUI_Label>(PRICE_VALUE))
		label->setText(decimal(totalPrice(amount)));
}

// The selected offer's picture with the amount, when it stacks, or with its subtype.
void showOfferItem(GUI_Content& section, std::int32_t amount)
{
	const NPCTradeItems* offer = selectedOffer();
	auto* item = section.findChildAs<GUI_ShopItem>(OFFER_ITEM);
	if(!offer || !item)
		return;
	item->setItem(offer->m_itemId, isStackable(offer->m_itemId) ? std::uint16_t(amount) : offer->m_subtype);
}

// A mode or sort change: the list is built again and the player picks an offer anew.
void rebuild()
{
	if(GUI_PanelWindow* window = tradeWindow())
		buildNpcTradeContent("", npcTradeCurrency, *window);
}


void trade()
{
	// Ok does nothing until a refresh has found a tradeable amount for the selected offer, so an
	// amount left from an earlier selection is not sent.
	const NPCTradeItems* offer = selectedOffer();
	if(!npcTradeAmountValid || !offer || !tradeWindow())
		return;
	// Bounds the amount before it is narrowed to 16 bits, where a larger or negative number would
	// wrap into a different amount.
	const std::uint16_t amount = std::uint16_t(std::max(0, std::min(shownAmount, 65535)));
	if(npcTradeBuying)
		g_game.sendBuyItem(offer->m_itemId, offer->m_subtype, amount);
	else
		g_game.sendSellItem(offer->m_itemId, offer->m_subtype, amount);
}

// Buying and selling keep separate sort orders, so the number is stored for the current mode
// alone. The rebuild then sorts by it and drops the selection.
void setSortOrder(std::uint8_t order)
{
	if(!tradeWindow())
		return;
	if(npcTradeBuying)
		g_engine.setSortOrderBuy(order);
	else
		g_engine.setSortOrderSell(order);
	rebuild();
}

// Swapping with an empty vector also gives back the memory, which clear would not have to do.
// Money, currency and mode stay as they are; opening a trade sets the last two again.
void clearTrade()
{
	npcTradeSelected = -1;
	std::vector<NPCTradeItems>().swap(npcTradeItems);
	npcTradeGoods.clear();
}
}

void openNpcTrade(const std::string& npcName, std::uint16_t currency, const std::vector<NPCTradeItems>& offers)
{
	// These must be set before the build, which reads the offers and the mode from the shared
	// variables. A new trade starts in buy mode even if the last one ended in sell mode.
	npcTradeItems = offers;
	npcTradeCurrency = currency;
	npcTradeBuying = true;
	if(GUI_PanelWindow* window = tradeWindow())
	{
		buildNpcTradeContent(npcName, currency, *window);
		return;
	}
	GUI_PanelWindow* window = buildWindow(currency);
	// A new window is filled before it is docked, and from the same function that refills an open
	// one.
	buildNpcTradeContent(npcName, currency, *window);
	dockOrDiscard(window, -1);
}

void setNpcTradeGoods(std::uint64_t money, const std::map<std::uint16_t, std::uint16_t>& goods)
{
	// Both are stored before the refresh, which reads them for the money label and for the limits.
	npcTradeGoods = goods;
	npcTradeMoney = money;
	refreshNpcTradeLabels();
}

void closeNpcTrade()
{
	GUI_PanelWindow* window = tradeWindow();
	// A window that sits in no panel is left alone, as the panel is what removes it.
	if(window && window->getPanel())
		window->getPanel()->removeWindow(window, true);
}

void refreshNpcTradeLabels()
{
	GUI_PanelWindow* window = tradeWindow();
	auto* section = window ? window->findChildAs<GUI_Content>(AMOUNT_SECTION) : nullptr;
	if(!section)
		return;
	// The money or stock shows at once, selected offer or not: servers send the goods after the
	// offers, and the label would otherwise keep the previous trade's money until a row is clicked.
	if(auto* money = section->findChildAs<GUI_Label>(MONEY_VALUE))
		money->setText(decimal(npcTradeMoney));
	// Without an offer there is no price or limit to work out, so the amount part stays as the
	// last build left it.
	if(!selectedOffer())
		return;
	auto* bar = section->findChildAs<GUI_HScrollBar>(AMOUNT_BAR);
	std::int32_t amount = 1;
	if(bar)
	{
		// A valid amount survives the refresh, so new money or goods don't throw away the player's
		// choice. The bar counts from 0, so its value 49 stands for 50 items.
		if(npcTradeAmountValid)
			amount = bar->getValue() + 1;
		else
			// A newly chosen offer starts at 1, also on the bar, so a later refresh keeps it there.
			bar->setValue(0);
	}
	const std::uint16_t most = maxAmount();
	// Nothing can be traded, for instance for lack of money: the amount drops to 0, the picture is
	// emptied and Ok is blocked. The offer stays selected, so a later refresh with more money
	// brings it back at 1.
	if(most == 0)
	{
		if(bar)
			bar->setMaximum(0);
		showAmount(*section, 0);
		if(auto* item = section->findChildAs<GUI_ShopItem>(OFFER_ITEM))
			item->setItem(0, 0);
		npcTradeAmountValid = false;
		return;
	}
	// Touches the bar only when its limit changes. With 50 chosen and the limit falling to 30, the
	// maximum becomes 29 and the amount 30; if the limit rises to 80 instead, the maximum becomes
	// 79 and the amount stays 50.
	if(bar && (most < amount || most != bar->getMaximum() + 1))
	{
		bar->setMaximum(most - 1);
		amount = std::min<std::int32_t>(amount, most);
	}
	showAmount(*section, amount);
	showOfferItem(*section, amount);
	// Set last, once bar, labels and picture agree; from here on bar reports and Ok are accepted.
	npcTradeAmountValid = true;
}

void selectNpcTradeOffer(std::int64_t index)
{
	// Cleared before the refresh, which would otherwise take the amount from the bar of the
	// previously selected offer.
	npcTradeAmountValid = false;
	npcTradeSelected = index;
	refreshNpcTradeLabels();
}

void openNpcTradeMenu(std::int32_t x, std::int32_t y)
{
	// The ticks are worked out at each opening, so the menu needs no updating when an option
	// changes.
	const std::uint8_t order = npcTradeBuying ? g_engine.getSortOrderBuy() : g_engine.getSortOrderSell();
	auto mark = [](bool on) { return std::uint8_t(on ? CONTEXT_MENU_TICKED : CONTEXT_MENU_UNTICKED); };
	auto* menu = new GUI_ContextMenu();
	menu->addEntry(mark(order == 0), EVENT_SORT_BY_NAME, "Sort by name", "");
	menu->addEntry(mark(order == 1), EVENT_SORT_BY_PRICE, "Sort by price", "");
	// The separator flag is joined to the tick in the same byte and sets the sort entries apart
	// from the options.
	menu->addEntry(std::uint8_t(mark(order == 2) | CONTEXT_MENU_SEPARATOR_AFTER), EVENT_SORT_BY_WEIGHT,
		"Sort by weight", "");
	// Bags and capacity matter only when buying, and worn items only when selling, so each mode
	// offers just its own options.
	if(npcTradeBuying)
	{
		menu->addEntry(mark(g_engine.getBuyWithBackpacks()), EVENT_BUY_IN_BAGS, "Buy in shopping bags", "");
		menu->addEntry(mark(g_engine.getIgnoreCapacity()), EVENT_IGNORE_CAPACITY, "Ignore capacity", "");
	}
	else
		menu->addEntry(mark(!g_engine.getKeepEquipped()), EVENT_SELL_EQUIPPED, "Sell equipped", "");
	menu->setHandler(onNpcTrade);
	g_engine.openContextMenu(menu, x, y);
}

void onNpcTrade(std::uint32_t eventId, std::int32_t value)
{
	// Handled before the window is looked up, so the offers are dropped even if the window can no
	// longer be found.
	if(eventId == EVENT_CLOSED)
	{
		clearTrade();
		return;
	}
	// The option toggles work without a window.
	switch(eventId)
	{
		// Bags add to the total price, so the affordable amount may change too and is worked out
		// again.
		case EVENT_BUY_IN_BAGS:
			g_engine.setBuyWithBackpacks(!g_engine.getBuyWithBackpacks());
			refreshNpcTradeLabels();
			return;
		// The capacity limit comes or goes with this option; the refresh adjusts the bar to it.
		case EVENT_IGNORE_CAPACITY:
			g_engine.setIgnoreCapacity(!g_engine.getIgnoreCapacity());
			refreshNpcTradeLabels();
			return;
		case EVENT_SELL_EQUIPPED:
			g_engine.setSellEquipped(!g_engine.getKeepEquipped());
			refreshNpcTradeLabels();
			return;
		default:
			break;
	}
	// Minimising and resizing are dealt with in the shared frame code, which gets the height the
	// list must leave free: 42 + 89 = 131 with a currency, 30 + 89 = 119 without.
	GUI_PanelWindow* window =
		handleTradeWindowFrame(FRAME, eventId, value, modeSectionHeight(npcTradeCurrency) + LIST_HEIGHT_LESS);
	if(!window)
		return;
	switch(eventId)
	{
		// The server is told here and not in closeNpcTrade, which can therefore also be used when
		// no message should be sent.
		case EVENT_CLOSE:
			g_game.sendCloseNpcTrade();
			closeNpcTrade();
			break;
		case EVENT_CONFIGURE:
			// The menu opens 12 pixels below the icon's top edge, and not at all if the icon isn't
			// found.
			if(GUI_Element* icon = window->findChild(CONFIGURE_ICON))
				openNpcTradeMenu(icon->getRect().x, icon->getRect().y + 12);
			break;
		case EVENT_BUY_MODE:
		case EVENT_SELL_MODE:
			// Pressing the button of the current mode changes nothing, so the selection and the
			// amount are kept.
			if(npcTradeBuying != (eventId == EVENT_BUY_MODE))
			{
				npcTradeBuying = eventId == EVENT_BUY_MODE;
				rebuild();
			}
			break;
		case EVENT_AMOUNT:
			// A report the bar queued before the offer turned out untradeable shows nothing.
			if(!npcTradeAmountValid)
				break;
			if(auto* section = window->findChildAs<GUI_Content>(AMOUNT_SECTION))
			{
				// The bar reports from 0, so a value of 0 shows and trades 1 item.
				showAmount(*section, value + 1);
				showOfferItem(*section, value + 1);
			}
			break;
		case EVENT_OK:
			trade();
			break;
		case EVENT_SORT_BY_NAME:
		case EVENT_SORT_BY_PRICE:
		case EVENT_SORT_BY_WEIGHT:
			// The distance from the first sort event is the order: 1502 - 1500 = 2, by weight.
			setSortOrder(std::uint8_t(eventId - EVENT_SORT_BY_NAME));
			break;
		default:
			break;
	}
}

// Reorders the shared vector itself, so indexes taken before are void afterwards. std::sort
// doesn't keep the order of equal entries, so offers with the same price or weight may change
// places.
void sortNpcTradeItems()
{
	const std::uint8_t order = npcTradeBuying ? g_engine.getSortOrderBuy() : g_engine.getSortOrderSell();
	const bool buying = npcTradeBuying;
	// Compares the price of the current mode, the same one the rows show.
	auto price = [buying](const NPCTradeItems& offer) { return buying ? offer.m_buyPrice : offer.m_sellPrice; };
	switch(order)
	{
		case 0:
			// Byte by byte as unsigned bytes: upper case before lower case, a prefix first.
			std::sort(npcTradeItems.begin(), npcTradeItems.end(),
				[](const NPCTradeItems& a, const NPCTradeItems& b) { return a.m_name < b.m_name; });
			break;
		case 1:
			std::sort(npcTradeItems.begin(), npcTradeItems.end(),
				[&price](const NPCTradeItems& a, const NPCTradeItems& b) { return price(a) < price(b); });
			break;
		case 2:
			std::sort(npcTradeItems.begin(), npcTradeItems.end(),
				[](const NPCTradeItems& a, const NPCTradeItems& b) { return a.m_weight < b.m_weight; });
			break;
		default:
			break;
	}
}

bool isNpcTradeBuying()
{
	return npcTradeBuying;
}

bool isNpcTradeSelling()
{
	return !npcTradeBuying;
}
