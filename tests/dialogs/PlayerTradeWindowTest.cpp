/*
 * Drives the player trade window through showTradeOffer, closeTradeWindow, onTradeWindow and
 * simulated mouse input, then checks its layout and the messages it sends. The fixture's helpers
 * look up the open window and its parts afresh on each call and turn them into plain values to
 * compare: slot places, footer entries and names. Sent messages are compared as text, and takeSent
 * empties the record, so each check sees only what was sent since the last one. A window must be
 * open before its parts are read.
 */
#include "SidePanelDialogFixture.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "gui/GUI_Container.h"
#include "gui/GUI_Content.h"
#include "gui/GUI_DynamicLabel.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Panel.h"
#include "gui/GUI_PanelWindow.h"
#include "support/EngineTestAccess.h"
#include "ui/dialogs/GUI_TradeItem.h"
#include "ui/dialogs/PlayerTrade.h"
#include "world/ItemUI.h"

namespace
{
using Sent = std::vector<std::string>;
using Places = std::vector<std::pair<std::int32_t, std::int32_t>>;

const std::int32_t TRADE = 9;

// The caller owns the items until it passes the vector on; the tests hand it to showTradeOffer as
// a temporary.
std::vector<std::unique_ptr<ItemUI>> items(std::size_t count, std::uint16_t id = SidePanelDialog::PLAIN_ID)
{
	std::vector<std::unique_ptr<ItemUI>> made;
	for(std::size_t i = 0; i < count; ++i)
		made.emplace_back(ItemUI::createFromId(id, 1, -1));
	return made;
}

class PlayerTradeWindow : public SidePanelDialog
{
protected:
	// Null when no trade window is open, which the tests use to check closing. list() and part()
	// dereference it unchecked.
	static GUI_PanelWindow* trade() { return window(TRADE); }
	static GUI_Container* list() { return static_cast<GUI_Container*>(trade()->findChild(1007)); }
	static GUI_Content* part(std::int32_t id) { return static_cast<GUI_Content*>(trade()->findChild(id)); }

	// Each slot's place in the list, relative to the list and unscrolled, with its side.
	static Places slots(bool counterOffer)
	{
		drawPanels();
		Places places;
		const Rect& area = list()->getRect();
		for(GUI_Element* child : list()->getChildren())
		{
			// The cast is unchecked, so the list may hold nothing but trade slots.
			auto* slot = static_cast<GUI_TradeItem*>(child);
			if(slot->isCounterOffer() == counterOffer)
				places.emplace_back(slot->getRect().x - area.x, slot->getRect().y - area.y);
		}
		return places;
	}

	// The footer's status text and buttons, in order.
	static std::vector<std::string> footer()
	{
		// A missing status label adds no entry, so {"1011", "1012"} also states that no text is
		// shown.
		std::vector<std::string> shown;
		GUI_Content* bar = part(1006);
		if(auto* status = static_cast<GUI_Label*>(bar->findChild(1010)))
			shown.push_back(status->getText());
		for(std::int32_t button : {1011, 1012})
			if(bar->findChild(button))
				shown.push_back(std::to_string(button));
		return shown;
	}

	static std::string name(std::int32_t element)
	{
		auto* label = static_cast<GUI_DynamicLabel*>(part(1005)->findChild(element));
		// "(none)" keeps a missing label apart from one with empty text.
		return label ? label->getFullText() : "(none)";
	}

	static void clickFooter(std::int32_t button)
	{
		// The button must be present: its rectangle is read without a check.
		const Rect& rect = part(1006)->findChild(button)->getRect();
		click(rect.x + 20, rect.y + 10);
	}
};
}

