/*
 * Checks the skills and statistics side windows: value texts, tooltips, colours, bar fills, row
 * layout, menus and the refreshes that follow a game change. The tests put values into the shared
 * g_game, then either ask the text functions directly, which needs no open window, or open a
 * window and read its rows through content() and row(). Menu choices go straight to the windows'
 * event handlers, while the right-click test sends mouse events through the engine. Client
 * version, game values and bar options are globals that outlive a test, so the fixture sets plain
 * values before each one and switches the bars back on afterwards.
 */
#include "PanelFixture.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "gui/GUI_Container.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_PanelWindow.h"
#include "ui/panels/GUI_SkillWidgets.h"
#include "ui/panels/SidebarWindows.h"
#include "ui/panels/SkillTexts.h"
#include "ui/panels/SkillsWindow.h"
#include "ui/panels/StatisticsWindow.h"
#include "ui/panels/StatusRefresh.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// In the game at a client version, with plain values and no experience rate.
class SkillsTest : public PanelTest
{
protected:
	void SetUp() override
	{
		PanelTest::SetUp();
		useVersion(772);
		g_game.setLevel(1, 0);
		g_game.setExperience(0);
		g_game.setMagicLevel(0, 0, 0);
		// Level equals base for all 13 skills, so no row starts out with a bonus or a penalty
		// colour.
		for(std::size_t skill = 0; skill < 13; ++skill)
			g_game.setSkill(skill, 10, 10, 0);
		g_game.resetExpPerHour();
		// Cleared after the setters above, so that a refresh in a test acts on the changes the
		// test itself makes.
		g_game.clearStatChanges();
		g_game.clearSkillChanges();
	}
	void TearDown() override
	{
		// A menu may still be open here when an assertion ended the test before it closed the
		// menu.
		if(g_engine.getContextMenu())
			g_engine.closeContextMenu();
		// The bar options live in the engine, not in the window, so a test that hides bars would
		// change the layout the next one sees.
		for(std::uint8_t skill = 0; skill < 7; ++skill)
			g_engine.setSkillBar(skill, true);
		g_engine.setLevelBar(true);
		g_engine.setStaminaBar(true);
		g_engine.setMagLevelBar(true);
		g_engine.setOfflineTrainingBar(true);
		g_game.resetExpPerHour();
		useVersion(772);
		PanelTest::TearDown();
	}

	static void useVersion(std::uint32_t version)
	{
		// The version and the features derived from it are separate state and have to change
		// together. An open window is not rebuilt by this, so tests reopen it or send a menu
		// choice after switching.
		g_clientVersion = version;
		g_game.setupFeatures(version, version);
	}
	// An experience rate: the gain over the seconds between two samples.
	static void gainAt(std::uint64_t from, std::uint64_t to, std::uint32_t seconds)
	{
		// The old samples go first, so the one taken at tick 1000000 is the starting point of the
		// rate. With from 4885, to 4900 and 10 seconds, 15 experience in 10,000 ms gives 1.5 per
		// second, shown as 5,400 per hour.
		g_game.resetExpPerHour();
		g_game.setExperience(from);
		g_tickStamp = 1000000;
		g_game.sampleExperience();
		g_game.setExperience(to);
		// Ticks are milliseconds. The product is computed in 32 bits, so it holds up to 4,294,967
		// seconds; the longest span used here, 1,000,000 seconds, gives 1,000,000,000.
		g_tickStamp += seconds * 1000;
		g_game.sampleExperience();
	}
	// Gives null while the window is closed. The helpers below use the result unchecked, so they
	// need their window to be open.
	static GUI_Container* content(std::int32_t panelWindowId)
	{
		GUI_PanelWindow* shown = window(panelWindowId);
		return shown ? static_cast<GUI_Container*>(shown->findChild(1006)) : nullptr;
	}
	static GUI_SkillDescription* row(std::int32_t panelWindowId, std::int32_t id)
	{
		return static_cast<GUI_SkillDescription*>(content(panelWindowId)->findChild(id));
	}
	// The row's top relative to the first row's.
	static std::int32_t rowY(std::int32_t id)
	{
		// Measuring from the experience row keeps the expected numbers free of where the window
		// stands in the side bar.
		return row(PANEL_WINDOW_SKILLS, id)->getRect().y - row(PANEL_WINDOW_SKILLS, SKILL_ROW_EXPERIENCE)->getRect().y;
	}
	// The ids come out in ascending order, so a result can be compared with a plain list.
	static std::vector<std::int32_t> barIds()
	{
		std::vector<std::int32_t> ids;
		for(std::int32_t id = 1200; id <= 1210; ++id)
			if(content(PANEL_WINDOW_SKILLS)->findChild(id))
				ids.push_back(id);
		return ids;
	}
	static BarColor valueColor(std::int32_t id)
	{
		// Index 1 is the value column of a row; index 0 is its name.
		const std::uint8_t* color = row(PANEL_WINDOW_SKILLS, id)->getColor(1);
		return {color[0], color[1], color[2]};
	}
	static void menuChoice(std::uint32_t eventId)
	{
		// Calls the handler as a chosen menu entry would, without opening the menu, then lets the
		// queued events run so that the checks see the finished state.
		onSkillsWindow(eventId, 1);
		drainEvents();
	}
};
}

