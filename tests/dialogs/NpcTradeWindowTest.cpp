/*
 * Drives the NPC trade window as a player and a server would: offers and goods arrive through
 * openNpcTrade and setNpcTradeGoods, clicks and menu events follow, and the tests read back
 * labels, rows, scroll bar and sent bytes. The trade state is global (offers, goods, money, mode,
 * selected row), so it outlives a single call and a test must set what it relies on. Opening
 * starts in buy mode with no row selected, which is why tests switch mode and click a row before
 * they look at an amount. The scroll bar counts from zero, so its value is the amount less one.
 */
#include "SidePanelDialogFixture.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "gui/GUI_Container.h"
#include "gui/GUI_Content.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_DynamicLabel.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_ScrollBar.h"
#include "gui/GUI_ToolTip.h"
#include "ui/dialogs/GUI_ShopItem.h"
#include "ui/dialogs/GUI_ShopSelectItem.h"
#include "ui/dialogs/NpcTrade.h"
#include "world/ItemUI.h"

#include <cmath>
#include <limits>

namespace
{
using Sent = std::vector<std::string>;
using Names = std::vector<std::string>;

const std::int32_t NPC_TRADE = 11;

// The default weight of 100 appears in a row as 1.00 oz. A price of 0 on one side keeps the offer
// out of that mode's list.
NPCTradeItems offer(const std::string& name, std::uint32_t buy, std::uint32_t sell,
	std::uint16_t itemId = SidePanelDialog::PLAIN_ID, std::uint32_t weight = 100)
{
	NPCTradeItems item;
	item.m_name = name;
	item.m_buyPrice = buy;
	item.m_sellPrice = sell;
	item.m_itemId = itemId;
	item.m_weight = weight;
	return item;
}

// Wraps the window's numbered children in short accessors. Except for trade() itself, which gives
// null once the window is closed, they go through the window without a check, so it must be open
// when they are called.
class NpcTradeWindow : public SidePanelDialog
{
protected:
	void TearDown() override
	{
		// Closing the window leaves the money as it was, so it is reset here before the next test.
		setNpcTradeGoods(0, {});
		SidePanelDialog::TearDown();
	}

	static GUI_PanelWindow* trade() { return window(NPC_TRADE); }
	static GUI_Container* list() { return static_cast<GUI_Container*>(trade()->findChild(1008)); }
	static GUI_Content* section(std::int32_t id) { return static_cast<GUI_Content*>(trade()->findChild(id)); }
	// Looks inside section 1007, which holds the amount, price and money labels, the scroll bar,
	// the Ok button and the chosen offer's picture.
	static GUI_Element* amountChild(std::int32_t id) { return section(1007)->findChild(id); }
	static GUI_HScrollBar* bar() { return static_cast<GUI_HScrollBar*>(amountChild(1020)); }
	static std::string text(std::int32_t id) { return static_cast<GUI_Label*>(amountChild(id))->getText(); }
	static const ItemUI* offerPicture() { return static_cast<GUI_ShopItem*>(amountChild(1022))->getItem(); }

	// Names come back in the order of the list's children, which is what the sorting tests
	// compare.
	static Names rowNames()
	{
		Names names;
		for(GUI_Element* row : list()->getChildren())
			names.push_back(static_cast<GUI_ShopSelectItem*>(row)->getName());
		return names;
	}

	static Names rowPrices()
	{
		Names prices;
		for(GUI_Element* row : list()->getChildren())
			prices.push_back(static_cast<GUI_ShopSelectItem*>(row)->getPriceText());
		return prices;
	}

	static void clickOn(const GUI_Element* element)
	{
		// A failed ASSERT leaves this helper only; the calling test carries on, with the failure
		// recorded.
		ASSERT_NE(element, nullptr);
		const Rect& rect = element->getRect();
		click(rect.x + rect.w / 2, rect.y + rect.h / 2);
	}

	// The list shows two rows at its first height.
	static void clickRow(std::size_t row)
	{
		drawPanels();
		// at() throws for a row the list does not have, so a wrong index cannot read past the
		// children.
		clickOn(list()->getChildren().at(row));
	}

