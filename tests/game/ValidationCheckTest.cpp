#include "engine/Engine.h"
#include "game/Game.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Window.h"
#include "support/EngineTestAccess.h"
#include "support/GameWire.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/ValidationWindow.h"
#include "world/Creature.h"
#include "world/Map.h"

#include <SDL.h>
#include <functional>
#include <gtest/gtest.h>

namespace
{
class ValidationCheck : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
		g_game = Game();
	}
	void TearDown() override
	{
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
		g_game = Game();
		SDL_Quit();
	}
	static GUI_Window* window() { return g_engine.findDialog(VALIDATION_DIALOG_TYPE); }
	static void answer(const std::string& text)
	{
		dynamic_cast<GUI_TextBox*>(window()->findChild(1002))->setText(text, true);
		onValidationWindowButton(1000, 0);
		g_engine.deleteClosedWindows();
	}
	static std::string shownCode() { return g_validationCodes[g_validationCodeIndex]; }
};
}

TEST_F(ValidationCheck, OneTickByCountConditionsAndCheckpoints)
{
	struct Case
	{
		const char* what;
		std::uint16_t count, serverCount, level;
		std::uint32_t icons;
		std::uint32_t health; // of 100
		bool continueCounting;
		std::uint16_t countAfter;
		std::vector<std::vector<std::uint8_t>> sent;
	};
	const Case cases[] = {
		{"first tick asks the server", 0, 0, 1, 0, 100, false, 1, {{0xE9, 0, 0}}},
		{"the server's count is taken", 0, 500, 1, 0, 100, false, 500, {}},
		{"a checkpoint steps back", 71, 0, 1, 0, 100, false, 1, {{0xE9, 1, 0}}},
		{"a magic effect keeps the count", 71, 0, 1, 0, 100, true, 72, {{0xE9, 72, 0}}},
		{"the threshold is no checkpoint", 431, 0, 36, 0, 100, false, 432, {}},
		{"burning resets", 100, 0, 1, 0x2, 100, false, 1, {}},
		{"80 percent health does not reset", 100, 0, 1, 0, 80, false, 101, {}},
		{"79 percent health resets", 100, 0, 1, 0, 79, false, 1, {}},
	};
	GameWire wire;
	ASSERT_TRUE(wire.isOpen());
	EngineTestAccess::setInGame(g_engine, true);
	for(const Case& test : cases)
	{
		g_game = Game();
		g_game.setLevel(test.level, 0);
		g_game.setValidationTimer(test.count);
		g_game.setServerValidationTimer(test.serverCount);
		g_game.setConditionIcons(test.icons);
		g_game.setHealth(test.health, 100);
		g_game.setContinueCounting(test.continueCounting);
		g_game.updateValidationTimer();
		EXPECT_EQ(g_game.getValidationTimer(), test.countAfter) << test.what;
		EXPECT_EQ(wire.takeSent(), test.sent) << test.what;
		EXPECT_EQ(window(), nullptr) << test.what;
	}
	EngineTestAccess::setInGame(g_engine, false);
}

TEST_F(ValidationCheck, PastTheThresholdTheQuestionOpensAndLaterEveryTickStops)
{
	g_game.setLevel(36, 0);
	g_game.setValidationTimer(432);
	g_game.updateValidationTimer();
	ASSERT_NE(window(), nullptr);
	EXPECT_EQ(g_game.getPenaltyTime(), 1);
	// The first question asks for one letter, shown also in lower case; either case is right.
	EXPECT_EQ(shownCode().size(), 1u);
	EXPECT_EQ(g_validationCodeAlternates[g_validationCodeIndex][0], shownCode()[0] - 'A' + 'a');
	EXPECT_EQ(window()->findChild(0) != nullptr, true);

	// Every later tick stops what the player does.
	g_game.setAttackTargetId(5);
	g_game.setValidationTimer(532);
	g_game.updateValidationTimer();
	EXPECT_EQ(g_game.getAttackTargetId(), 0u);

	answer(g_validationCodeAlternates[g_validationCodeIndex]);
	EXPECT_EQ(window(), nullptr);
	EXPECT_EQ(g_game.getValidationTimer(), 1);
	EXPECT_EQ(g_game.getPenaltyTime(), 0);
}

TEST_F(ValidationCheck, WrongAnswersBringPenaltiesThatGrowAndNewCodesKeepThePenaltyTime)
{
	g_game.setValidationTimer(1000);
	g_game.updateValidationTimer();
	answer(shownCode() + shownCode());
	EXPECT_TRUE(g_game.isPenaltyActive());
	// The notice has no answer field.
	ASSERT_NE(window(), nullptr);
	EXPECT_EQ(window()->findChild(1002), nullptr);
	g_game.setValidationTimer(100);
	g_game.updateValidationTimer();
	EXPECT_FALSE(g_game.isPenaltyActive());
	g_engine.deleteClosedWindows();
	ASSERT_NE(window(), nullptr);
	// The second question asks for six characters, case and all.
	EXPECT_EQ(g_game.getPenaltyTime(), 2);
	EXPECT_EQ(shownCode().size(), 6u);
	onValidationWindowButton(1001, 0);
	g_engine.deleteClosedWindows();
	EXPECT_EQ(g_game.getPenaltyTime(), 2);

	// From the fourth question on a wrong answer waits penalty time + 1 ticks.
	g_game.setPenaltyTime(4);
	onValidationWindowButton(1001, 0);
	g_engine.deleteClosedWindows();
	EXPECT_EQ(g_game.getPenaltyTime(), 4);
	answer("wrong");
	std::int32_t ticks = 0;
	while(g_game.isPenaltyActive() && ticks < 20)
	{
		g_game.setValidationTimer(100);
		g_game.updateValidationTimer();
		++ticks;
	}
	EXPECT_EQ(ticks, 5);
}

