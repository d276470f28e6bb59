#include "PanelFixture.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "gui/GUI_Container.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_PanelWindow.h"
#include "support/EngineTestAccess.h"
#include "support/RealKeyboard.h"
#include "support/SdlMouse.h"
#include "ui/panels/BattleList.h"
#include "ui/panels/BattleWindow.h"
#include "ui/panels/PanelFlashes.h"
#include "ui/panels/SidebarWindows.h"
#include "world/Creature.h"
#include "world/Map.h"

#include <SDL.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
const Position HERE(100, 100, 7);

// The player at HERE, with creatures the map registers as the protocol does.
class BattleListTest : public PanelTest
{
protected:
	void SetUp() override
	{
		PanelTest::SetUp();
		g_map.reset();
		g_map.setCenterPosition(HERE);
		g_engine.setBattleSortMethod(BATTLE_SORT_TIME_ASCENDING);
		g_engine.setClassicControl(false);
		g_engine.setBattleListClicks({});
		g_game.setAttackTargetId(0);
		g_game.setFollowTargetId(0);
		g_game.setHoveredCreature(0);
		player = add(1, "Hero", HERE);
		player->setIsLocalPlayer(true);
		g_map.setLocalPlayer(player);
	}
	void TearDown() override
	{
		SDL_SetModState(KMOD_NONE);
		if(g_engine.getContextMenu())
			g_engine.closeContextMenu();
		g_map.reset();
		g_engine.setBattleSortMethod(BATTLE_SORT_TIME_ASCENDING);
		PanelTest::TearDown();
	}

	static Creature* add(std::uint32_t id, const std::string& name, const Position& position,
		std::uint8_t health = 100)
	{
		auto* creature = new Creature();
		creature->setId(id);
		creature->setName(name);
		creature->setPosition(position);
		creature->setHealthPercent(health);
		g_map.addCreature(id, creature);
		return creature;
	}
	// One frame of the game view: the creatures given were drawn, then the visibility pass ran.
	static void frame(const std::vector<Creature*>& drawn)
	{
		for(Creature* creature : drawn)
			noteCreatureDrawn(*creature);
		updateBattleVisibility();
		++g_tickStamp;
	}
	// The names the open list windows draw, top to bottom; of one window when asked.
	std::vector<std::string> rows()
	{
		return rowsIn({PANEL_WINDOW_BATTLE_LIST, PANEL_WINDOW_PARTY_LIST});
	}
	std::vector<std::string> rowsIn(const std::vector<std::int32_t>& windows)
	{
		surface().m_calls.clear();
		drawPanels();
		std::vector<std::string> names;
		for(const SurfaceCall& call : surface().callsTo("drawText"))
			if(inListArea(windows, call.arguments[1], call.arguments[2]))
				names.push_back(call.text);
		return names;
	}
	static bool inListArea(const std::vector<std::int32_t>& windows, std::int64_t x, std::int64_t y)
	{
		for(std::int32_t id : windows)
			if(GUI_PanelWindow* list = window(id))
				if(list->findChild(id == PANEL_WINDOW_PARTY_LIST ? 2006 : 1006)->containsPoint(std::int32_t(x), std::int32_t(y)))
					return true;
		return false;
	}
	// The middle of row k of the battle window (or the party window), on the screen.
	static std::pair<std::int32_t, std::int32_t> rowPoint(std::size_t k, bool party = false)
	{
		GUI_PanelWindow* list = window(party ? PANEL_WINDOW_PARTY_LIST : PANEL_WINDOW_BATTLE_LIST);
		const Rect& area = list->findChild(party ? 2006 : 1006)->getRect();
		std::int32_t height = party ? 30 : 23;
		return {area.x + 40, area.y + 1 + height * std::int32_t(k) + height / 2};
	}
	static void click(std::size_t k, bool left, SDL_Keymod modifiers = KMOD_NONE, bool party = false)
	{
		SDL_SetModState(modifiers);
		clickWithKeysHeld(k, left, party);
		SDL_SetModState(KMOD_NONE);
	}
	// With the modifier keys SDL holds down.
	static void clickWithKeysHeld(std::size_t k, bool left, bool party = false)
	{
		auto [x, y] = rowPoint(k, party);
		drawPanels();
		g_tickStamp += 1000;
		g_engine.onMouseMove(x, y);
		left ? g_engine.onLButtonDown(x, y) : g_engine.onRButtonDown(x, y);
		left ? g_engine.onLButtonUp(x, y) : g_engine.onRButtonUp(x, y);
		drainEvents();
		EngineTestAccess::resetPointer(g_engine);
	}