	static void clickMode(bool buy) { clickOn(section(1006)->findChild(buy ? 1012 : 1013)); }

	static void chooseAmount(std::int32_t amount)
	{
		// The bar is zero-based: amount 25 is the value 24. The events are drained afterwards so
		// that the labels have caught up before a test reads them.
		bar()->setValue(amount - 1);
		drainEvents();
	}
};
}

TEST_F(NpcTradeWindow, RowsShowWhatTheNpcTradesInTheCurrentMode)
{
	// Each mode has one offer left out for a price of 0 and one for a price above 4294967290.
	// Apple and cheap can be bought, while bread and dear can be sold.
	openNpcTrade("Ann", 0,
		{offer("apple", 5, 0, PLAIN_ID, 1234), offer("bread", 0, 3, PLAIN_ID, 5),
			offer("cheap", 4294967290u, 4294967291u), offer("dear", 4294967295u, 1)});
	ASSERT_NE(trade(), nullptr);
	EXPECT_EQ(static_cast<GUI_DynamicLabel*>(trade()->findChild(2000))->getFullText(), "NPC Trade - Ann");
	EXPECT_EQ(rowNames(), (Names{"apple", "cheap"}));
	EXPECT_EQ(rowPrices(), (Names{"Price: 5, 12.34 oz", "Price: 4294967290, 1.00 oz"}));

	clickMode(false);
	EXPECT_FALSE(npcTradeBuying);
	EXPECT_EQ(rowNames(), (Names{"bread", "dear"}));
	EXPECT_EQ(rowPrices(), (Names{"Price: 3, 0.05 oz", "Price: 1, 1.00 oz"}));
	EXPECT_EQ(static_cast<GUI_DynamicLabel*>(trade()->findChild(2000))->getFullText(), "NPC Trade - Ann");

	// An NPC that buys nothing: an empty list to sell to, and Buy shows the offers again.
	openNpcTrade("Bob", 0, {offer("apple", 5, 0)});
	clickMode(false);
	EXPECT_TRUE(rowNames().empty());
	clickMode(true);
	EXPECT_EQ(rowNames(), (Names{"apple"}));
}

TEST_F(NpcTradeWindow, SortOrdersByModeBytewiseNamesAndAnUnknownOrderLeavesTheList)
{
	// The names differ in case, length and a byte above 127. Compared as unsigned bytes, "B" comes
	// before "b", "bre" before "bread", and \xE4 after them all; a signed comparison would put
	// \xE4 first.
	const std::vector<NPCTradeItems> offers = {offer("bread", 3, 7, PLAIN_ID, 30), offer("Bread", 2, 5, PLAIN_ID, 10),
		offer("\xE4pfel", 4, 6, PLAIN_ID, 40), offer("bre", 1, 8, PLAIN_ID, 20)};
	struct Case
	{
		std::uint8_t order;
		bool buying;
		Names names;
	};
	// Order 0 sorts by name, 1 by the current mode's price and 2 by weight. Order 3 is unknown, so
	// the rows keep the sequence of the offers. Price gives opposite ends by mode: "bre" is
	// cheapest to buy at 1 but last when selling at 8.
	const Case cases[] = {
		{0, true, {"Bread", "bre", "bread", "\xE4pfel"}},
		{1, true, {"bre", "Bread", "bread", "\xE4pfel"}},
		{1, false, {"Bread", "\xE4pfel", "bread", "bre"}},
		{2, true, {"Bread", "bre", "bread", "\xE4pfel"}},
		{3, true, {"bread", "Bread", "\xE4pfel", "bre"}},
	};
	for(const Case& c : cases)
	{
		// The other mode gets order 0, so a list sorted by the wrong mode's setting would not
		// match the sell case.
		g_engine.setSortOrderBuy(c.buying ? c.order : 0);
		g_engine.setSortOrderSell(c.buying ? 0 : c.order);
		openNpcTrade("Ann", 0, offers);
		if(!c.buying)
			clickMode(false);
		EXPECT_EQ(rowNames(), c.names) << int(c.order) << " " << c.buying;
	}

	// Choosing an order in the menu stores it for the mode and clears the selection.
	g_engine.setSortOrderBuy(0);
	openNpcTrade("Ann", 0, offers);
	clickRow(0);
	ASSERT_EQ(npcTradeSelected, 0);
	// Menu event 1502 stores order 2 for buying, the mode in force, and must leave the selling
	// order alone.
	onNpcTrade(1502, 1);
	EXPECT_EQ(g_engine.getSortOrderBuy(), 2);
	EXPECT_EQ(g_engine.getSortOrderSell(), 0);
	EXPECT_EQ(npcTradeSelected, -1);
	EXPECT_EQ(text(1015), "0");
}

