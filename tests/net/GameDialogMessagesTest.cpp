#include "NetFixture.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_ListBox.h"
#include "gui/GUI_Window.h"
#include "support/EngineTestAccess.h"
#include "support/HeapBytes.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/OutfitDialog.h"
#include "ui/dialogs/TutorialHints.h"
#include "ui/panels/VipList.h"
#include "world/Automap.h"
#include "world/Map.h"
#include "world/ScreenText.h"
#include "world/ThingTypeDatabase.h"

#include <gtest/gtest.h>

namespace
{
using Bytes = std::vector<std::uint8_t>;

const std::uint16_t BOOK = 100;
const std::uint16_t NO_TYPE = 5000;

// The messages that open dialogs and fill lists, fed through the real dispatch; each test looks at
// the dialog that opened or the list that changed.
class GameDialogMessages : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_savedVersion = g_clientVersion;
		auto& items = g_thingTypes.m_types[THING_CATEGORY_ITEM];
		items.clear();
		items.resize(BOOK + 1);
		for(std::uint16_t id = 0; id < items.size(); ++id)
		{
			items[id].m_id = id;
			items[id].m_category = THING_CATEGORY_ITEM;
		}
		g_engine.closeDialogs();
		clearVipData();
	}

	void TearDown() override
	{
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
		clearVipData();
		setVipGroups({}, 0);
		g_thingTypes.m_types[THING_CATEGORY_ITEM].clear();
		g_clientVersion = m_savedVersion;
		g_game.setupFeatures(g_clientVersion, g_clientVersion);
	}

	// Parses the messages, which must read exactly their own fields, and returns the dialog of the
	// type they opened, or null.
	static GUI_Window* parseAndFind(std::uint32_t version, const Bytes& messages, std::int32_t dialogType)
	{
		EXPECT_TRUE(parseAligned(version, messages));
		return g_engine.findDialog(dialogType);
	}

	static const GUI_ListBox* findList(const GUI_Window* window)
	{
		for(GUI_Element* child : window->getChildren())
		{
			if(auto* list = dynamic_cast<const GUI_ListBox*>(child))
				return list;
		}
		return nullptr;
	}

	std::uint32_t m_savedVersion = 772;
};

Bytes withString(Bytes bytes, const std::string& text)
{
	addString(bytes, text);
	return bytes;
}
}

TEST_F(GameDialogMessages, DeathReadsTypeAndPenaltyByFeature)
{
	struct Case
	{
		std::uint32_t m_version;
		Bytes m_fields;
		const char* m_reductionLine; // null: the dialog shows none
	};
	const Case cases[] = {
		// Before the penalty byte every death is a full one.
		{850, {}, nullptr},
		{862, {70}, "This death penalty has been reduced by 30%"},
		{1055, {0, 100}, nullptr},
		// Another death type carries no penalty byte.
		{1055, {1}, "This death penalty has been reduced by 100%"},
		// From 1121 a flag follows.
		{1121, {0, 40, 1}, "This death penalty has been reduced by 60%"},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.m_version);
		Bytes message = {0x28};
		message.insert(message.end(), test.m_fields.begin(), test.m_fields.end());
		const GUI_Window* dialog = parseAndFind(test.m_version, message, DEATH_DIALOG_TYPE);
		ASSERT_NE(dialog, nullptr);
		EXPECT_EQ(g_map.getScreenText(0).getLastText(), "You are dead.");
		EXPECT_EQ(windowText(dialog).find("reduced") != std::string::npos, test.m_reductionLine != nullptr);
		if(test.m_reductionLine)
			EXPECT_NE(windowText(dialog).find(test.m_reductionLine), std::string::npos);
		g_engine.closeDialogs();
	}
}

