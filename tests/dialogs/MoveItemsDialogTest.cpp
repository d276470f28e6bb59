#include "InGameDialogFixture.h"
#include "support/GameWire.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "gui/GUI_ScrollBar.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/MoveItemsDialog.h"
#include "world/ItemUI.h"
#include "world/ThingType.h"
#include "world/ThingTypeDatabase.h"

namespace
{
const std::uint16_t STACKABLE_ID = 3031;

using Sent = std::vector<std::string>;

class MoveItems : public InGameDialog
{
protected:
	void SetUp() override
	{
		InGameDialog::SetUp();
		std::vector<ThingType>& items = g_thingTypes.m_types[THING_CATEGORY_ITEM];
		items.resize(STACKABLE_ID + 1);
		items[STACKABLE_ID].m_id = STACKABLE_ID;
		items[STACKABLE_ID].m_category = THING_CATEGORY_ITEM;
		items[STACKABLE_ID].m_flags |= ThingFlag::Stackable;
	}

	void TearDown() override
	{
		InGameDialog::TearDown();
		g_thingTypes.unload();
	}

	// Drags `count` of item `itemId` from (101, 100, 7), stack position 2, onto (102, 101, 7).
	static GUI_Window* open(std::uint16_t count, std::uint16_t itemId = STACKABLE_ID)
	{
		ThingLocation& source = g_engine.getThingLocation(0);
		source.m_position = Position{101, 100, 7};
		source.m_thingId = itemId;
		source.m_stackPos = 2;
		ThingLocation& target = g_engine.getThingLocation(1);
		target.m_position = Position{102, 101, 7};
		target.m_thingId = count;
		openMoveItemsDialog();
		GUI_Window* window = g_engine.getCurrentDialog();
		EXPECT_EQ(currentDialogType(), MOVE_ITEMS_DIALOG_TYPE);
		// The first frame gives the preview the keyboard.
		preview(window)->render();
		drainEvents();
		return window;
	}

	static GUI_ScrollBar* scrollBar(const GUI_Window* window)
	{
		return dynamic_cast<GUI_ScrollBar*>(window->findChild(1003));
	}

	static GUI_ItemMove* preview(const GUI_Window* window)
	{
		return dynamic_cast<GUI_ItemMove*>(window->findChild(1005));
	}

	static std::uint16_t previewCount(const GUI_Window* window) { return preview(window)->getItem()->getCount(); }

	// A key with modifiers; the deferred events it caused, and theirs, are handled.
	static void press(SDL_Keycode key, std::uint16_t modifiers = 0)
	{
		SDL_KeyboardEvent event = {};
		event.type = SDL_KEYDOWN;
		event.state = SDL_PRESSED;
		event.keysym.sym = key;
		event.keysym.mod = modifiers;
		g_engine.getCurrentDialog()->onKeyDown(event);
		// A typed number reaches the scroll bar in one round and the bar's report in the next.
		drainEvents();
		drainEvents();
	}

	// Text typed, as SDL hands it on in UTF-8; the deferred events it caused, and theirs, are handled.
	static void type(const char* text)
	{
		g_engine.getCurrentDialog()->onTextInput(text);
		drainEvents();
		drainEvents();
	}

	static std::string sentMove(std::uint16_t count)
	{
		// The count is one byte wide without the 16-bit count feature.
		return GameWire::describe({0x78, 101, 0, 100, 0, 7, 0xD7, 0x0B, 2, 102, 0, 101, 0, 7, std::uint8_t(count)});
	}
};
}

TEST_F(MoveItems, OpensWithTheWholeStackChosenAndOkSendsIt)
{
	GUI_Window* window = open(2);
	EXPECT_EQ(window->getTitle(), "Move Items");
	EXPECT_TRUE(window->getRect().w == 245 && window->getRect().h == 130);
	EXPECT_TRUE(childRect(window, 1005) == Rect(17, 30, 32, 32));
	EXPECT_TRUE(childRect(window, 1003) == Rect(60, 60, 169, 12));
	EXPECT_EQ(scrollBar(window)->getMaximum(), 1);
	EXPECT_EQ(scrollBar(window)->getValue(), 1);
	EXPECT_EQ(previewCount(window), 2);
	EXPECT_EQ(labelTexts(window), Sent{"Set or type the number of\nitems you want to move."});
	press(SDLK_RETURN);
	EXPECT_EQ(g_engine.findDialog(MOVE_ITEMS_DIALOG_TYPE), nullptr);
	EXPECT_EQ(takeSent(), Sent{sentMove(2)});

	open(5);
	press(SDLK_ESCAPE);
	EXPECT_EQ(g_engine.findDialog(MOVE_ITEMS_DIALOG_TYPE), nullptr);
	EXPECT_TRUE(takeSent().empty());
}

TEST_F(MoveItems, OpeningAgainReplacesTheDialog)
{
	GUI_Window* first = open(10);
	GUI_Window* second = open(4);
	EXPECT_NE(first, second);
	EXPECT_EQ(g_engine.findDialog(MOVE_ITEMS_DIALOG_TYPE), second);
	EXPECT_EQ(scrollBar(second)->getMaximum(), 3);
	press(SDLK_ESCAPE);
	EXPECT_EQ(g_engine.findDialog(MOVE_ITEMS_DIALOG_TYPE), nullptr);
}