TEST_F(SkillsTest, ValueTextsGroupDigitsAndShowTimes)
{
	useVersion(1100);
	g_game.setExperience(1234567);
	// Skill 8 feeds row 1121. Row 1120 belongs to skill 7 and still shows the 10 from SetUp.
	g_game.setSkill(8, 1234, 1234, 0);
	// Given in seconds: 3725 is 62 full minutes, shown as 1:02, and the 5 seconds left over are
	// dropped. Stamina and offline training are given in minutes, so 2520 reads 42:00 and 61 reads
	// 1:01.
	g_game.setRegenerationTime(3725);
	g_game.setStamina(2520);
	// The row cuts the fraction off, 12345.99 becoming 12,345, while the tooltip prints both
	// numbers with six decimals.
	g_game.setCapacity(12345.99, 20000);
	g_game.setOfflineTrainingTime(61);
	// The last two ids have no value: one is a heading row, the other lies just past 1127, the
	// last row of the full layout.
	const std::pair<std::int32_t, const char*> cases[] = {
		{SKILL_ROW_EXPERIENCE, "1,234,567"}, {1121, "1,234%"}, {1120, "10%"}, {SKILL_ROW_FOOD, "1:02"},
		{SKILL_ROW_STAMINA, "42:00"}, {SKILL_ROW_CAPACITY, "12,345"}, {SKILL_ROW_OFFLINE_TRAINING, "1:01"},
		{SKILL_ROW_CRITICAL_HIT, ""}, {1128, ""},
	};
	for(const auto& [id, text] : cases)
		EXPECT_EQ(skillValueText(id), text) << id;
	EXPECT_EQ(skillTooltip(SKILL_ROW_CAPACITY), "You have 12345.990000 of 20000.000000 Capacity left");
	// The same capacity values are still set, so the empty tooltip comes from the version alone.
	useVersion(772);
	EXPECT_EQ(skillTooltip(SKILL_ROW_CAPACITY), "");
}