TEST_F(GameDialogMessages, TextWindowAndEditList)
{
	// Without the writer feature no date is read; an unknown item is logged and the text still shows.
	LogCapture log;
	Bytes text = {0x96};
	appendU32(text, 9);
	appendU16(text, NO_TYPE);
	appendU16(text, 200);
	addString(text, "Dear diary");
	addString(text, "Mira");
	const GUI_Window* window = parseAndFind(772, text, TEXT_DIALOG_TYPE);
	ASSERT_NE(window, nullptr);
	EXPECT_EQ(window->getTitle(), "Show Text");
	EXPECT_NE(windowText(window).find("Mira"), std::string::npos);
	ASSERT_FALSE(log.getLines().empty());
	EXPECT_NE(log.getLines()[0].find("[ProtocolGame::parseEditTextWindow] Item not found(ThingID: 5000)."),
		std::string::npos);
	g_engine.closeDialogs();

	// With it a date follows the writer.
	Bytes dated = {0x96};
	appendU32(dated, 9);
	appendU16(dated, BOOK);
	appendU16(dated, 200);
	addString(dated, "Chapter one");
	addString(dated, "Mira");
	addString(dated, "12.3.");
	window = parseAndFind(790, dated, TEXT_DIALOG_TYPE);
	ASSERT_NE(window, nullptr);
	EXPECT_NE(windowText(window).find("12.3."), std::string::npos);
	g_engine.closeDialogs();

	Bytes list = {0x97, 1};
	appendU32(list, 77);
	addString(list, "Ann\nBo");
	window = parseAndFind(772, list, TEXT_DIALOG_TYPE);
	ASSERT_NE(window, nullptr);
	EXPECT_EQ(window->getTitle(), "Edit List");
}

TEST_F(GameDialogMessages, OutfitWindowByGeneration)
{
	// Before lists: a range of look types, each "Your Character"; the current look type 130, with
	// no addons and no mount yet.
	Bytes range = {0xC8};
	appendU16(range, 130);
	range.insert(range.end(), {1, 2, 3, 4});
	appendU16(range, 128);
	appendU16(range, 134);
	ASSERT_NE(parseAndFind(772, range, OUTFIT_DIALOG_TYPE), nullptr);
	ASSERT_EQ(outfitDialogOutfits.size(), 7u);
	for(std::size_t i = 0; i < outfitDialogOutfits.size(); ++i)
	{
		EXPECT_EQ(outfitDialogOutfits[i].m_lookType, 128 + i);
		EXPECT_EQ(outfitDialogOutfits[i].m_name, "Your Character");
		EXPECT_EQ(outfitDialogOutfits[i].m_addons, 0);
	}
	EXPECT_EQ(outfitDialogLookType, 130);
	EXPECT_EQ(outfitDialogColors[3], 4);
	g_engine.closeDialogs();

	// One-byte look types before 770; a range up to the last look type ends, and an empty range
	// gives no outfit.
	ASSERT_NE(parseAndFind(760, {0xC8, 250, 0, 0, 0, 0, 250, 255}, OUTFIT_DIALOG_TYPE), nullptr);
	EXPECT_EQ(outfitDialogOutfits.size(), 6u);
	g_engine.closeDialogs();
	Bytes whole = {0xC8};
	appendU16(whole, 5);
	whole.insert(whole.end(), {0, 0, 0, 0});
	appendU16(whole, 0);
	appendU16(whole, 0xFFFF);
	ASSERT_NE(parseAndFind(772, whole, OUTFIT_DIALOG_TYPE), nullptr);
	EXPECT_EQ(outfitDialogOutfits.size(), 65536u);
	g_engine.closeDialogs();
	EXPECT_NE(parseAndFind(760, {0xC8, 5, 0, 0, 0, 0, 9, 8}, OUTFIT_DIALOG_TYPE), nullptr);
	// Only the current look type is offered then.
	EXPECT_EQ(outfitDialogOutfits.size(), 1u);
	g_engine.closeDialogs();

	// 1184: one-byte counts; 1185: two-byte counts, a mode per entry (mode 1 with four more bytes)
	// and a trailer.
	for(const std::uint32_t version : {1184u, 1185u})
	{
		SCOPED_TRACE(version);
		const bool late = version >= 1185;
		Bytes lists = {0xC8};
		appendU16(lists, 136);
		lists.insert(lists.end(), {10, 20, 30, 40, 3});
		appendU16(lists, 368);
		auto count = [&](std::uint16_t n) { late ? appendU16(lists, n) : lists.push_back(std::uint8_t(n)); };
		count(2);
		appendU16(lists, 136);
		addString(lists, "Knight");
		lists.push_back(3);
		if(late)
		{
			lists.push_back(1);
			appendU32(lists, 99);
		}
		appendU16(lists, 137);
		addString(lists, "Hunter");
		lists.push_back(0);
		if(late)
			lists.push_back(0);
		count(1);
		appendU16(lists, 368);
		addString(lists, "Racer");
		if(late)
		{
			lists.push_back(0);
			// Trailer kind 4 with one pair.
			lists.insert(lists.end(), {4, 1});
			appendU16(lists, 1);
			appendU16(lists, 2);
			appendU16(lists, 3);
		}
		ASSERT_NE(parseAndFind(version, lists, OUTFIT_DIALOG_TYPE), nullptr);
		ASSERT_EQ(outfitDialogOutfits.size(), 2u);
		EXPECT_EQ(outfitDialogOutfits[1].m_name, "Hunter");
		EXPECT_EQ(outfitDialogOutfits[0].m_addons, 3);
		ASSERT_EQ(outfitDialogMounts.size(), 1u);
		EXPECT_EQ(outfitDialogMounts[0].m_name, "Racer");
		EXPECT_EQ(outfitDialogMount, 368);
		EXPECT_EQ(outfitDialogAddons, 3);
		g_engine.closeDialogs();
	}
}