// The count is what the player typed; the keys' codes play no part (a key that types a digit also
// sends its code, and on AZERTY the key of a digit types another character unshifted).
TEST_F(MoveItems, TypedDigitsChooseTheCountWithinTheStack)
{
	struct Case
	{
		const char* name;
		std::uint16_t stack;
		std::vector<const char*> typed;
		std::uint32_t gap;
		std::uint16_t chosen;
	};
	const Case cases[] = {
		{"zero alone", 25, {"0"}, 100, 1},
		{"two digits quickly", 25, {"1", "2"}, 499, 12},
		{"two digits in one text", 25, {"12"}, 100, 12},
		{"a letter between digits", 25, {"1", "\xc3\xa9", "x", "2"}, 100, 12},
		{"above the stack", 25, {"9", "9", "9"}, 100, 25},
		{"a pause starts anew", 25, {"1", "2"}, 500, 2},
		// The typed number stops growing below 100000, however many digits follow.
		{"many digits", 65535, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "1", "2", "3"}, 100, 65535},
	};
	for(const Case& test : cases)
	{
		g_tickStamp = 10000;
		GUI_Window* window = open(test.stack);
		for(const char* text : test.typed)
		{
			g_tickStamp += test.gap;
			type(text);
		}
		EXPECT_EQ(scrollBar(window)->getValue() + 1, test.chosen) << test.name;
		EXPECT_EQ(previewCount(window), test.chosen) << test.name;
		press(SDLK_RETURN);
		EXPECT_EQ(takeSent(), Sent{sentMove(test.chosen)}) << test.name;
	}
}

// A key that types a digit sends its code and then the text it typed: only the text counts, once.
TEST_F(MoveItems, ADigitKeyCountsOnlyByWhatItTypes)
{
	g_tickStamp = 10000;
	GUI_Window* window = open(25);
	press(SDLK_3);
	press(SDLK_KP_3);
	EXPECT_EQ(scrollBar(window)->getValue(), 24);
	type("3");
	EXPECT_EQ(scrollBar(window)->getValue() + 1, 3);
}

TEST_F(MoveItems, ModifiersMakeThePreviewIgnoreKeys)
{
	for(const std::uint16_t modifiers : {std::uint16_t(KMOD_SHIFT), std::uint16_t(KMOD_CTRL),
			std::uint16_t(KMOD_ALT), std::uint16_t(KMOD_GUI)})
	{
		g_tickStamp = 10000;
		GUI_Window* window = open(25);
		for(SDL_Keycode key : {SDLK_3, SDLK_LEFT, SDLK_RETURN, SDLK_ESCAPE})
		{
			g_tickStamp += 100;
			press(key, modifiers);
		}
		EXPECT_EQ(g_engine.getCurrentDialog(), window) << modifiers;
		EXPECT_EQ(scrollBar(window)->getValue(), 24) << modifiers;
		EXPECT_TRUE(takeSent().empty()) << modifiers;
	}
}

TEST_F(MoveItems, ArrowsStepTheScrollBarWithinItsRange)
{
	GUI_Window* window = open(3);
	press(SDLK_RIGHT);
	EXPECT_EQ(scrollBar(window)->getValue(), 2);
	press(SDLK_LEFT);
	press(SDLK_LEFT);
	EXPECT_EQ(scrollBar(window)->getValue(), 0);
	EXPECT_EQ(previewCount(window), 1);
	// At the end of the range nothing changes and nothing is reported.
	preview(window)->setCount(7);
	press(SDLK_LEFT);
	EXPECT_EQ(scrollBar(window)->getValue(), 0);
	EXPECT_EQ(previewCount(window), 7);
	press(SDLK_UP);
	EXPECT_EQ(scrollBar(window)->getValue(), 0);
}

TEST_F(MoveItems, ThePreviewTakesTheFocusBackOnTheNextFrame)
{
	GUI_Window* window = open(10);
	GUI_ItemMove* item = preview(window);
	EXPECT_EQ(window->getFocus(), item);
	// A press on the scroll bar's left arrow moves the focus there and steps the value.
	const Rect& bar = scrollBar(window)->getRect();
	window->onLButtonDown(bar.x + 3, bar.y + 3);
	window->onLButtonUp(bar.x + 3, bar.y + 3);
	drainEvents();
	EXPECT_EQ(window->getFocus(), scrollBar(window));
	EXPECT_EQ(previewCount(window), 9);
	item->render();
	drainEvents();
	EXPECT_EQ(window->getFocus(), item);
	g_tickStamp += 1000;
	type("4");
	EXPECT_EQ(previewCount(window), 4);
}

TEST_F(MoveItems, AnUnknownItemStillSendsTheChosenCount)
{
	GUI_Window* window = open(6, 4000);
	EXPECT_EQ(preview(window)->getItem(), nullptr);
	g_tickStamp += 1000;
	type("3");
	press(SDLK_RETURN);
	EXPECT_EQ(takeSent(), Sent{"sent 78 65 00 64 00 07 a0 0f 02 66 00 65 00 07 03"});
}

TEST_F(MoveItems, IgnoresEventsWhileAnotherDialogIsCurrent)
{
	open(5);
	auto* other = new GUI_Window(Rect(0, 0, 100, 100), "Other", 12, DialogOwner::Program);
	g_engine.showDialog(other, true);
	for(const std::uint32_t event : {1000u, 1001u, 1002u, 1003u, 1004u})
		onMoveItemsDialog(event, 0);
	EXPECT_TRUE(takeSent().empty());
	EXPECT_NE(g_engine.findDialog(MOVE_ITEMS_DIALOG_TYPE), nullptr);
}