TEST_F(NpcTradeWindow, AClickedRowIsHighlightedAndOkBuysTheChosenAmount)
{
	// With 500 oz free and 1 oz per item, money is the tighter limit: 1000 / 20 is 50 clubs, so
	// the bar ends at 49.
	g_game.setCapacity(500.0, 1000.0);
	setNpcTradeGoods(1000, {});
	openNpcTrade("Ann", 0, {offer("axe", 10, 0), offer("club", 20, 0)});
	clickRow(1);
	EXPECT_EQ(npcTradeSelected, 1);
	EXPECT_TRUE(npcTradeAmountValid);
	EXPECT_EQ(bar()->getMaximum(), 49);
	EXPECT_EQ(text(1015), "1");
	EXPECT_EQ(text(1017), "20");
	ASSERT_NE(offerPicture(), nullptr);
	EXPECT_EQ(offerPicture()->getId(), PLAIN_ID);

	// The highlight is drawn behind the selected row only.
	surface().m_calls.clear();
	drawPanels();
	const Rect& selected = list()->getChildren()[1]->getRect();
	std::vector<std::vector<std::int64_t>> highlights;
	// The highlight is recognised by its fifth argument, 112; the four before it are its position
	// and size. Comparing the whole list also catches a second highlight on another row.
	for(const SurfaceCall& call : surface().callsTo("fillRect"))
		if(call.arguments[4] == 112)
			highlights.push_back({call.arguments[0], call.arguments[1], call.arguments[2], call.arguments[3]});
	EXPECT_EQ(highlights, (std::vector<std::vector<std::int64_t>>{{selected.x, selected.y, 156, 36}}));

	chooseAmount(25);
	EXPECT_EQ(text(1015), "25");
	EXPECT_EQ(text(1017), "500");
	clickOn(amountChild(1021));
	// The chosen amount travels as a byte: 25 is 19 in hexadecimal. The later purchase of one axe
	// has 01 in the same place.
	EXPECT_EQ(takeSent(), (Sent{"sent 7a 1c 0c 00 19 00 00"}));

	// Choosing an offer again starts at one, and a later refresh keeps it there.
	clickRow(0);
	EXPECT_EQ(text(1015), "1");
	refreshNpcTradeLabels();
	EXPECT_EQ(text(1015), "1");
	EXPECT_EQ(bar()->getValue(), 0);
	clickOn(amountChild(1021));
	EXPECT_EQ(takeSent(), (Sent{"sent 7a 1c 0c 00 01 00 00"}));
}

TEST_F(NpcTradeWindow, AnAmountThatNoLongerFitsIsForgottenWithTheBarsRange)
{
	g_game.setCapacity(500.0, 1000.0);
	setNpcTradeGoods(1000, {});
	openNpcTrade("Ann", 0, {offer("axe", 10, 0)});
	clickRow(0);
	chooseAmount(25);
	ASSERT_EQ(text(1015), "25");
	// At a price of 10, money of 10 pays for one axe and 5 for none. Both leave the bar at 0 to 0,
	// and when the 1000 comes back the amount must be 1, not the earlier 25.
	for(std::uint64_t money : {10, 5})
	{
		// Money for one leaves the bar without a range; for none, without an amount.
		setNpcTradeGoods(money, {});
		drainEvents();
		EXPECT_EQ(bar()->getMaximum(), 0) << money;
		EXPECT_EQ(bar()->getValue(), 0) << money;
		setNpcTradeGoods(1000, {});
		drainEvents();
		EXPECT_EQ(text(1015), "1") << money;
		// Puts 25 back so that the second round also has a larger amount to forget.
		chooseAmount(25);
	}
}