TEST_F(GameDialogMessages, ARangeOffersEveryLookTypeInItAndStepsAcrossItsEnds)
{
	const std::uint32_t PREVIOUS = 1012;
	const std::uint32_t NEXT = 1015;
	struct Step
	{
		std::uint32_t m_event;
		std::uint16_t m_lookType;
		const char* m_name;
	};
	struct Case
	{
		std::uint32_t m_version;
		std::uint16_t m_current;
		std::uint16_t m_first, m_last;
		std::uint16_t m_shown;
		const char* m_shownName;
		std::vector<Step> m_steps;
	};
	const char* const ranged = "Your Character";
	const Case cases[] = {
		{772, 130, 128, 134, 130, ranged,
			{{NEXT, 131, ranged}, {NEXT, 132, ranged}, {NEXT, 133, ranged}, {NEXT, 134, ranged}, {NEXT, 128, ranged},
				{PREVIOUS, 134, ranged}}},
		// No outfit on: the first of the range, and every look type there is lies a step apart.
		{772, 0, 0, 0xFFFF, 0, ranged,
			{{PREVIOUS, 0xFFFF, ranged}, {PREVIOUS, 0xFFFE, ranged}, {NEXT, 0xFFFF, ranged}, {NEXT, 0, ranged},
				{NEXT, 1, ranged}}},
		// The current look type outside the range follows its end.
		{772, 200, 128, 130, 200, "Outfit",
			{{NEXT, 128, ranged}, {PREVIOUS, 200, "Outfit"}, {PREVIOUS, 130, ranged}, {NEXT, 200, "Outfit"}}},
		// One-byte look types; an empty range leaves the current look type alone.
		{760, 250, 250, 255, 250, ranged, {{PREVIOUS, 255, ranged}, {NEXT, 250, ranged}, {NEXT, 251, ranged}}},
		{760, 5, 9, 8, 5, "Outfit", {{NEXT, 5, "Outfit"}, {PREVIOUS, 5, "Outfit"}}},
	};
	auto shownName = [] {
		GUI_Window* dialog = g_engine.findDialog(OUTFIT_DIALOG_TYPE);
		auto* label = dialog ? dialog->findChildAs<GUI_Label>(1002) : nullptr;
		return label ? label->getText() : std::string();
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(std::to_string(&test - cases));
		const bool wide = test.m_version >= 770;
		Bytes message = {0xC8};
		auto lookType = [&](std::uint16_t value) { wide ? appendU16(message, value) : message.push_back(std::uint8_t(value)); };
		lookType(test.m_current);
		if(test.m_current == 0)
			appendU16(message, 0);
		else
			message.insert(message.end(), {1, 2, 3, 4});
		lookType(test.m_first);
		lookType(test.m_last);
		ASSERT_NE(parseAndFind(test.m_version, message, OUTFIT_DIALOG_TYPE), nullptr);
		EXPECT_EQ(outfitDialogLookType, test.m_shown);
		EXPECT_EQ(shownName(), test.m_shownName);
		for(const Step& step : test.m_steps)
		{
			onOutfitDialog(step.m_event, 1);
			EXPECT_EQ(outfitDialogLookType, step.m_lookType) << step.m_event;
			EXPECT_EQ(shownName(), step.m_name) << step.m_event;
		}
		g_engine.closeDialogs();
	}
	// No outfit on and an empty range: nothing to show.
	EXPECT_EQ(parseAndFind(760, {0xC8, 0, 0, 0, 9, 8}, OUTFIT_DIALOG_TYPE), nullptr);
}