TEST_F(PlayerTradeWindow, TheFirstOfferSizesTheWindowAndFillsItsColumnRowByRow)
{
	struct Case
	{
		bool counterOffer;
		std::size_t count;
		std::int32_t height;
		Places places;
	};
	// Slots run two to a row, 37 pixels apart both ways, starting at x 3 for the own side and 82
	// for the partner's. Item 4 of five lands in column 0 of row 2: x 3, y 4 + 2 * 37 = 78. Each
	// row after the first adds 40 to the height: 97, 137, 177.
	const Case cases[] = {
		{false, 5, 177, {{3, 4}, {40, 4}, {3, 41}, {40, 41}, {3, 78}}},
		{true, 0, 97, {}},
		{true, 3, 137, {{82, 4}, {119, 4}, {82, 41}}},
	};
	for(const Case& c : cases)
	{
		showTradeOffer(c.counterOffer, "Ann", items(c.count));
		ASSERT_NE(trade(), nullptr) << c.count;
		EXPECT_EQ(trade()->getRect().h, c.height) << c.count;
		EXPECT_EQ(trade()->getMinHeight(), 98);
		EXPECT_EQ(slots(c.counterOffer), c.places) << c.count;
		EXPECT_EQ(name(c.counterOffer ? 1009 : 1008), "Ann");
		// Closing makes the next case's offer a first one again, which sizes a new window.
		closeTradeWindow();
	}
	EXPECT_TRUE(takeSent().empty());
}

TEST_F(PlayerTradeWindow, LaterOffersKeepTheSizeReplaceTheirSideAndRaiseTheMaximumHeight)
{
	showTradeOffer(false, "Ann", items(2));
	GUI_PanelWindow* first = trade();
	showTradeOffer(true, "Bob", items(6, STACKABLE_ID));
	ASSERT_EQ(trade(), first);
	// Six items fill three rows, yet the height stays at what the first offer's single row gave.
	EXPECT_EQ(trade()->getRect().h, 97);
	// The partner's three rows end at 100 in list coordinates; the list allows 40 over its
	// content and the header and footer 38 more.
	EXPECT_EQ(trade()->getMaxHeight(), 100 + 78);
	EXPECT_EQ(slots(true).size(), 6u);
	EXPECT_EQ(name(1008), "Ann");
	EXPECT_EQ(name(1009), "Bob");

	// A new offer of the partner's side takes the place of the old one.
	showTradeOffer(true, "Bob", items(1));
	EXPECT_EQ(slots(true), (Places{{82, 4}}));
	EXPECT_EQ(slots(false), (Places{{3, 4}, {40, 4}}));
	// With one row left on each side the content ends at 26, so the maximum falls from 178 to 104.
	EXPECT_EQ(trade()->getMaxHeight(), 26 + 78);
}

TEST_F(PlayerTradeWindow, TheFooterFollowsOffersAndAccept)
{
	showTradeOffer(false, "Ann", items(1));
	EXPECT_EQ(footer(), (std::vector<std::string>{"Please wait for a\ncounteroffer.", "1011"}));
	showTradeOffer(true, "Bob", items(1));
	EXPECT_EQ(footer(), (std::vector<std::string>{"1011", "1012"}));

	clickFooter(1012);
	EXPECT_EQ(takeSent(), (Sent{"sent 7f"}));
	// Accepting removes button 1012 and leaves 1011, so the trade can still be cancelled.
	EXPECT_EQ(footer(), (std::vector<std::string>{"Please wait for\nyour partner to accept.", "1011"}));

	// An own offer after the counteroffer waits again.
	showTradeOffer(false, "Ann", items(2));
	EXPECT_EQ(footer(), (std::vector<std::string>{"Please wait for a\ncounteroffer.", "1011"}));
	EXPECT_TRUE(takeSent().empty());
}

TEST_F(PlayerTradeWindow, OnlyTheCloseIconRejectAndCancelRejectTheTrade)
{
	struct Case
	{
		const char* what;
		bool counterOffer;
		Sent sent;
	};
	const Case cases[] = {
		{"reject", true, {"sent 80"}},
		{"cancel", false, {"sent 80"}},
		{"close icon", false, {"sent 80"}},
		{"the server's close", false, {}},
		{"the panel making room", true, {}},
	};
	for(const Case& c : cases)
	{
		showTradeOffer(c.counterOffer, "Ann", items(1));
		// A std::string makes the comparisons below compare text instead of pointers.
		const std::string what = c.what;
		if(what == "close icon")
			onTradeWindow(1001, 1);
		else if(what == "the server's close")
			closeTradeWindow();
		else if(what == "the panel making room")
			g_engine.closePanelWindow(trade());
		else
			clickFooter(1011);
		EXPECT_EQ(trade(), nullptr) << c.what;
		EXPECT_EQ(takeSent(), c.sent) << c.what;
	}
	// Late clicks of a closed window do nothing.
	for(std::uint32_t event : {1000u, 1001u, 1003u, 1011u, 1012u})
		onTradeWindow(event, 1);
	EXPECT_TRUE(takeSent().empty());
}