TEST_F(NpcTradeWindow, TheLargestAmountFollowsMoneyCapacityBagsAndTheCap)
{
	const double notANumber = std::numeric_limits<double>::quiet_NaN();
	struct Case
	{
		const char* what;
		std::uint64_t money;
		std::uint32_t price;
		std::uint32_t weight;
		double capacity;
		bool bags;
		bool ignoreCapacity;
		bool largeAmounts;
		std::int32_t most;
	};
	// The last column is the largest amount, not the bar's maximum. For example, 5.5 oz free at 1
	// oz each gives 5, and a capacity of zero, below zero or not a number still gives 1. Money has
	// no such minimum: 5 against a price of 10 gives 0.
	const Case cases[] = {
		{"plenty of everything", 100000, 10, 100, 1000.0, false, false, false, 100},
		{"the protocol's larger cap", 1000000, 10, 0, 0.0, false, false, true, 10000},
		{"bags: 8 x 10 + 20 is 100", 100, 10, 100, 1000.0, true, false, false, 8},
		{"capacity for 5", 100000, 10, 100, 5.5, false, false, false, 5},
		{"no capacity still offers one", 100000, 10, 100, 0.0, false, false, false, 1},
		{"negative capacity", 100000, 10, 100, -3.0, false, false, false, 1},
		{"capacity not a number", 100000, 10, 100, notANumber, false, false, false, 1},
		{"weight 0 has no capacity limit", 100000, 10, 0, 0.0, false, false, false, 100},
		{"ignoring capacity", 100000, 10, 100, 0.0, false, true, false, 100},
		{"not one affordable", 5, 10, 100, 1000.0, false, false, false, 0},
	};
	for(const Case& c : cases)
	{
		// Capacity, options and the feature are set or cleared in every round, because they would
		// otherwise carry over from the case before.
		g_game.setCapacity(c.capacity, 1000.0);
		g_engine.setBuyWithBackpacks(c.bags);
		g_engine.setIgnoreCapacity(c.ignoreCapacity);
		c.largeAmounts ? g_game.enableFeature(FeatureLargeBuyAmount) : g_game.disableFeature(FeatureLargeBuyAmount);
		setNpcTradeGoods(c.money, {});
		openNpcTrade("Ann", 0, {offer("axe", c.price, 0, PLAIN_ID, c.weight)});
		clickRow(0);
		// An amount of one and an amount of none both give a maximum of 0. The valid flag and the
		// picture tell the two apart, so they are checked as well.
		EXPECT_EQ(bar()->getMaximum(), std::max(0, c.most - 1)) << c.what;
		EXPECT_EQ(npcTradeAmountValid, c.most > 0) << c.what;
		EXPECT_EQ(offerPicture() != nullptr, c.most > 0) << c.what;
		if(c.most == 0)
		{
			EXPECT_EQ(text(1015), "0") << c.what;
			EXPECT_EQ(text(1017), "0") << c.what;
			// With nothing affordable, pressing Ok must not send a purchase of zero.
			clickOn(amountChild(1021));
			EXPECT_TRUE(takeSent().empty()) << c.what;
		}
	}
}

TEST_F(NpcTradeWindow, LargeNumbersGetThousandsSeparators)
{
	g_game.enableFeature(FeatureLargeBuyAmount);
	setNpcTradeGoods(123456789012ull, {});
	// Weight 0 lifts the capacity limit, and the money would pay for about ten million gems, so
	// the larger cap of 10000 decides. The total is 10000 x 12345 = 123450000.
	openNpcTrade("Ann", 0, {offer("gem", 12345, 0, PLAIN_ID, 0)});
	EXPECT_EQ(text(1019), "123,456,789,012");
	clickRow(0);
	chooseAmount(10000);
	EXPECT_EQ(text(1015), "10,000");
	EXPECT_EQ(text(1017), "123,450,000");
}