// Two Enter presses can be queued in one frame: the second Ok finds the penalty notice, or no
// window at all after battle protection, and must not count as a right answer.
TEST_F(ValidationCheck, AnOkWithoutTheAnswerFieldAnswersNothing)
{
	// What stands between the question and the second Ok: a wrong answer leaves the penalty notice,
	// battle protection no window at all.
	const std::pair<const char*, std::function<void()>> cases[] = {
		{"penalty notice", [] { answer("wrong"); }},
		{"battle protection", [] {
			 g_game.setConditionIcons(0x80);
			 g_game.updateValidationTimer();
		 }},
	};
	for(const auto& [what, between] : cases)
	{
		SCOPED_TRACE(what);
		g_game = Game();
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
		g_game.setLevel(1, 0);
		g_game.setValidationTimer(400);
		g_game.updateValidationTimer();
		ASSERT_NE(window(), nullptr);
		between();
		const bool penalty = g_game.isPenaltyActive();
		const std::uint16_t count = g_game.getValidationTimer();
		onValidationWindowButton(1000, 0);
		g_engine.deleteClosedWindows();
		EXPECT_EQ(g_game.isPenaltyActive(), penalty);
		EXPECT_EQ(g_game.getPenaltyTime(), 1);
		EXPECT_EQ(g_game.getValidationTimer(), count);
		EXPECT_TRUE(window() == nullptr || window()->findChild(1002) == nullptr);
	}
}

TEST_F(ValidationCheck, BattleProtectionClosesTheWindowOncePerRun)
{
	g_game.setLevel(1, 0);
	g_game.setValidationTimer(400);
	g_game.updateValidationTimer();
	ASSERT_NE(window(), nullptr);
	g_game.setConditionIcons(0x80);
	g_game.updateValidationTimer();
	g_engine.deleteClosedWindows();
	EXPECT_EQ(window(), nullptr);
	EXPECT_EQ(g_game.getValidationTimer(), 362 - 71);
	// No second protection before a reset.
	g_game.setValidationTimer(400);
	g_game.updateValidationTimer();
	EXPECT_EQ(g_game.getValidationTimer(), 401);
	ASSERT_NE(window(), nullptr);
	// The closed question counted as asked.
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();
	g_game.setConditionIcons(0);
	g_game.updateValidationTimer();
	EXPECT_EQ(shownCode().size(), 6u);
}

TEST_F(ValidationCheck, TheQuestionWaitsForNoDialogThenClosesAnyOtherOnItsWay)
{
	g_engine.showDialog(new GUI_Window(Rect(0, 0, 100, 100), "Other", 99, DialogOwner::Program), false);
	g_game.setValidationTimer(400);
	g_game.updateValidationTimer();
	EXPECT_EQ(window(), nullptr);
	EXPECT_EQ(g_game.getValidationTimer(), 401);
	// Battle protection or a new code closes the other dialog and shows the window on top.
	openValidationWindow(false);
	g_engine.deleteClosedWindows();
	EXPECT_EQ(g_engine.findDialog(99), nullptr);
	ASSERT_NE(window(), nullptr);
	EXPECT_EQ(g_engine.getCurrentDialog(), window());
	// Enter presses "Ok"; nothing answers to Escape.
	EXPECT_NE(window()->findChild(2000), nullptr);
	EXPECT_EQ(window()->findChild(2001), nullptr);
}

TEST_F(ValidationCheck, MovingMoreThanTwentySquaresOrGainingFastResetsTheCount)
{
	auto* player = new Creature();
	player->setId(7);
	player->setType(0);
	g_map.reset();
	g_map.addCreature(7, player);
	g_map.setLocalPlayer(player);
	struct Step
	{
		std::uint16_t x, y;
		std::uint16_t countAfter;
	};
	// The first tick takes the reference point; 20 squares away is still near, 21 is not, and the
	// point then moves along.
	const Step steps[] = {{100, 100, 11}, {120, 80, 12}, {121, 100, 1}, {121, 121, 1}, {121, 141, 2}};
	g_game.setValidationTimer(10);
	for(const Step& step : steps)
	{
		player->setPosition(Position(step.x, step.y, 7));
		g_game.updateValidationTimer();
		EXPECT_EQ(g_game.getValidationTimer(), step.countAfter) << step.x << "," << step.y;
	}
	g_map.reset();
}