TEST_F(GameDialogMessages, VipEntriesStatesAndGroups)
{
	// Without details on the wire the client's own note is used.
	g_engine.setVipData(0x10000001, "my friend", 4, true);
	Bytes add = {0xD2};
	appendU32(add, 0x10000001);
	addString(add, "Ann");
	add.push_back(1);
	parseAndCheckAlignment(772, add);
	ASSERT_EQ(getVipEntries().size(), 1u);
	EXPECT_EQ(getVipEntries()[0].description, "my friend");
	EXPECT_EQ(getVipEntries()[0].icon, 4u);
	EXPECT_TRUE(getVipEntries()[0].notify);
	EXPECT_TRUE(isVip("Ann"));
	EXPECT_FALSE(isVip("ann"));

	// Without a status byte a state message means online, and 0xD4 a logout; each is told on the
	// screen, the logout without a full stop.
	auto told = [] { return g_map.getScreenText(0).getLastText(); };
	parseAndCheckAlignment(772, bytesOf({0xD4, 0x01, 0x00, 0x00, 0x10}));
	EXPECT_EQ(getVipEntries()[0].status, 0);
	EXPECT_EQ(told(), "Ann has logged out");
	parseAndCheckAlignment(772, bytesOf({0xD3, 0x01, 0x00, 0x00, 0x10}));
	EXPECT_EQ(getVipEntries()[0].status, 1);
	EXPECT_EQ(told(), "Ann has logged in.");
	// A state for an id not on the list changes nothing.
	parseAndCheckAlignment(772, bytesOf({0xD3, 0x02, 0x00, 0x00, 0x10}));
	EXPECT_EQ(getVipEntries().size(), 1u);

	// With details, status bytes and groups.
	Bytes grouped = {0xD2};
	appendU32(grouped, 0x10000002);
	addString(grouped, "Bo");
	addString(grouped, "guild");
	appendU32(grouped, 7);
	grouped.insert(grouped.end(), {1, 2, 2, 1, 3});
	grouped.insert(grouped.end(), {0xD3, 0x02, 0x00, 0x00, 0x10, 2});
	grouped.insert(grouped.end(), {0xD4, 2, 1});
	addString(grouped, "Friends");
	grouped.insert(grouped.end(), {1, 3});
	addString(grouped, "Enemies");
	grouped.insert(grouped.end(), {0, 5});
	parseAndCheckAlignment(1110, grouped);
	ASSERT_EQ(getVipEntries().size(), 2u);
	const VipPlayers& bo = getVipEntries()[1];
	EXPECT_EQ(bo.description, "guild");
	EXPECT_EQ(bo.icon, 7u);
	EXPECT_EQ(bo.groups, (std::vector<std::uint8_t>{1, 3}));
	EXPECT_EQ(bo.status, 2);
	// The third state is never told.
	EXPECT_EQ(told(), "Ann has logged in.");
	ASSERT_EQ(getVipGroups().size(), 2u);
	EXPECT_EQ(getVipGroups()[1].name, "Enemies");
	EXPECT_EQ(getVipGroups()[1].id, 3);
	EXPECT_FALSE(getVipGroups()[1].editable);
	EXPECT_EQ(getVipGroupsLeft(), 5);
}

TEST_F(GameDialogMessages, TutorialHintOpensItsWindow)
{
	EXPECT_NE(parseAndFind(772, {0xDC, 1}, TUTORIAL_HINT_DIALOG_TYPE), nullptr);
}