	Creature* player = nullptr;
};

// The battle list clicked with modifier keys held on a real keyboard.
using BattleListOnAKeyboard = OnARealKeyboard<BattleListTest>;
}

TEST_F(BattleListTest, OrdersKeepTheirKeysAndNewCreaturesGoAfterEqualOnes)
{
	toggleBattleList();
	// By distance, creatures at 3, 1, 3 and 2 squares: the second at 3 goes after the first.
	g_engine.setBattleSortMethod(BATTLE_SORT_DISTANCE_ASCENDING);
	Creature* a3 = add(2, "A3", Position(103, 100, 7));
	Creature* b1 = add(3, "B1", Position(100, 101, 7));
	Creature* c3 = add(4, "C3", Position(97, 97, 7));
	Creature* d2 = add(5, "D2", Position(102, 99, 8));
	// The game view draws them square by square, row 97 first: the order they came in decides
	// between equal keys, not the order they are drawn in.
	frame({c3, d2, a3, b1});
	EXPECT_EQ(rows(), (std::vector<std::string>{"B1", "D2", "A3", "C3"}));

	struct Case
	{
		BattleSortOrder m_order;
		std::vector<std::string> m_expected;
	};
	// Names compare byte by byte as unsigned values: capitals, small letters, then Latin-1.
	const Case cases[] = {
		{BATTLE_SORT_DISTANCE_DESCENDING, {"rat", "\xC9lf", "Rat", "Ra"}},
		{BATTLE_SORT_HEALTH_ASCENDING, {"Ra", "rat", "\xC9lf", "Rat"}},
		{BATTLE_SORT_HEALTH_DESCENDING, {"Rat", "\xC9lf", "rat", "Ra"}},
		{BATTLE_SORT_NAME_ASCENDING, {"Ra", "Rat", "rat", "\xC9lf"}},
		{BATTLE_SORT_NAME_DESCENDING, {"\xC9lf", "rat", "Rat", "Ra"}},
	};
	for(std::uint32_t id = 2; id <= 5; ++id)
		g_map.removeCreature(id);
	const std::vector<Creature*> drawn = {add(2, "Rat", Position(101, 100, 7), 90),
		add(3, "rat", Position(106, 100, 7), 20), add(4, "\xC9lf", Position(103, 103, 7), 50),
		add(5, "Ra", Position(100, 100, 7), 10)};
	for(const Case& test : cases)
	{
		onBattleWindow(1500 + test.m_order, 1);
		frame(drawn);
		EXPECT_EQ(rows(), test.m_expected) << int(test.m_order);
	}
}