TEST_F(SkillsTest, StaminaBarsAndTooltipsFollowTheVersionRules)
{
	struct Case
	{
		std::uint32_t m_version;
		std::uint16_t m_minutes;
		BarColor m_color;
		// A whole percent with the remainder dropped. From 850 on a full bar is 2520 minutes: 2460
		// gives 97.6, so 97, and 839 gives 33.3, so 33. At 840 the expected 73 fits a full bar of
		// 3360 minutes, as 2460 / 3360 is 73.2 percent.
		std::uint8_t m_percent;
		const char* m_tooltip;
	};
	// The neighbouring minutes 2460 and 2459 pin the start of the bonus at 860 to 41 hours,
	// whereas at 850 a value of 40 hours already has it. Version 840 keeps one colour at any of
	// the tested values, even at zero. The largest 16-bit value must stop at 100 percent, though
	// its tooltip still counts all 65535 minutes: 1092 * 60 + 15.
	const Case cases[] = {
		{860, 2460, {0, 255, 0}, 97,
			"You have 41 hours and 0 minutes left and receive 50% more experience (premium only)"},
		{860, 2459, {192, 96, 0}, 97, "You have 40 hours and 59 minutes left"},
		{850, 2400, {0, 255, 0}, 95,
			"You have 40 hours and 0 minutes left and receive 50% more experience (premium only)"},
		{860, 839, {255, 0, 0}, 33,
			"You have 13 hours and 59 minutes left and receive 50% less experience and no loot"},
		{860, 0, {255, 0, 0}, 0, "You have no stamina left and receive no more experience and loot"},
		{840, 2460, {192, 96, 0}, 73, "You have 41 hours and 0 minutes left"},
		{840, 0, {192, 96, 0}, 0, "You have no stamina left and receive no more experience and loot"},
		{860, 65535, {0, 255, 0}, 100,
			"You have 1092 hours and 15 minutes left and receive 50% more experience (premium only)"},
	};
	for(const Case& test : cases)
	{
		useVersion(test.m_version);
		// The tooltip takes the minutes from the game, while the two bar functions get them as an
		// argument, so both must be given the same value.
		g_game.setStamina(test.m_minutes);
		SCOPED_TRACE(std::to_string(test.m_version) + " " + std::to_string(test.m_minutes));
		EXPECT_TRUE(staminaBarColor(test.m_minutes) == test.m_color);
		EXPECT_EQ(staminaBarPercent(test.m_minutes), test.m_percent);
		EXPECT_EQ(skillTooltip(SKILL_ROW_STAMINA), test.m_tooltip);
	}
}

TEST_F(SkillsTest, LevelsAgainstTheirBaseShowTheBonusAndItsColour)
{
	struct Case
	{
		std::uint16_t m_level;
		std::uint16_t m_base;
		std::uint8_t m_percent;
		const char* m_tooltip;
		BarColor m_color;
	};
	// The percent to go is 100 minus the skill's percent, so 30 leaves 70. The first tooltip line
	// with the difference appears only when level and base differ: green for a level above its
	// base, orange for one below, grey for equal.
	const Case cases[] = {
		{50, 50, 30, "You have 70 percent to go", {175, 175, 175}},
		{51, 50, 30, "51 = 50+1\nYou have 70 percent to go", {68, 172, 36}},
		{49, 50, 0, "49 = 50-1\nYou have 100 percent to go", {255, 152, 84}},
		// A percent past 100 counts as 100, never as a wrapped number.
		{0, 65535, 255, "0 = 65535-65535\nYou have 0 percent to go", {255, 152, 84}},
	};
	toggleSkillsWindow();
	for(const Case& test : cases)
	{
		g_game.setSkill(2, test.m_level, test.m_base, test.m_percent);
		updateSkillsWindowSkills();
		// Done after the refresh, so the next pass updates the row because of its own setSkill and
		// not because of a mark left over from this one.
		g_game.clearSkillChanges();
		GUI_SkillDescription* sword = row(PANEL_WINDOW_SKILLS, 1114);
		EXPECT_EQ(skillTooltip(1114), test.m_tooltip);
		EXPECT_EQ(sword->getText(1), std::to_string(test.m_level).size() > 3 ? "" : std::to_string(test.m_level));
		const std::uint8_t* color = sword->getColor(1);
		EXPECT_TRUE((BarColor{color[0], color[1], color[2]} == test.m_color)) << test.m_tooltip;
	}
	auto* bar = static_cast<GUI_SkillBar*>(content(PANEL_WINDOW_SKILLS)->findChild(1206));
	// The last case left the percent at 255, so this is the width of a full bar: the fill stops
	// there instead of running on.
	EXPECT_EQ(bar->getFill(), 133);
}