// Hints arrive far faster than anyone reads them: a packet full of them leaves a few windows, a
// warning for each hint dropped, and the rest of the packet is read.
TEST_F(GameDialogMessages, APacketOfThirtyThousandTutorialHintsOpensOnlyAFewWindows)
{
	const std::size_t hintCount = 30000;
	Bytes hints;
	for(std::size_t i = 0; i < hintCount; ++i)
	{
		hints.push_back(0xDC);
		hints.push_back(std::uint8_t(i % 2 ? 21 : 200)); // a hint's dialog, and the unknown-hint dialog
	}
	LogCapture log;
	const double before = heapBytes();
	EXPECT_TRUE(parseAligned(772, hints));
	const std::size_t open = g_engine.countDialogs(TUTORIAL_HINT_DIALOG_TYPE);
	EXPECT_GE(open, 2u);
	EXPECT_LE(open, MAX_OPEN_TUTORIAL_HINTS);
	EXPECT_EQ(log.getLines().size(), hintCount - open);
	log.clear();
	// A window for every hint took 18 MB. The capture keeps the room its lines took, about 1 MB.
	EXPECT_LT(heapBytes() - before, 4 << 20);
}

// A server that sends the same VIP entry again and again, packet after packet, leaves one entry and
// keeps no record of each time it came.
TEST_F(GameDialogMessages, OneVipEntrySentAgainAndAgainKeepsItsRoom)
{
	Bytes packet;
	for(std::size_t i = 0; i < 5000; ++i)
	{
		packet.push_back(0xD2);
		appendU32(packet, 7);
		addString(packet, "Ann");
		packet.push_back(1);
	}
	ASSERT_TRUE(parseAligned(772, packet));
	const double before = heapBytes();
	for(std::size_t round = 0; round < 56; ++round)
		ASSERT_TRUE(parseAligned(772, packet));
	ASSERT_EQ(getVipEntries().size(), 1u);
	EXPECT_EQ(getVipEntries()[0].name, "Ann");
	// A record of each of the 280,000 takes about 4.5 MB.
	EXPECT_LT(heapBytes() - before, 1 << 20);
}

// A message that opens a box or the death dialog, repeated over a whole packet, leaves one window of
// each kind it opens, without building and closing windows for every repetition: the rest of the
// packet is still read.
TEST_F(GameDialogMessages, APacketOfARepeatedBoxDeathOrOutfitWindowOpensOneWindowOfEachKind)
{
	Bytes banned;
	addString(banned, "Your account is banned.");
	Bytes outdated;
	addString(outdated, "7.72");
	// Look type 130 in the colours 1 to 4, the range 128 to 134.
	const Bytes outfits = {0x82, 0, 1, 2, 3, 4, 0x80, 0, 0x86, 0};
	const struct
	{
		std::uint8_t m_opcode;
		Bytes m_body;
		std::int32_t m_dialogType;
		bool m_characterList;
	} cases[] = {
		{0x11, outdated, MESSAGE_DIALOG_TYPE, true},
		{0x14, banned, MESSAGE_DIALOG_TYPE, true},
		{0x15, banned, MESSAGE_DIALOG_TYPE, false},
		{0x18, {0}, MESSAGE_DIALOG_TYPE, false},
		{0x28, {}, DEATH_DIALOG_TYPE, false},
		{0xC8, outfits, OUTFIT_DIALOG_TYPE, false},
	};
	for(const auto& test : cases)
	{
		SCOPED_TRACE(int(test.m_opcode));
		Bytes repeated;
		for(std::size_t i = 0; i < 2000; ++i)
		{
			repeated.push_back(test.m_opcode);
			repeated.insert(repeated.end(), test.m_body.begin(), test.m_body.end());
		}
		g_engine.deleteClosedWindows();
		EXPECT_TRUE(parseAligned(772, repeated));
		EXPECT_LE(EngineTestAccess::closedDialogCount(g_engine), 1u);
		EXPECT_EQ(g_engine.countDialogs(test.m_dialogType), 1u);
		EXPECT_EQ(g_engine.countDialogs(CHARACTER_LIST_DIALOG_TYPE), test.m_characterList ? 1u : 0u);
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
	}
}