// The rows follow every change of the creatures they show, and only those creatures: many more
// known far off change nothing.
TEST_F(BattleListTest, RowsFollowEveryChange)
{
	toggleBattleList();
	togglePartyList();
	for(std::uint32_t id = 1000; id < 1100; ++id)
		add(id, "Far" + std::to_string(id), Position(std::uint16_t(200 + id % 10), 200, 7), 1);
	onBattleWindow(1500 + BATTLE_SORT_HEALTH_ASCENDING, 1);
	std::vector<Creature*> drawn;
	auto creature = [](std::uint32_t id) { return g_map.getCreatureById(id); };
	const struct
	{
		const char* m_what;
		std::function<void()> m_change;
		std::vector<std::string> m_battle;
		std::vector<std::string> m_party;
	} steps[] = {
		{"three come into view",
			[&] {
				drawn = {add(2, "Wolf", Position(101, 100, 7), 50), add(3, "Bear", Position(102, 100, 7), 80),
					add(4, "Rat", Position(103, 100, 7), 60)};
			},
			{"Wolf", "Rat", "Bear"}, {}},
		{"a health change, as the server reports it",
			[&] {
				creature(2)->setHealthPercent(90);
				markBattleListUnsorted();
			},
			{"Rat", "Bear", "Wolf"}, {}},
		{"one is removed", [&] { drawn.erase(std::find(drawn.begin(), drawn.end(), creature(3))); g_map.removeCreature(3); },
			{"Rat", "Wolf"}, {}},
		{"one of an equal key goes after the one there before",
			[&] { drawn.push_back(add(5, "Eel", Position(99, 99, 7), 60)); }, {"Rat", "Eel", "Wolf"}, {}},
		{"another under a known id takes its place",
			[&] {
				drawn.erase(std::find(drawn.begin(), drawn.end(), creature(4)));
				drawn.push_back(add(4, "Ant", Position(99, 101, 7), 70));
			},
			{"Eel", "Ant", "Wolf"}, {}},
		{"one steps out of the rows' range while still drawn",
			[&] { creature(5)->setPosition(Position(108, 100, 7)); }, {"Ant", "Wolf"}, {}},
		{"one is no longer drawn", [&] { drawn.erase(std::find(drawn.begin(), drawn.end(), creature(4))); }, {"Wolf"},
			{}},
		{"a party member far off and one in view",
			[&] {
				creature(1005)->setPartyShield(3);
				creature(2)->setPartyShield(4);
			},
			{"Wolf"}, {"Far1005", "Wolf"}},
		{"a member leaves the party", [&] { creature(2)->setPartyShield(0); }, {"Wolf"}, {"Far1005"}},
		{"the order changes", [&] { onBattleWindow(1500 + BATTLE_SORT_NAME_DESCENDING, 1); }, {"Wolf"}, {"Far1005"}},
		{"everything is forgotten", [&] {
			 drawn.clear();
			 g_map.reset();
		 },
			{}, {}},
	};
	for(const auto& step : steps)
	{
		SCOPED_TRACE(step.m_what);
		step.m_change();
		frame(drawn);
		EXPECT_EQ(rowsIn({PANEL_WINDOW_BATTLE_LIST}), step.m_battle);
		EXPECT_EQ(rowsIn({PANEL_WINDOW_PARTY_LIST}), step.m_party);
	}
}

TEST_F(BattleListTest, DisplayTimeOrdersFollowWhenCreaturesAppeared)
{
	toggleBattleList();
	Creature* first = add(2, "First", Position(101, 100, 7));
	Creature* second = add(3, "Second", Position(102, 100, 7));
	Creature* third = add(4, "Third", Position(103, 100, 7));
	frame({third});
	frame({third, second});
	frame({third, second, first});
	EXPECT_EQ(rows(), (std::vector<std::string>{"Third", "Second", "First"}));
	// Choosing the order in the sort menu sorts again before the next drawing.
	onBattleWindow(1500 + BATTLE_SORT_TIME_DESCENDING, 1);
	frame({third, second, first});
	EXPECT_EQ(rows(), (std::vector<std::string>{"First", "Second", "Third"}));
	EXPECT_EQ(g_engine.getBattleSortMethod(), BATTLE_SORT_TIME_DESCENDING);
}

TEST_F(BattleListTest, RowsShowDrawnCreaturesWithinSevenByFiveSquares)
{
	toggleBattleList();
	const struct
	{
		Position m_position;
		bool m_shown;
	} cases[] = {
		{{107, 100, 7}, true}, {{93, 105, 7}, true}, {{108, 100, 7}, false}, {{100, 94, 7}, false},
		{{104, 104, 6}, true},
	};
	std::vector<Creature*> drawn = {player};
	std::vector<std::string> expected;
	std::uint32_t id = 10;
	for(const auto& test : cases)
	{
		std::string name = "C" + std::to_string(id);
		drawn.push_back(add(id++, name, test.m_position));
		if(test.m_shown)
			expected.push_back(name);
	}
	Creature* hidden = add(id, "NotDrawn", Position(101, 101, 7));
	frame(drawn);
	// The player has no row, nor does a creature the game view did not draw.
	EXPECT_EQ(rows(), expected);
	EXPECT_FALSE(hidden->isInBattleList());

	// A creature that is no longer drawn loses its row in the same frame, and its hover.
	g_game.setHoveredCreature(10);
	drawn.erase(drawn.begin() + 1);
	frame(drawn);
	EXPECT_EQ(g_game.getHoveredCreature(), 0u);
	expected.erase(expected.begin());
	EXPECT_EQ(rows(), expected);

	// Without a local player there is nothing to measure against: no rows.
	g_map.setLocalPlayer(nullptr);
	frame(drawn);
	EXPECT_EQ(rows(), std::vector<std::string>{});
}