TEST_F(NpcTradeWindow, SellingKeepsEquippedItemsWhenAskedAndFollowsTheInventory)
{
	g_game.onInventoryItem(9, std::unique_ptr<ItemUI>(ItemUI::createFromId(STACKABLE_ID, 2, -1)));
	// Passing true holds equipped pieces back. Of the 3 arrows owned, 2 are in inventory slot 9,
	// so 1 can be sold and the bar has no range.
	g_engine.setSellEquipped(true);
	openNpcTrade("Ann", 0, {offer("arrow", 0, 2, STACKABLE_ID, 10)});
	setNpcTradeGoods(7, {{STACKABLE_ID, 3}});
	clickMode(false);
	clickRow(0);
	EXPECT_EQ(bar()->getMaximum(), 0);
	EXPECT_EQ(text(1015), "1");
	EXPECT_EQ(text(1019), "7");
	ASSERT_NE(offerPicture(), nullptr);
	EXPECT_EQ(offerPicture()->getCount(), 1);
	clickOn(amountChild(1021));
	EXPECT_EQ(takeSent(), (Sent{"sent 7b d7 0b 00 01 01"}));

	// Taking the stack off makes all three sellable.
	g_game.onInventoryItem(9, nullptr);
	// The row is not clicked again: the inventory change alone must recompute the limit for the
	// selected offer, from one arrow to three.
	EXPECT_EQ(bar()->getMaximum(), 2);
	chooseAmount(3);
	EXPECT_EQ(offerPicture()->getCount(), 3);
	EXPECT_EQ(text(1017), "6");

	// Two equipped and two owned: nothing to sell.
	g_game.onInventoryItem(9, std::unique_ptr<ItemUI>(ItemUI::createFromId(STACKABLE_ID, 2, -1)));
	// 2 owned less 2 equipped leaves none, so the offer stays selected but has no valid amount.
	setNpcTradeGoods(7, {{STACKABLE_ID, 2}});
	EXPECT_FALSE(npcTradeAmountValid);
	EXPECT_EQ(text(1015), "0");

	// "Sell equipped" in the menu lets them go.
	onNpcTrade(1505, 1);
	EXPECT_FALSE(g_engine.getKeepEquipped());
	EXPECT_EQ(text(1015), "1");
	EXPECT_EQ(bar()->getMaximum(), 1);
}

TEST_F(NpcTradeWindow, PictureBoxesAskForADescriptionOnlyForAClickThatStaysOnThem)
{
	struct Case
	{
		const char* what;
		bool leave;
		bool comeBack;
		bool left;
		Sent sent;
	};
	// What counts is where the button is released, not whether the pointer left in between: moving
	// off and back still asks, for either button.
	const Case cases[] = {
		{"left click", false, false, true, {"sent 79 d7 0b 64"}},
		{"right click", false, false, false, {"sent 79 d7 0b 64"}},
		{"moved off", true, false, true, {}},
		{"moved off and back", true, true, true, {"sent 79 d7 0b 64"}},
	};
	// The window gets an item as its currency because the currency picture, child 1011, is used as
	// the box under test.
	openNpcTrade("Ann", STACKABLE_ID, {offer("axe", 10, 0)});
	GUI_Element* currency = section(1006)->findChild(1011);
	ASSERT_NE(currency, nullptr);
	const Rect box = currency->getRect();
	for(const Case& c : cases)
	{
		drawPanels();
		g_engine.onMouseMove(box.x + 5, box.y + 5);
		c.left ? g_engine.onLButtonDown(box.x + 5, box.y + 5) : g_engine.onRButtonDown(box.x + 5, box.y + 5);
		if(c.leave)
			g_engine.onMouseMove(box.x - 40, box.y + 5);
		// Only the case that leaves without returning is released 40 pixels left of the box. The
		// others end at +20, away from the press at +5 but still on the picture.
		const std::int32_t releaseX = c.leave && !c.comeBack ? box.x - 40 : box.x + 20;
		g_engine.onMouseMove(releaseX, box.y + 20);
		c.left ? g_engine.onLButtonUp(releaseX, box.y + 20) : g_engine.onRButtonUp(releaseX, box.y + 20);
		drainEvents();
		EXPECT_EQ(takeSent(), c.sent) << c.what;
	}
	// The chosen offer's box is empty until an offer is chosen.
	const Rect empty = amountChild(1022)->getRect();
	click(empty.x + 5, empty.y + 5);
	EXPECT_EQ(takeSent(), Sent{});
}