TEST_F(GameDialogMessages, QuestLogAndQuestLine)
{
	// An empty quest log still opens.
	const GUI_Window* log = parseAndFind(772, {0xF0, 0, 0}, QUEST_LOG_DIALOG_TYPE);
	ASSERT_NE(log, nullptr);
	ASSERT_NE(findList(log), nullptr);
	EXPECT_TRUE(findList(log)->getItems().empty());
	g_engine.closeDialogs();

	Bytes quests = {0xF0, 2, 0, 4, 0};
	addString(quests, "The Lost Ring");
	quests.insert(quests.end(), {1, 9, 0});
	addString(quests, "Wolves");
	quests.push_back(0);
	log = parseAndFind(772, quests, QUEST_LOG_DIALOG_TYPE);
	ASSERT_NE(log, nullptr);
	EXPECT_EQ(findList(log)->getItems(), (std::vector<std::string>{"The Lost Ring (completed)", "Wolves"}));
	EXPECT_EQ(findList(log)->getSelection(), -1);

	// A mission starts with a word only from 1121.
	for(const std::uint32_t version : {1120u, 1121u})
	{
		SCOPED_TRACE(version);
		Bytes line = {0xF1, 4, 0, 1};
		if(version >= 1121)
			appendU16(line, 77);
		addString(line, "Find the ring");
		addString(line, "It fell into the well.");
		const GUI_Window* window = parseAndFind(version, line, QUEST_LINE_DIALOG_TYPE);
		ASSERT_NE(window, nullptr);
		ASSERT_NE(findList(window), nullptr);
		EXPECT_EQ(findList(window)->getItems(), std::vector<std::string>{"Find the ring"});
		g_engine.closeDialogs();
	}
}

TEST_F(GameDialogMessages, ModalDialogBeforeAndFromChoices)
{
	// Below 970: buttons, then only the escape and enter bytes.
	Bytes early = {0xFA};
	appendU32(early, 5);
	addString(early, "Ferry");
	addString(early, "Travel to the isle?");
	early.push_back(2);
	addString(early, "Yes");
	early.push_back(1);
	addString(early, "No");
	early.insert(early.end(), {2, 2, 1});
	GUI_Window* dialog = parseAndFind(960, early, MODAL_DIALOG_TYPE);
	ASSERT_NE(dialog, nullptr);
	EXPECT_EQ(dialog->getTitle(), "Ferry");
	EXPECT_EQ(findList(dialog), nullptr);
	// The first byte is the button Escape presses ("No", the second from the right), the second the
	// one Enter presses ("Yes", the rightmost).
	const GUI_Element* escape = dialog->findChild(2001);
	const GUI_Element* enter = dialog->findChild(2000);
	ASSERT_NE(escape, nullptr);
	ASSERT_NE(enter, nullptr);
	EXPECT_LT(escape->getRect().x, enter->getRect().x);
	g_engine.closeDialogs();

	// From 970 a choice list and the priority byte; no buttons and no choices still open.
	Bytes choices = {0xFA};
	appendU32(choices, 6);
	addString(choices, "Destination");
	addString(choices, "Where to?");
	choices.insert(choices.end(), {0, 2});
	addString(choices, "North");
	choices.push_back(5);
	addString(choices, "South");
	choices.insert(choices.end(), {9, 0, 0, 1});
	dialog = parseAndFind(970, choices, MODAL_DIALOG_TYPE);
	ASSERT_NE(dialog, nullptr);
	ASSERT_NE(findList(dialog), nullptr);
	EXPECT_EQ(findList(dialog)->getItems(), (std::vector<std::string>{"North", "South"}));
	g_engine.closeDialogs();

	Bytes empty = withString({0xFA, 7, 0, 0, 0}, "Notice");
	addString(empty, "Nothing to choose.");
	empty.insert(empty.end(), {0, 0, 0, 0, 0});
	dialog = parseAndFind(1098, empty, MODAL_DIALOG_TYPE);
	ASSERT_NE(dialog, nullptr);
	EXPECT_NE(windowText(dialog).find("Nothing to choose."), std::string::npos);
}