TEST_F(BattleListTest, AScrolledListThatLosesCreaturesShowsTheRest)
{
	toggleBattleList();
	std::vector<Creature*> drawn = {player};
	for(std::uint32_t id = 10; id < 30; ++id)
		drawn.push_back(add(id, "C" + std::to_string(id), Position(std::uint16_t(95 + id % 10), 98 + id / 10, 7)));
	frame(drawn);
	rows();
	auto* list = static_cast<GUI_Container*>(window(PANEL_WINDOW_BATTLE_LIST)->findChild(1006));
	GUI_VScrollBar& bar = list->getScrollBar();
	ASSERT_GT(bar.getMaximum(), 0);
	bar.setValue(bar.getMaximum());
	rows();

	// Three are left, fewer than the list shows.
	drawn.resize(4);
	frame(drawn);
	EXPECT_EQ(rows(), (std::vector<std::string>{"C10", "C11", "C12"}));
	EXPECT_EQ(bar.getValue(), 0);
}

TEST_F(BattleListTest, PartyMembersKeepTheirRowsAtAnyDistance)
{
	togglePartyList();
	Creature* far = add(2, "Far", Position(130, 100, 7));
	add(3, "Stranger", Position(101, 100, 7));
	Creature* near = add(4, "Near", Position(101, 101, 7));
	player->setPartyShield(4);
	far->setPartyShield(3);
	near->setPartyShield(9);
	frame({near});
	EXPECT_EQ(rows(), (std::vector<std::string>{"Far", "Near"}));
	// The member out of sight is named in grey (128, 128, 128), the one in view lighter.
	std::vector<std::uint8_t> greys;
	for(const SurfaceCall& call : surface().callsTo("drawText"))
		if(call.text == "Far" || call.text == "Near")
			greys.push_back(std::uint8_t(call.arguments[5]));
	EXPECT_EQ(greys, (std::vector<std::uint8_t>{128, 192}));
	near->setPartyShield(0);
	EXPECT_EQ(rows(), std::vector<std::string>{"Far"});
}

TEST_F(BattleListTest, ClicksAttackOpenTheMenuOrLook)
{
	toggleBattleList();
	togglePartyList();
	Creature* rat = add(2, "Rat", Position(101, 100, 7));
	rat->setPartyShield(3);
	frame({rat});
	rows();
	struct Case
	{
		bool m_left;
		SDL_Keymod m_modifiers;
		bool m_party;
		std::uint32_t m_target;
		bool m_menu;
	};
	const Case cases[] = {
		{true, KMOD_NONE, false, 2, false},    // attack
		{true, KMOD_NONE, false, 0, false},    // again: the attack is cancelled
		{true, KMOD_LALT, false, 2, false},    // Alt with the left button attacks too
		{false, KMOD_LALT, false, 0, false},   // and with the right button on a battle row
		{true, KMOD_LCTRL, false, 0, true},    // Ctrl-left: the creature's menu
		{false, KMOD_NONE, false, 0, true},    // right: the menu
		{false, KMOD_RCTRL, false, 0, true},   // Ctrl-right: the menu
		{true, KMOD_LSHIFT, false, 0, false},  // Shift: a look, no attack
		{true, KMOD_NONE, true, 0, false},     // a party row looks on a plain left click
		{true, KMOD_LCTRL, true, 0, true},     // Ctrl-left on a party row: the menu
		{false, KMOD_LALT, true, 0, false},    // Alt-right on a party row: a look, no attack
		{true, SDL_Keymod(KMOD_LSHIFT | KMOD_LCTRL), false, 0, false},  // other combinations do nothing
	};
	for(const Case& test : cases)
	{
		click(0, test.m_left, test.m_modifiers, test.m_party);
		SCOPED_TRACE(std::to_string(&test - cases));
		EXPECT_EQ(g_game.getAttackTargetId(), test.m_target);
		EXPECT_EQ(g_engine.getContextMenu() != nullptr, test.m_menu);
		if(g_engine.getContextMenu())
			g_engine.closeContextMenu();
		// The menu never offers the classic-control entries, and the option is back afterwards.
		EXPECT_FALSE(g_engine.getClassicControl());
	}
}