TEST_F(SkillsTest, RowsAreLaidOutByFeaturesAndBars)
{
	// Set in the engine while the window is closed, so it opens without these bars. The stamina
	// and training options can stay on, because version 772 has no rows for them to belong to.
	for(std::uint8_t skill = 0; skill < 7; ++skill)
		g_engine.setSkillBar(skill, false);
	g_engine.setLevelBar(false);
	g_engine.setMagLevelBar(false);
	toggleSkillsWindow();
	ASSERT_TRUE(isSkillsWindowOpen());
	// The soul points follow the mana; the XP gain rate needs its feature.
	const std::pair<std::int32_t, std::int32_t> plain[] = {{SKILL_ROW_EXPERIENCE, 0}, {SKILL_ROW_LEVEL, 14},
		{SKILL_ROW_HITPOINTS, 28}, {SKILL_ROW_MANA, 42}, {1105, 56}, {SKILL_ROW_CAPACITY, 70},
		{SKILL_ROW_MAGIC_LEVEL, 84}, {SKILL_ROW_FIRST_SKILL, 112}, {1118, 196}};
	for(const auto& [id, y] : plain)
		EXPECT_EQ(rowY(id), y) << id;
	for(std::int32_t absent : {std::int32_t(SKILL_ROW_SPEED), std::int32_t(SKILL_ROW_FOOD), std::int32_t(SKILL_ROW_STAMINA), std::int32_t(SKILL_ROW_OFFLINE_TRAINING), 1120, 1102})
		EXPECT_EQ(content(PANEL_WINDOW_SKILLS)->findChild(absent), nullptr) << absent;
	// Empty although the stamina and training options are on: a bar needs its row.
	EXPECT_EQ(barIds(), std::vector<std::int32_t>{});

	// Every feature and every bar: speed, food, stamina, training and the three extra blocks.
	toggleSkillsWindow();
	useVersion(1100);
	menuChoice(2012);
	toggleSkillsWindow();
	// Show-all acts on the open window and brings back the level, magic level and skill bars
	// switched off at the start of the test.
	menuChoice(2012);
	// A bar adds 8 px to its row's 14, so the row below the level stands at 14 + 22 = 36. The
	// first skill comes at 178 + 22 + 14 = 214, with the empty row still in between, and seven
	// skills of 22 px put the critical hit heading at 214 + 154 = 368. The rows after it have no
	// bars and go back to steps of 14.
	const std::pair<std::int32_t, std::int32_t> full[] = {{SKILL_ROW_LEVEL, 14}, {1102, 36}, {SKILL_ROW_HITPOINTS, 50},
		{1105, 78}, {SKILL_ROW_SPEED, 106}, {SKILL_ROW_FOOD, 120}, {SKILL_ROW_STAMINA, 134},
		{SKILL_ROW_OFFLINE_TRAINING, 156}, {SKILL_ROW_MAGIC_LEVEL, 178}, {SKILL_ROW_FIRST_SKILL, 214},
		{SKILL_ROW_CRITICAL_HIT, 368}, {1120, 382}, {1121, 396}, {SKILL_ROW_LIFE_LEECH, 410},
		{SKILL_ROW_MANA_LEECH, 452}, {1127, 480}};
	for(const auto& [id, y] : full)
		EXPECT_EQ(rowY(id), y) << id;
	// Level, stamina, offline training, magic level and the seven skills.
	EXPECT_EQ(barIds().size(), 11u);
	auto* levelBar = content(PANEL_WINDOW_SKILLS)->findChild(1200);
	// The bar starts 12 px below the row's top and is 5 high, so it ends at 17, inside the 22 px
	// the row takes up with its bar.
	EXPECT_EQ(levelBar->getRect().y - row(PANEL_WINDOW_SKILLS, SKILL_ROW_LEVEL)->getRect().y, 12);
	EXPECT_EQ(levelBar->getRect().h, 5);
	// The window may grow to its content plus 40.
	EXPECT_EQ(window(PANEL_WINDOW_SKILLS)->getMaxHeight(), content(PANEL_WINDOW_SKILLS)->getContentHeight() + 40);
}