TEST_F(NpcTradeWindow, TheConfigureMenuOpensFromTheListAndTheIconByMode)
{
	openNpcTrade("Ann", 0, {offer("axe", 10, 10), offer("bow", 10, 10), offer("club", 10, 10)});
	drawPanels();
	const Rect area = list()->getRect();
	// A right press and release over a row opens the menu at the release point.
	pressAndRelease(area.x + 30, area.y + 10, area.x + 40, area.y + 20, false);
	// The number after each entry follows the current setting. Sort by name carries 4 here; once
	// the selling order is 1, it carries 8 and Sort by price has the 4.
	EXPECT_EQ(menuEntries(), (Names{"1500 Sort by name 4", "1501 Sort by price 8", "1502 Sort by weight 10",
								 "1503 Buy in shopping bags 8", "1504 Ignore capacity 8"}));
	ASSERT_NE(g_engine.getContextMenu(), nullptr);
	EXPECT_EQ(g_engine.getContextMenu()->getRect().x, area.x + 40);
	g_engine.closeContextMenu();

	// Not on the scroll bar, and not when released outside the list.
	pressAndRelease(area.x + area.w - 6, area.y + 30, area.x + area.w - 6, area.y + 30, false);
	EXPECT_TRUE(menuEntries().empty());
	pressAndRelease(area.x + 30, area.y + 10, area.x + 30, area.y - 40, false);
	EXPECT_TRUE(menuEntries().empty());

	// Selling has its own entries: the bag and capacity options go and Sell equipped takes their
	// place. Order and option are set directly, so the menu has to read them as it opens.
	clickMode(false);
	g_engine.setSortOrderSell(1);
	g_engine.setSellEquipped(false);
	onNpcTrade(1002, 1);
	EXPECT_EQ(menuEntries(), (Names{"1500 Sort by name 8", "1501 Sort by price 4", "1502 Sort by weight 10",
								 "1505 Sell equipped 4"}));
	const Rect icon = trade()->findChild(1002)->getRect();
	// Opened from the icon, the menu hangs 12 pixels below the icon's top and does not follow the
	// mouse.
	EXPECT_EQ(g_engine.getContextMenu()->getRect().y, icon.y + 12);

	// The option toggles work without a window too.
	closeNpcTrade();
	onNpcTrade(1503, 1);
	onNpcTrade(1504, 1);
	EXPECT_TRUE(g_engine.getBuyWithBackpacks());
	EXPECT_TRUE(g_engine.getIgnoreCapacity());
}