TEST_F(BattleListTest, WithClassicControlBothButtonsLookOnceAtTheSecondRelease)
{
	g_engine.setClassicControl(true);
	toggleBattleList();
	Creature* rat = add(2, "Rat", Position(101, 100, 7));
	frame({rat});
	auto [x, y] = rowPoint(0);
	drawPanels();
	g_engine.onMouseMove(x, y);
	g_engine.onLButtonDown(x, y);
	g_engine.onRButtonDown(x, y);
	g_engine.onLButtonUp(x, y);
	EXPECT_EQ(g_engine.getContextMenu(), nullptr);
	g_engine.onRButtonUp(x, y);
	drainEvents();
	// A look: neither an attack nor a menu; the next plain click attacks again.
	EXPECT_EQ(g_game.getAttackTargetId(), 0u);
	EXPECT_EQ(g_engine.getContextMenu(), nullptr);
	EngineTestAccess::resetPointer(g_engine);
	g_engine.setClassicControl(false);
	click(0, true);
	EXPECT_EQ(g_game.getAttackTargetId(), 2u);
}

TEST_F(BattleListTest, ElevenPressesOnOnePixelStopActing)
{
	toggleBattleList();
	Creature* rat = add(2, "Rat", Position(101, 100, 7));
	frame({rat});
	for(int press = 1; press <= 11; ++press)
	{
		click(0, true);
		if(press == 1)
		{
			EXPECT_EQ(g_game.getAttackTargetId(), 2u);
		}
	}
	// Ten presses toggled the attack ten times; the eleventh did nothing.
	EXPECT_EQ(g_game.getAttackTargetId(), 0u);
	EXPECT_EQ(g_engine.getBattleListClicks().size(), 11u);
	// Other pixels push the old codes out again.
	const Rect row(rowPoint(0).first - 30, rowPoint(0).second - 10, 1, 1);
	for(int press = 0; press < 20; ++press)
	{
		std::int32_t x = row.x + press, y = row.y;
		drawPanels();
		g_engine.onMouseMove(x, y);
		g_engine.onLButtonDown(x, y);
		g_engine.onLButtonUp(x, y);
		drainEvents();
		EngineTestAccess::resetPointer(g_engine);
	}
	EXPECT_EQ(g_engine.getBattleListClicks().size(), 20u);
	std::uint32_t before = g_game.getAttackTargetId();
	click(0, true);
	EXPECT_NE(g_game.getAttackTargetId(), before);
}

TEST_F(BattleListTest, ARowWhoseCreatureIsGoneDoesNothing)
{
	toggleBattleList();
	Creature* rat = add(2, "Rat", Position(101, 100, 7));
	Creature* wolf = add(3, "Wolf", Position(102, 100, 7));
	frame({rat, wolf});
	EXPECT_EQ(rows(), (std::vector<std::string>{"Rat", "Wolf"}));
	auto [x, y] = rowPoint(0);
	g_engine.onMouseMove(x, y);
	EXPECT_EQ(g_game.getHoveredCreature(), 2u);
	g_engine.onLButtonDown(x, y);
	// The creature goes between the press and the release; the row still names index 0, where
	// the wolf is now.
	g_map.removeCreature(2);
	g_game.setHoveredCreature(3);
	g_engine.onLButtonUp(x, y);
	drainEvents();
	EXPECT_EQ(g_game.getAttackTargetId(), 0u);
	// The next drawing rebuilds the rows from the list as it stands.
	EXPECT_EQ(rows(), std::vector<std::string>{"Wolf"});
}