TEST_F(SkillsTest, TheXpGainRateAndTheSoulPointsAreShownAndExplained)
{
	// Without the rate's feature it is 100; with its parts, their sum times the stamina bonus; with
	// the single bonus, 100 plus the tournament factor plus the bonus in percent. The tooltip names
	// the rate, then the base rate and each part that counts.
	const struct
	{
		std::uint32_t version;
		// The first four are percentages that are added up, and stamina is a percentage that
		// multiplies the sum. The second case gives (150 - 20 + 50 + 50) * 1.5 = 345, and the
		// fourth 150 * 0.5 = 75. The 772 case sets the same kind of parts and must still show
		// 100%.
		std::uint16_t base, voucher, lowLevel, store, stamina;
		std::int32_t tournament;
		// A fraction, not a percentage: 0.5 adds 50, so the 1060 case comes to 100 + 5 + 50 = 155.
		double bonus;
		const char* value;
		BarColor color;
		const char* parts;
	} cases[] = {
		{772, 150, 50, 0, 50, 150, 0, 0.0, "100%", {175, 175, 175}, "\n- Base XP gain rate: 100%"},
		{1100, 150, 50, 0, 50, 150, -20, 0.0, "345%", {68, 172, 36},
			"\n- Base XP gain rate: 150%\n- Tournament Factor: -20%\n- XP voucher: +50%\n- XP store: +50%"
			"\n- Stamina bonus: x1.500000"},
		{1100, 1000, 0, 50, 0, 100, 0, 0.0, "1050%", {68, 172, 36},
			"\n- Base XP gain rate: 1000%\n- Low level bonus: +50% (until level 50)"},
		{1100, 150, 0, 0, 0, 50, 0, 0.0, "75%", {255, 152, 84},
			"\n- Base XP gain rate: 150%\n- Stamina bonus: x0.500000"},
		{1060, 100, 0, 0, 0, 100, 5, 0.5, "155%", {68, 172, 36},
			"\n- Base XP gain rate: 100%\n- Tournament Factor: +5%\n- XP bonus: +50%"},
		{1060, 100, 0, 0, 0, 100, 0, 0.0, "100%", {175, 175, 175}, "\n- Base XP gain rate: 100%"},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.parts);
		useVersion(c.version);
		g_game.setXpGainRates(c.base, c.voucher, c.lowLevel, c.store, c.stamina);
		g_game.setTournamentFactor(c.tournament);
		g_game.setXpBonus(c.bonus);
		EXPECT_EQ(skillValueText(1102), c.value);
		EXPECT_EQ(skillTooltip(1102), std::string("Your current XP gain rate amounts to ") + c.value +
										  "\nYour XP gain rate is calculated as fellows:" + c.parts);
		// At 772 the window has no row 1102, and valueColor() would read through a null child.
		if(c.version < 1000)
			continue;
		// The window is opened anew for each case, so the colour comes from building the row; the
		// refresh of an open window is checked further down.
		toggleSkillsWindow();
		EXPECT_TRUE(valueColor(1102) == c.color);
		toggleSkillsWindow();
	}
	// SetUp does not reset the tournament factor, so it would carry over into the sums below and
	// into later tests.
	g_game.setTournamentFactor(0);

	// The stats message's bits refresh both rows of an open window.
	useVersion(1100);
	g_game.setSoul(100);
	g_game.setXpGainRates(100, 0, 0, 0, 100);
	toggleSkillsWindow();
	EXPECT_EQ(row(PANEL_WINDOW_SKILLS, 1105)->getText(0), "Soul Points");
	EXPECT_EQ(row(PANEL_WINDOW_SKILLS, 1105)->getText(1), "100");
	EXPECT_EQ(row(PANEL_WINDOW_SKILLS, 1102)->getText(0), "XP Gain Rate");
	EXPECT_EQ(row(PANEL_WINDOW_SKILLS, 1102)->getText(1), "100%");
	const struct
	{
		std::uint8_t soul;
		std::uint16_t base, stamina;
		const char* rate;
		// The colour does not compare the rate with 100: 200% on a base of 200 stays grey, and the
		// same base turns green once stamina lifts it to 300%.
		BarColor color;
	} refreshes[] = {{7, 200, 100, "200%", {175, 175, 175}}, {7, 200, 150, "300%", {68, 172, 36}}};
	for(const auto& refresh : refreshes)
	{
		// Drops the marks of the previous pass, so the refresh depends on what the two setters
		// below report.
		g_game.clearStatChanges();
		g_game.setSoul(refresh.soul);
		g_game.setXpGainRates(refresh.base, 0, 0, 0, refresh.stamina);
		updateSkillsWindowStats();
		EXPECT_EQ(row(PANEL_WINDOW_SKILLS, 1105)->getText(1), "7");
		EXPECT_EQ(row(PANEL_WINDOW_SKILLS, 1102)->getText(1), refresh.rate);
		EXPECT_TRUE(valueColor(1102) == refresh.color) << refresh.rate;
	}
	EXPECT_EQ(skillTooltip(1105), "");
	// The fixture leaves the gain rates and the soul points alone, so the test puts them back
	// itself.
	g_game.setXpGainRates(100, 0, 0, 0, 100);
	g_game.setSoul(0);
	g_game.clearStatChanges();
}