TEST_F(NpcTradeWindow, ASecondOfferRefillsTheOpenWindowInBuyMode)
{
	openNpcTrade("Ann", 0, {offer("axe", 10, 10)});
	GUI_PanelWindow* first = trade();
	// A copy, not a reference, so it keeps the size from before the refill for the comparison
	// below.
	const Rect size = first->getRect();
	// Selling mode and a selected row are set up first, so that the second offer has something to
	// reset.
	clickMode(false);
	clickRow(0);
	openNpcTrade("", STACKABLE_ID, {offer("bow", 10, 0), offer("club", 10, 0)});
	// The same window object is refilled. Pointers to it stay valid, and the player's window size
	// is kept even though the new currency raises the minimum height from 155 to 167.
	ASSERT_EQ(trade(), first);
	EXPECT_TRUE(npcTradeBuying);
	EXPECT_EQ(npcTradeSelected, -1);
	EXPECT_EQ(rowNames(), (Names{"bow", "club"}));
	EXPECT_EQ(trade()->getRect(), size);
	// An empty name keeps the title; the currency shows and raises the least height.
	EXPECT_EQ(static_cast<GUI_DynamicLabel*>(trade()->findChild(2000))->getFullText(), "NPC Trade - Ann");
	EXPECT_NE(section(1006)->findChild(1011), nullptr);
	EXPECT_EQ(trade()->getMinHeight(), 167);
	// The money caption stays as first made.
	EXPECT_EQ(static_cast<GUI_Label*>(amountChild(1018))->getText(), "Money:");
}

TEST_F(NpcTradeWindow, GoodsArrivingAfterTheOffersShowTheirMoneyOrStockAtOnce)
{
	// Servers send the offers first; the money or stock label must not wait for a row to be clicked.
	for(std::uint16_t currency : {std::uint16_t(0), STACKABLE_ID})
	{
		setNpcTradeGoods(40, {});
		// The first goods, 40, are already known when the window opens; the 1500 that follow must
		// replace them on the label with no row selected.
		openNpcTrade("Ann", currency, {offer("axe", 10, 10)});
		setNpcTradeGoods(1500, {});
		EXPECT_EQ(text(1019), "1,500") << currency;
		// The window is still open, so this offer refills it, and the label has to keep following
		// new goods after that too.
		openNpcTrade("Bob", currency, {offer("axe", 10, 10)});
		setNpcTradeGoods(250, {});
		EXPECT_EQ(text(1019), "250") << currency;
		// Closing makes the next currency build a new window; a refilled one would keep its first
		// money caption.
		closeNpcTrade();
	}
}

TEST_F(NpcTradeWindow, TheCurrencyDecidesTheLayout)
{
	struct Case
	{
		std::uint16_t currency;
		std::int32_t height;
		std::int32_t minHeight;
		Rect buy;
		const char* moneyCaption;
	};
	// A currency item adds 12 pixels to both the first height (191 to 203) and the minimum (155 to
	// 167). It also moves the Buy button and changes the caption from money to stock.
	const Case cases[] = {
		{0, 191, 155, Rect(74, 4, 43, 20), "Money:"},
		{STACKABLE_ID, 203, 167, Rect(123, 0, 43, 20), "Stock:"},
	};
	for(const Case& c : cases)
	{
		openNpcTrade("Ann", c.currency, {offer("axe", 10, 10)});
		ASSERT_NE(trade(), nullptr);
		EXPECT_EQ(trade()->getRect().h, c.height);
		EXPECT_EQ(trade()->getMinHeight(), c.minHeight);
		const Rect& mode = section(1006)->getRect();
		Rect buy = section(1006)->findChild(1012)->getRect();
		// The button's position is taken relative to its section, so the check does not depend on
		// where the panel stands on the screen.
		EXPECT_EQ(Rect(buy.x - mode.x, buy.y - mode.y, buy.w, buy.h), c.buy);
		EXPECT_EQ(static_cast<GUI_Label*>(amountChild(1018))->getText(), c.moneyCaption);
		EXPECT_EQ(section(1006)->findChild(1009) != nullptr, c.currency != 0);
		closeNpcTrade();
	}
}