// The hover belongs to the row under the pointer: it stays while the rows are rebuilt under a
// resting pointer (and the row shows its frame), and it goes with the row or the creature.
TEST_F(BattleListTest, TheHoverGoesWithItsRowOrItsCreature)
{
	const struct
	{
		const char* m_what;
		void (*m_end)(Creature& rat);
	} cases[] = {
		{"stepped out of the rows' range while still drawn",
			[](Creature& rat) {
				rat.setPosition(Position(108, 100, 7));
				frame({&rat});
				drawPanels();
			}},
		{"removed from the map", [](Creature&) { g_map.removeCreature(2); }},
		{"window closed by its key", [](Creature&) { toggleBattleList(); }},
		// Last: the player goes too.
		{"all creatures forgotten", [](Creature&) { g_map.reset(); }},
	};
	for(const auto& test : cases)
	{
		SCOPED_TRACE(test.m_what);
		if(!isBattleListOpen())
			toggleBattleList();
		Creature* rat = add(2, "Rat", Position(101, 100, 7));
		frame({rat});
		rows();
		auto [x, y] = rowPoint(0);
		g_engine.onMouseMove(x, y);
		ASSERT_EQ(g_game.getHoveredCreature(), 2u);
		frame({rat});
		surface().m_calls.clear();
		drawPanels();
		EXPECT_EQ(g_game.getHoveredCreature(), 2u);
		bool framed = false;
		for(const SurfaceCall& call : surface().callsTo("drawRectOutline"))
			framed |= call.arguments[5] == 248 && call.arguments[6] == 248 && call.arguments[7] == 248;
		EXPECT_TRUE(framed);

		test.m_end(*rat);
		EXPECT_EQ(g_game.getHoveredCreature(), 0u);
		g_map.removeCreature(2);
		EngineTestAccess::resetPointer(g_engine);
	}
}

// Sorted by hit points, a health change between press and release puts another creature under
// the pointer; the release attacks neither.
TEST_F(BattleListTest, AReleaseActsOnlyOnTheCreaturePressed)
{
	g_engine.setBattleSortMethod(BATTLE_SORT_HEALTH_ASCENDING);
	toggleBattleList();
	Creature* rat = add(2, "Rat", Position(101, 100, 7), 10);
	Creature* wolf = add(3, "Wolf", Position(102, 100, 7), 50);
	frame({rat, wolf});
	EXPECT_EQ(rows(), (std::vector<std::string>{"Rat", "Wolf"}));
	auto [x, y] = rowPoint(0);
	g_engine.onMouseMove(x, y);
	g_engine.onLButtonDown(x, y);
	rat->setHealthPercent(90);
	markBattleListUnsorted();
	frame({rat, wolf});
	EXPECT_EQ(rows(), (std::vector<std::string>{"Wolf", "Rat"}));
	EXPECT_EQ(g_game.getHoveredCreature(), 3u);
	g_engine.onLButtonUp(x, y);
	drainEvents();
	EXPECT_EQ(g_game.getAttackTargetId(), 0u);
	// The next click on the row attacks the creature it shows.
	EngineTestAccess::resetPointer(g_engine);
	click(0, true);
	EXPECT_EQ(g_game.getAttackTargetId(), 3u);
}

TEST_F(BattleListTest, TheSortMenuTicksTheCurrentOrder)
{
	toggleBattleList();
	g_engine.setBattleSortMethod(BATTLE_SORT_NAME_DESCENDING);
	onBattleWindow(1002, 1);
	GUI_ContextMenu* menu = g_engine.getContextMenu();
	ASSERT_NE(menu, nullptr);
	ASSERT_EQ(menu->getEntries().size(), 8u);
	EXPECT_EQ(menu->getEntries()[0].m_text, "Sort Ascending by Display Time");
	for(std::size_t entry = 0; entry < 8; ++entry)
	{
		EXPECT_EQ(menu->getEntries()[entry].m_eventId, 1500 + entry);
		EXPECT_EQ(menu->getEntries()[entry].m_flags, entry == 7 ? CONTEXT_MENU_TICKED : CONTEXT_MENU_UNTICKED);
	}
	// Below the configure button.
	const Rect& button = window(PANEL_WINDOW_BATTLE_LIST)->findChild(1002)->getRect();
	EXPECT_EQ(menu->getRect().y, button.y + 12);
}