TEST_F(SkillsTest, TheMenuSwitchesBarsAndMarksThem)
{
	useVersion(1100);
	toggleSkillsWindow();
	// Hides all bars, so the next choice, which switches the level bar, has to turn it on and
	// leave it as the only one.
	menuChoice(2013);
	EXPECT_EQ(barIds(), std::vector<std::int32_t>{});
	menuChoice(2001);
	EXPECT_EQ(barIds(), std::vector<std::int32_t>{1200});
	onSkillsWindow(1002, 1);
	GUI_ContextMenu* menu = g_engine.getContextMenu();
	ASSERT_NE(menu, nullptr);
	std::vector<std::string> marked;
	for(const ContextMenuChild& entry : menu->getEntries())
		if(entry.m_flags & CONTEXT_MENU_TICKED)
			marked.push_back(entry.m_text);
	EXPECT_EQ(marked, std::vector<std::string>{"Level"});
	// The reset entry at index 0, eleven bar entries up to Fishing at index 11, and two more after
	// the separator. Without stamina and training that comes to 12.
	EXPECT_EQ(menu->getEntries().size(), 14u);
	EXPECT_EQ(menu->getEntries()[11].m_text, "Fishing");
	EXPECT_EQ(menu->getEntries()[11].m_flags, CONTEXT_MENU_UNTICKED | CONTEXT_MENU_SEPARATOR_AFTER);
	g_engine.closeContextMenu();
	// Without stamina and training the menu leaves their entries out, and show-all leaves their
	// options alone.
	useVersion(772);
	// Switched off by hand first: had show-all touched the option, it would be true again
	// afterwards.
	g_engine.setStaminaBar(false);
	menuChoice(2012);
	EXPECT_FALSE(g_engine.getStaminaBar());
	onSkillsWindow(1002, 1);
	EXPECT_EQ(g_engine.getContextMenu()->getEntries().size(), 12u);
	// Bar choices do nothing while the window is closed.
	g_engine.closeContextMenu();
	toggleSkillsWindow();
	menuChoice(2001);
	// Show-all had left the level bar on, so a choice that took effect would have switched it off.
	EXPECT_TRUE(g_engine.getLevelBar());
}

