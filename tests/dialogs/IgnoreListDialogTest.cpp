/*
 * Exercises the ignore list dialog, which edits g_ignoreListCopy and g_whiteListCopy and writes
 * them to the engine only on "Ok" (event 1001), while event 1000 drops them. The helpers set a
 * widget's state, call onIgnoreListDialog as that widget would, and drain the queue so that
 * follow-up events are handled before a check. The engine's lists and switches outlive a test, so
 * reset runs before and after each one.
 */
#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "gui/GUI_CheckBox.h"
#include "gui/GUI_ListBox.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/IgnoreListDialog.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{

class IgnoreListDialog : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
		reset();
	}
	void TearDown() override
	{
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
		reset();
		SDL_Quit();
	}
	static void reset()
	{
		g_engine.getIgnoreList().clear();
		g_engine.getWhiteList().clear();
		g_engine.setIgnoreListActive(true);
		g_engine.setIgnoreYelling(false);
	}

	static GUI_Window& dialog() { return *g_engine.findDialog(IGNORE_LIST_DIALOG_TYPE); }
	template<typename Widget>
	static Widget& child(std::int32_t element)
	{
		// The dialog must be open and the element must be of the requested type, since the result
		// is dereferenced at once.
		return *dynamic_cast<Widget*>(dialog().findChild(element));
	}
	// The event as the widget reports it, then what it set off through the queue.
	static void event(std::uint32_t eventId, std::int32_t value = 0)
	{
		onIgnoreListDialog(eventId, value);
		drainEvents();
	}
	static void add(const std::string& name)
	{
		child<GUI_TextBox>(3000).setText(name, true);
		event(1009);
	}
	static void close()
	{
		event(1001);
		g_engine.deleteClosedWindows();
	}
};
}

TEST_F(IgnoreListDialog, AddSelectsTheNewRowAndThePermanentBoxRewritesIt)
{
	g_engine.getIgnoreList() = {{"zed", true}, {"Amy", false}};
	openIgnoreListDialog();
	// Sorted byte-wise, permanent names in dark red.
	EXPECT_EQ(child<GUI_ListBox>(1013).getItems(), (std::vector<std::string>{"Amy", "\x0e\xc0\x01\x01zed"}));

	add("Bob");
	// The new name goes to the end, row 2 after "Amy" and "zed", and is not sorted in while the
	// dialog is open.
	EXPECT_EQ(child<GUI_ListBox>(1013).getSelection(), 2);
	EXPECT_FALSE(child<GUI_CheckBox>(1004).isChecked());
	child<GUI_CheckBox>(1004).setChecked(true);
	drainEvents();
	EXPECT_EQ(child<GUI_ListBox>(1013).getItems().back(), "\x0e\xc0\x01\x01"
														   "Bob");
	// Duplicates: the later entry's flag wins after "Ok".
	add("Bob");
	// Names that could break the settings, and the empty name, are refused.
	for(const char* hostile : {"", "Eve\",\"Zed", "A,B", "C{", "D}"})
		add(hostile);
	// The copy holds zed, Amy and Bob twice: duplicates are kept until "Ok", and the five refused
	// names added nothing.
	EXPECT_EQ(g_ignoreListCopy.size(), 4u);
	close();
	// The first Bob was made permanent, but the second was added without the flag, so the single
	// Bob that remains is not permanent.
	EXPECT_EQ(g_engine.getIgnoreList(), (NameList{{"zed", true}, {"Amy", false}, {"Bob", false}}));
	EXPECT_TRUE(g_ignoreListCopy.empty());
}

TEST_F(IgnoreListDialog, DeleteAndPermanentNeedASelectionAndCancelDiscardsAll)
{
	g_engine.getWhiteList() = {{"\xC4nn", false}};
	openIgnoreListDialog();
	// With no row selected, neither the delete event nor the permanent box may change the entry;
	// it is still there, unchanged, below.
	event(1012);
	child<GUI_CheckBox>(1005).setChecked(true);
	drainEvents();
	EXPECT_EQ(g_whiteListCopy[0].m_permanent, false);
	// A double click puts the name into the field as it was typed.
	event(1014, ~0);
	// The list reports a double click as the complement of the row, so ~0 means row 0.
	EXPECT_EQ(child<GUI_TextBox>(3001).getText(), "\xC4nn");
	child<GUI_ListBox>(1014).setSelection(0);
	drainEvents();
	// The same event that did nothing before now deletes the name, because row 0 is selected.
	event(1012);
	EXPECT_TRUE(g_whiteListCopy.empty());
	child<GUI_CheckBox>(1006).setChecked(true);
	event(1000);
	g_engine.deleteClosedWindows();
	// The name deleted from the copy is still in the engine's list, and the yelling switch set
	// before the cancel was dropped as well.
	EXPECT_EQ(g_engine.getWhiteList(), (NameList{{"\xC4nn", false}}));
	EXPECT_FALSE(g_engine.getIgnoreYelling());

	// "Ok" takes the switches.
	openIgnoreListDialog();
	child<GUI_CheckBox>(1002).setChecked(false);
	child<GUI_CheckBox>(1006).setChecked(true);
	drainEvents();
	close();
	EXPECT_FALSE(g_engine.isIgnoreListActive());
	EXPECT_TRUE(g_engine.getIgnoreYelling());
}