TEST_F(BattleListTest, FlashingOpensTheBattleListAndBlinksUntilItEnds)
{
	EXPECT_FALSE(isBattleListOpen());
	flashBattleList();
	EXPECT_TRUE(isBattleListOpen());
	GUI_PanelWindow* battle = window(PANEL_WINDOW_BATTLE_LIST);
	ASSERT_NE(battle->findChild(1007), nullptr);
	EXPECT_EQ(battle->findChild(1007)->getRect().h, battle->getDockedRect().h);
	// Minimising shrinks the blink frame with the window; its end removes it.
	onBattleWindow(1000, 1);
	drainEvents();
	EXPECT_EQ(battle->findChild(1007)->getRect().h, 19);
	onBattleWindow(1007, 1);
	EXPECT_EQ(battle->findChild(1007), nullptr);
	// Closing the window clears the open flag.
	toggleBattleList();
	EXPECT_FALSE(isBattleListOpen());
}

// A row scrolled partly out of the list takes the pointer only in the part the list shows: over
// its hidden part (the window's bottom border lies there) no creature is hovered, so neither a
// click nor a use-with released there reaches a creature the player cannot see.
TEST_F(BattleListTest, ARowPartlyBelowTheListTakesThePointerOnlyWhereItIsShown)
{
	toggleBattleList();
	std::vector<Creature*> drawn = {player};
	for(std::uint32_t id = 2; id < 14; ++id)
		drawn.push_back(add(id, "C" + std::to_string(id), Position(std::uint16_t(95 + id), 101, 7)));
	frame(drawn);
	rows();
	auto* list = window(PANEL_WINDOW_BATTLE_LIST)->findChildAs<GUI_Container>(1006);
	const Rect& area = list->getRect();
	const std::int32_t bottom = area.y + area.h;
	const GUI_Element* cut = nullptr;
	for(const GUI_Element* row : list->getChildren())
		if(row->getRect().y < bottom && row->getRect().y + row->getRect().h > bottom + 1)
			cut = row;
	ASSERT_NE(cut, nullptr) << "no row reaches below the list";
	const std::int32_t x = cut->getRect().x + 40;
	// The pointer as SDL reports it, through the queue and the engine's dispatch, then a frame.
	auto send = [x](std::uint32_t type, std::int32_t y) {
		sendMouse(type, x, y);
		drawPanels();
	};
	send(SDL_MOUSEMOTION, bottom - 1);
	ASSERT_NE(g_game.getHoveredCreature(), 0u);
	send(SDL_MOUSEMOTION, bottom + 1);
	EXPECT_EQ(g_game.getHoveredCreature(), 0u);
	g_tickStamp += 1000;
	send(SDL_MOUSEBUTTONDOWN, bottom + 1);
	g_tickStamp += 100;
	send(SDL_MOUSEBUTTONUP, bottom + 1);
	EXPECT_EQ(g_game.getAttackTargetId(), 0u);
}

// On a German keyboard the right Alt key is AltGr: a left click with it is no Alt+click, which
// would attack; left Alt stays Alt.
TEST_F(BattleListOnAKeyboard, ALeftClickWithAltGrDoesNotAttack)
{
	const std::uint8_t LEFT_ALT = 64;
	const std::uint8_t RIGHT_ALT = 108;
	m_keyboard.useLayout({"evdev+aliases(qwertz)", "pc+de+inet(evdev)"}, 0, SDLK_w);
	toggleBattleList();
	Creature* rat = add(2, "Rat", Position(101, 100, 7));
	frame({rat});
	rows();
	const struct
	{
		const char* what;
		std::uint8_t key;
		std::uint32_t target;
	} cases[] = {
		{"AltGr", RIGHT_ALT, 0},
		{"left Alt", LEFT_ALT, 2},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		m_keyboard.fake(c.key, true);
		clickWithKeysHeld(0, true);
		m_keyboard.fake(c.key, false);
		EXPECT_EQ(g_game.getAttackTargetId(), c.target);
		EXPECT_EQ(g_engine.getContextMenu(), nullptr);
		g_game.setAttackTargetId(0);
	}
}