TEST_F(SkillsTest, ARightClickInsideTheContentOpensTheMenu)
{
	toggleSkillsWindow();
	// The click position is taken from the content's rectangle, so the panels are drawn once
	// before it is read.
	drawPanels();
	const Rect& area = content(PANEL_WINDOW_SKILLS)->getRect();
	const std::int32_t x = area.x + 20, y = area.y + 30;
	g_engine.onMouseMove(x, y);
	g_engine.onRButtonDown(x, y);
	// Pressed inside the content but released above it, which must not open the menu. The queued
	// events run before the check, so a menu opened late would be noticed too.
	g_engine.onRButtonUp(x, 5);
	drainEvents();
	EXPECT_EQ(g_engine.getContextMenu(), nullptr);
	g_tickStamp += 1000;
	g_engine.onRButtonDown(x, y);
	g_tickStamp += 100;
	g_engine.onRButtonUp(x, y);
	drainEvents();
	ASSERT_NE(g_engine.getContextMenu(), nullptr);
	EXPECT_EQ(g_engine.getContextMenu()->getEntries()[0].m_text, "Reset Experience Counter");
}

TEST_F(SkillsTest, StatisticsShowWhatIsMissingAndTheRate)
{
	struct Case
	{
		std::uint16_t m_level;
		std::uint64_t m_experience;
		std::uint64_t m_from;
		// Zero means that no samples are taken: m_from is then unused and the rate stays at
		// nothing.
		std::uint32_t m_seconds;
		// In row order: experience missing, experience per hour, time to the next level. Without a
		// rate the time is a dash and its tooltip is empty.
		std::vector<std::string> m_values;
		std::vector<std::string> m_tooltips;
	};
	// Level 10 ends at 13,000 experience, so 9300 leaves 3700 and 4900 leaves 8100. At 5,400 per
	// hour 3700 takes 41.1 minutes, of which the fraction is dropped. Values are grouped with
	// commas, while tooltips print plain digits. In the last case one point in a million seconds
	// is so little that it shows as 0 per hour and gives no time.
	const Case cases[] = {
		{1, 0, 0, 0, {"100", "0", "-"}, {"You need 100 XP for the next level", "You are doing 0 XP per hour", ""}},
		{8, 6000, 6000, 0, {"400", "0", "-"}, {"You need 400 XP for the next level", "You are doing 0 XP per hour", ""}},
		{10, 9300, 9300, 0, {"3,700", "0", "-"}, {"You need 3700 XP for the next level", "You are doing 0 XP per hour", ""}},
		// 1.5 experience per second.
		{10, 9300, 9285, 10, {"3,700", "5,400", "0h  41m"},
			{"You need 3700 XP for the next level", "You are doing 5400 XP per hour",
				"Your next level in 0 hours and 41 minutes"}},
		// 278 experience per second: a million per hour and more.
		{100, 1000000, 1000000 - 2780, 10, {"15,180,000", "1,000,800", "15h  10m"},
			{"You need 15180000 XP for the next level", "You are doing 1000800 XP per hour",
				"Your next level in 15 hours and 10 minutes"}},
		// 8,100 missing at 5,400 per hour.
		{10, 4900, 4885, 10, {"8,100", "5,400", "1h  30m"},
			{"You need 8100 XP for the next level", "You are doing 5400 XP per hour",
				"Your next level in 1 hours and 30 minutes"}},
		// Experience past the next level and a falling rate: nothing missing, no rate.
		{1, 500, 900, 10, {"0", "0", "-"}, {"You need 0 XP for the next level", "You are doing 0 XP per hour", ""}},
		// The highest level and experience: no overflow.
		{65535, UINT64_MAX, UINT64_MAX - 1, 1000000, {"0", "0", "-"},
			{"You need 0 XP for the next level", "You are doing 0 XP per hour", ""}},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.m_values[0]);
		// The percent does not affect the three texts in the loop; the 60 set here is what the
		// check after the loop turns into 40 to go.
		g_game.setLevel(test.m_level, 60);
		if(test.m_seconds)
			gainAt(test.m_from, test.m_experience, test.m_seconds);
		else
		{
			g_game.resetExpPerHour();
			g_game.setExperience(test.m_experience);
		}
		// The three rows have consecutive ids, in the order of the expected texts.
		for(std::int32_t row = 0; row < 3; ++row)
		{
			EXPECT_EQ(statisticsValueText(STATISTICS_ROW_TO_LEVEL + row), test.m_values[std::size_t(row)]);
			EXPECT_EQ(statisticsTooltip(STATISTICS_ROW_TO_LEVEL + row), test.m_tooltips[std::size_t(row)]);
		}
	}
	EXPECT_EQ(statisticsTooltip(STATISTICS_ROW_BAR), "You have 40 percent to go");
	// The skills window's experience tooltip uses the same numbers.
	g_game.setLevel(10, 0);
	gainAt(4885, 4900, 10);
	EXPECT_EQ(skillTooltip(SKILL_ROW_EXPERIENCE),
		"8100 XP for next level, currently 5400 XP per hour, next level in 1 hours and 30 minutes");
	// The experience stays at 4900, so the missing amount remains and only the two parts that need
	// a rate disappear.
	g_game.resetExpPerHour();
	EXPECT_EQ(skillTooltip(SKILL_ROW_EXPERIENCE), "8100 XP for next level");
}

