#include "InGameDialogFixture.h"

#include "engine/Engine.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_ListBox.h"
#include "gui/GUI_MultiTextBox.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/QuestLog.h"

namespace
{
using Sent = std::vector<std::string>;

const std::vector<QuestLogDetail> QUESTS = {{"The Lost Bell", 12, false}, {"Rats", 300, true}, {"Ferry", 65535, false}};
const std::vector<QuestLineDetail> MISSIONS = {{"Find it", "Look under the tower.", 1}, {"Ring it", "At dawn.", 2}};

GUI_ListBox* list(std::int32_t element)
{
	return dynamic_cast<GUI_ListBox*>(g_engine.getCurrentDialog()->findChild(element));
}

std::string description()
{
	auto* box = dynamic_cast<GUI_MultiTextBox*>(g_engine.getCurrentDialog()->findChild(1102));
	return box ? box->getText() : "<none>";
}

std::string questLineTitle()
{
	return InGameDialog::labelTexts(g_engine.getCurrentDialog()).at(0);
}
}

using QuestLog = InGameDialog;

TEST_F(QuestLog, RowsMarkCompletedQuestsAndNoneIsSelected)
{
	openQuestLog(-1, QUESTS);
	ASSERT_EQ(currentDialogType(), QUEST_LOG_DIALOG_TYPE);
	EXPECT_EQ(g_engine.getCurrentDialog()->getTitle(), "Quest Log");
	EXPECT_EQ(list(1002)->getItems(), (std::vector<std::string>{"The Lost Bell", "Rats (completed)", "Ferry"}));
	// Show and Enter ask for nothing before a quest is chosen.
	onQuestLog(1001, 0);
	pressKey(SDLK_RETURN);
	EXPECT_TRUE(takeSent().empty());
	EXPECT_EQ(currentDialogType(), QUEST_LOG_DIALOG_TYPE);
	// The id 65535 is no -1.
	openQuestLog(65535, QUESTS);
	EXPECT_EQ(list(1002)->getSelection(), 2);
}

TEST_F(QuestLog, ShowEnterAndADoubleClickAskForTheQuestLine)
{
	openQuestLog(-1, QUESTS);
	list(1002)->setSelection(1);
	onQuestLog(1002, 1); // a plain selection asks for nothing
	pressKey(SDLK_RETURN);
	onQuestLog(1001, 0);
	onQuestLog(1002, ~0);
	EXPECT_EQ(takeSent(), (Sent{"sent f1 2c 01", "sent f1 2c 01", "sent f1 0c 00"}));
	// The quest log stays open; Escape closes it.
	EXPECT_EQ(currentDialogType(), QUEST_LOG_DIALOG_TYPE);
	pressKey(SDLK_ESCAPE);
	EXPECT_EQ(g_engine.findDialog(QUEST_LOG_DIALOG_TYPE), nullptr);
}

TEST_F(QuestLog, RowsOutsideTheKeptListAskForNothing)
{
	openQuestLog(-1, QUESTS);
	// A late double click from a window with more rows, now replaced by a shorter list.
	openQuestLog(-1, {QUESTS[0]});
	onQuestLog(1002, ~2);
	onQuestLog(1002, ~2147483647);
	openQuestLog(-1, {});
	onQuestLog(1001, 0);
	onQuestLog(1002, ~0);
	EXPECT_TRUE(takeSent().empty());
}

TEST_F(QuestLog, TheQuestLineComesOnTopAndGoesBackToTheLog)
{
	openQuestLog(-1, QUESTS);
	openQuestLine(300, MISSIONS);
	ASSERT_EQ(currentDialogType(), QUEST_LINE_DIALOG_TYPE);
	EXPECT_EQ(g_engine.getCurrentDialog()->getTitle(), "Quest Line");
	EXPECT_EQ(questLineTitle(), "Rats");
	EXPECT_EQ(list(1101)->getSelection(), 0);
	EXPECT_EQ(description(), "Look under the tower.");
	// Single and double clicks show the mission's description; rows past the list change nothing.
	onQuestLog(1101, 1);
	EXPECT_EQ(description(), "At dawn.");
	onQuestLog(1101, ~0);
	EXPECT_EQ(description(), "Look under the tower.");
	onQuestLog(1101, 5);
	onQuestLog(1101, ~5);
	EXPECT_EQ(description(), "Look under the tower.");
	// The quest log ignores its events while the line is on top.
	onQuestLog(1002, ~0);
	onQuestLog(1000, 0);
	EXPECT_TRUE(takeSent().empty());
	pressKey(SDLK_ESCAPE);
	EXPECT_EQ(currentDialogType(), QUEST_LOG_DIALOG_TYPE);
}

TEST_F(QuestLog, AQuestLineOfAnUnknownQuestOrWithoutMissionsShowsEmptyTexts)
{
	openQuestLog(-1, QUESTS);
	openQuestLine(7, {});
	EXPECT_EQ(questLineTitle(), "");
	EXPECT_TRUE(list(1101)->getItems().empty());
	EXPECT_EQ(description(), "");
	onQuestLog(1101, 0);
	onQuestLog(1101, ~0);
	EXPECT_EQ(description(), "");
	onQuestLog(1100, 0);
	EXPECT_EQ(currentDialogType(), QUEST_LOG_DIALOG_TYPE);
}