TEST_F(PlayerTradeWindow, ASlotAsksForItsDescriptionOnlyForAClickThatStaysOnIt)
{
	showTradeOffer(false, "Ann", items(1));
	showTradeOffer(true, "Bob", items(2));
	drawPanels();
	// A copy of the last slot's rectangle, taken after drawing. Only the partner's side has a
	// second item, which the expected index 1 needs.
	const Rect slot = list()->getChildren().back()->getRect();
	struct Case
	{
		const char* what;
		bool leave;
		bool comeBack;
		bool left;
		Sent sent;
	};
	const Case cases[] = {
		{"left click", false, false, true, {"sent 7e 01 01"}},
		{"right click", false, false, false, {"sent 7e 01 01"}},
		{"moved off", true, false, true, {}},
		{"moved off and back", true, true, true, {"sent 7e 01 01"}},
	};
	for(const Case& c : cases)
	{
		drawPanels();
		g_engine.onMouseMove(slot.x + 5, slot.y + 5);
		c.left ? g_engine.onLButtonDown(slot.x + 5, slot.y + 5) : g_engine.onRButtonDown(slot.x + 5, slot.y + 5);
		if(c.leave)
			g_engine.onMouseMove(slot.x - 30, slot.y + 5);
		// The release is 15 pixels from the press even for a plain click, so movement within the
		// slot must not cancel it. Only a case that leaves without coming back releases outside,
		// 30 pixels left of the slot.
		const std::int32_t releaseX = c.leave && !c.comeBack ? slot.x - 30 : slot.x + 20;
		// For "moved off and back" this move is the return to the slot.
		g_engine.onMouseMove(releaseX, slot.y + 20);
		c.left ? g_engine.onLButtonUp(releaseX, slot.y + 20) : g_engine.onRButtonUp(releaseX, slot.y + 20);
		// Queued events are handled before the sent messages are read.
		drainEvents();
		EXPECT_EQ(takeSent(), c.sent) << c.what;
	}
}

TEST_F(PlayerTradeWindow, MinimisingLeavesTheTitleRowAndRestoringBringsBackTheHeight)
{
	showTradeOffer(true, "Bob", items(5));
	const std::int32_t height = trade()->getRect().h;
	// Event 1000 toggles: the first minimises, the same event below restores.
	onTradeWindow(1000, 1);
	drainEvents();
	EXPECT_EQ(trade()->getRect().h, 19);
	EXPECT_FALSE(list()->isVisible());
	EXPECT_FALSE(part(1005)->isVisible());
	EXPECT_FALSE(part(1006)->isVisible());
	onTradeWindow(1000, 1);
	drainEvents();
	EXPECT_EQ(trade()->getRect().h, height);
	EXPECT_TRUE(list()->isVisible());
	EXPECT_TRUE(part(1005)->isVisible());
	EXPECT_TRUE(part(1006)->isVisible());
	// The list and the footer follow the height.
	EXPECT_EQ(list()->getRect().h, height - 56);
	// At a height of 177, the list would be 121 high and the footer would start 146 below the
	// window's top.
	EXPECT_EQ(part(1006)->getRect().y, trade()->getRect().y + height - 31);
}

TEST_F(PlayerTradeWindow, AnOfferNoSidePanelTakesIsDroppedWithItsItems)
{
	// Without side panels nothing can take the window; its items go with it.
	g_engine.leaveGame();
	// Discards whatever leaving the game sent, so the last check covers the offers alone.
	takeSent();
	showTradeOffer(false, "Ann", items(3));
	EXPECT_EQ(trade(), nullptr);
	// The partner's side is tried as well, since either side can open the window.
	showTradeOffer(true, "Bob", items(2));
	EXPECT_EQ(trade(), nullptr);
	EXPECT_TRUE(takeSent().empty());
}