TEST_F(GameDialogMessages, MapMarksReachTheAutomap)
{
	TempFolder folder;
	const std::string savedFolder = g_automapFolder;
	g_automapFolder = folder.path();
	g_automap.clear();
	auto marks = [](std::uint16_t x, std::uint16_t y, std::uint8_t z) {
		std::string text;
		for(const MapMark& mark : g_automap.getArea(x, y, z)->getMarks())
			text += std::to_string(mark.x) + "," + std::to_string(mark.y) + " " + std::to_string(mark.type) + " " +
				mark.description + ";";
		return text;
	};
	auto markMessage = [](std::uint8_t z, std::uint8_t type, const std::string& description) {
		Bytes message = {0xDD};
		appendU16(message, 1000);
		appendU16(message, 1001);
		message.push_back(z);
		message.push_back(type);
		addString(message, description);
		return message;
	};

	// Without the removal flag a mark is added or changed.
	parseAndCheckAlignment(772, markMessage(7, 3, "Ferry"));
	parseAndCheckAlignment(772, markMessage(7, 5, "Old ferry"));
	EXPECT_EQ(marks(1000, 1001, 7), "1000,1001 5 Old ferry;");
	// With it the flag decides.
	Bytes remove = markMessage(7, 5, "");
	remove.push_back(1);
	EXPECT_TRUE(parseAligned(772, remove, {FeatureMapMarkRemoval}));
	EXPECT_EQ(marks(1000, 1001, 7), "");
	// A floor above 15 is dropped with a line.
	LogCapture log;
	parseAndCheckAlignment(772, markMessage(16, 1, "Deep"));
	EXPECT_FALSE(log.getLines().empty());

	// From 1180 automap data of many kinds; only kind 0 is a mark, the others are read past.
	Bytes data = {0xDD, 0};
	appendU16(data, 2000);
	appendU16(data, 2001);
	data.insert(data.end(), {6, 2});
	addString(data, "Camp");
	data.insert(data.end(), {0xDD, 1, 1, 0, 1, 0, 2, 3, 1, 0, 4, 0, 0, 0});
	data.insert(data.end(), {0xDD, 5, 1, 0, 2, 1, 0xE8, 3, 0xE9, 3, 7, 1});
	data.insert(data.end(), {0xDD, 7, 1, 9, 0, 1, 4, 0, 1, 2});
	data.insert(data.end(), {0xDD, 9, 1, 2, 3, 4, 5, 6, 7, 8, 1, 5, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8});
	data.insert(data.end(), {0xDD, 10, 3, 0, 0xDD, 11});
	parseAndCheckAlignment(1180, data);
	EXPECT_EQ(marks(2000, 2001, 6), "2000,2001 2 Camp;");

	g_automap.clear();
	g_automapFolder = savedFolder;
}

// A player's marks arrive in the login burst, one message each: a packet of 40 marks in 40 areas on
// a fresh start reads no more areas than any packet may, and the frames after it record the rest.
TEST_F(GameDialogMessages, APacketOfMarksInManyAreasLosesNone)
{
	TempFolder folder;
	const std::string savedFolder = g_automapFolder;
	g_automapFolder = folder.path();
	g_automap.clear();
	const std::uint16_t areas = 40;
	Bytes packet;
	for(std::uint16_t area = 0; area < areas; ++area)
	{
		packet.push_back(0xDD);
		appendU16(packet, std::uint16_t(area * 256 + 17));
		appendU16(packet, 300);
		packet.push_back(7);
		packet.push_back(std::uint8_t(area % 20));
		addString(packet, "Mark " + std::to_string(area));
	}
	parseAndCheckAlignment(1098, packet);
	EXPECT_LE(g_automap.getAreaCount(), Automap::NEW_AREAS_PER_PACKET);
	for(int frame = 0; frame < 2; ++frame)
		g_engine.update();
	for(std::uint16_t area = 0; area < areas; ++area)
	{
		SCOPED_TRACE(area);
		const MapMarks& marks = g_automap.getArea(std::uint16_t(area * 256), 300, 7)->getMarks();
		ASSERT_EQ(marks.size(), 1u);
		EXPECT_EQ(marks.front().x, area * 256 + 17);
		EXPECT_EQ(marks.front().y, 300);
		EXPECT_EQ(marks.front().type, area % 20);
		EXPECT_EQ(marks.front().description, "Mark " + std::to_string(area));
	}
	g_automap.clear();
	g_automapFolder = savedFolder;
}