TEST_F(NpcTradeWindow, ClosingTellsTheServerOnlyFromTheCloseIcon)
{
	openNpcTrade("Ann", 0, {offer("axe", 10, 10)});
	// Closing from code empties the offers but sends nothing; the close icon's event 1001 below
	// also sends 7c.
	closeNpcTrade();
	EXPECT_EQ(trade(), nullptr);
	EXPECT_TRUE(npcTradeItems.empty());
	EXPECT_TRUE(takeSent().empty());

	openNpcTrade("Ann", 0, {offer("axe", 10, 10)});
	setNpcTradeGoods(50, {{PLAIN_ID, 1}});
	onNpcTrade(1001, 1);
	EXPECT_EQ(trade(), nullptr);
	EXPECT_TRUE(npcTradeItems.empty());
	EXPECT_TRUE(npcTradeGoods.empty());
	// The goods are emptied but the money stays as last received.
	EXPECT_EQ(npcTradeMoney, 50u);
	EXPECT_EQ(takeSent(), (Sent{"sent 7c"}));

	// Late events of the closed window do nothing.
	for(std::uint32_t event : {1000u, 1001u, 1004u, 1012u, 1013u, 1020u, 1021u, 1500u})
		onNpcTrade(event, 1);
	EXPECT_TRUE(takeSent().empty());
}

TEST_F(NpcTradeWindow, ResizingKeepsTheAmountSectionAtTheBottomAndMinimisingHidesTheSections)
{
	for(std::uint16_t currency : {std::uint16_t(0), STACKABLE_ID})
	{
		openNpcTrade("Ann", currency, {offer("axe", 10, 10)});
		// Event 1004 carries the new height as its value. The list takes what the other parts
		// leave: 300 - 119 = 181 without a currency and 300 - 131 = 169 with one, the same 12
		// pixels by which the layouts differ.
		onNpcTrade(1004, 300);
		EXPECT_EQ(list()->getRect().h, currency ? 300 - 131 : 300 - 119);
		// The amount section stays 76 pixels above the bottom edge, whatever the currency.
		EXPECT_EQ(section(1007)->getRect().y, trade()->getRect().y + 300 - 76);
		closeNpcTrade();
	}

	openNpcTrade("Ann", 0, {offer("axe", 10, 10)});
	const std::int32_t height = trade()->getRect().h;
	// Event 1000 toggles. The first call leaves the 19 pixel title row; the second, further down,
	// must bring back the earlier height and show the sections again.
	onNpcTrade(1000, 1);
	EXPECT_EQ(trade()->getRect().h, 19);
	EXPECT_FALSE(list()->isVisible());
	EXPECT_FALSE(section(1006)->isVisible());
	EXPECT_FALSE(section(1007)->isVisible());
	// The hidden list paints no dark ground below the title row.
	surface().m_calls.clear();
	drawPanels();
	// A fill whose fifth argument is 64 is the list's dark ground, so one such call would mean
	// that the hidden list was still painted.
	for(const SurfaceCall& call : surface().callsTo("fillRect"))
		EXPECT_NE(call.arguments[4], 64);
	onNpcTrade(1000, 1);
	EXPECT_EQ(trade()->getRect().h, height);
	EXPECT_TRUE(list()->isVisible());
	EXPECT_TRUE(section(1006)->isVisible());
	EXPECT_TRUE(section(1007)->isVisible());
}

TEST_F(NpcTradeWindow, AShortenedRowShowsItsWholeTextsAsATooltip)
{
	const std::string longName = "a pair of very long boots of the northern winds";
	openNpcTrade("Ann", 0, {offer(longName, 10, 0), offer("axe", 20, 0)});
	drawPanels();
	const Rect& shortened = list()->getChildren()[0]->getRect();
	const Rect& fitting = list()->getChildren()[1]->getRect();
	// Drops any tooltip left from before, so that the null check speaks for the fitting row alone.
	// That row is tried first, since the shortened one leaves a tooltip open.
	g_engine.discardToolTip();
	g_engine.onMouseMove(fitting.x + 60, fitting.y + 10);
	EXPECT_EQ(g_engine.getToolTip(), nullptr);
	g_engine.onMouseMove(shortened.x + 60, shortened.y + 10);
	ASSERT_NE(g_engine.getToolTip(), nullptr);
	// The tooltip joins both texts of the row, the full name and the price line, with a line break
	// between them.
	EXPECT_EQ(g_engine.getToolTip()->getText(), longName + "\nPrice: 10, 1.00 oz");
}