TEST_F(SkillsTest, TheLevelBarRunsFromRedToGreen)
{
	// Below 50 red stays at 200 and green grows by 4 per percent, so 49 gives 196. From 50 on
	// green stays at 200 and red falls by 2 per percent, so 50 gives 100. Values above 100 count
	// as 100.
	const std::pair<std::uint8_t, BarColor> cases[] = {{0, {200, 0, 0}}, {49, {200, 196, 0}}, {50, {100, 200, 0}},
		{100, {0, 200, 0}}, {255, {0, 200, 0}}};
	for(const auto& [percent, color] : cases)
		EXPECT_TRUE(levelBarColor(percent) == color) << int(percent);
	g_game.setLevel(5, 50);
	openStatisticsWindow();
	ASSERT_TRUE(isStatisticsWindowOpen());
	auto* bar = static_cast<GUI_SkillBar*>(content(PANEL_WINDOW_STATISTICS)->findChild(STATISTICS_ROW_BAR));
	// Half of the full 133 px is 66.5, and the remainder is dropped.
	EXPECT_EQ(bar->getFill(), 66);
	// The five-second sample refreshes the open window.
	g_game.setLevel(5, 0);
	g_game.sampleExperience();
	// Reads the bar found before the sample, so the refresh has to update the existing bar and not
	// replace it.
	EXPECT_EQ(bar->getFill(), 0);
	EXPECT_TRUE((BarColor{bar->getColor()[0], bar->getColor()[1], bar->getColor()[2]} == BarColor{200, 0, 0}));
	// Reset from the configure button's menu.
	gainAt(0, 100, 10);
	// The second sample inside gainAt() has already refreshed the row: 100 experience in 10
	// seconds is 10 per second.
	EXPECT_EQ(row(PANEL_WINDOW_STATISTICS, STATISTICS_ROW_PER_HOUR)->getText(1), "36,000");
	onStatisticsWindow(1002, 1);
	ASSERT_NE(g_engine.getContextMenu(), nullptr);
	g_engine.closeContextMenu();
	onStatisticsWindow(2000, 1);
	EXPECT_EQ(g_game.getExpPerSecond(), 0.0);
	// Calling it while the window is open closes it.
	openStatisticsWindow();
	EXPECT_FALSE(isStatisticsWindowOpen());
}
