/*
 * Checks how Engine lines up dialogs: which one is current, which ones findDialog can still see,
 * and when a closed window is really destroyed. Each test builds its windows through the fixture,
 * passes them to showDialog and closes them in a different order. A probe child in each window
 * logs the window's name on destruction, which lets a test tell closing from deleting.
 */
#include "engine/Engine.h"
#include "gui/GUI_Element.h"
#include "gui/GUI_Window.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A child that writes its window's name into the log when its window deletes it.
class DeletionProbe : public GUI_Element
{
public:
	// The log is held by reference, so it has to outlive every window that carries a probe.
	DeletionProbe(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
	~DeletionProbe() override { m_log.push_back(m_name); }

private:
	std::string m_name;
	std::vector<std::string>& m_log;
};

class DialogStack : public ::testing::Test
{
protected:
	// Closing alone destroys nothing, so the second call is needed to free the windows. Both run
	// while the log still exists for the probes to write to.
	void TearDown() override
	{
		m_engine->closeDialogs();
		m_engine->deleteClosedWindows();
	}

	// The fixture keeps no pointer to the window; a test has to show it, or the clean-up in
	// TearDown cannot reach it. The type is the key that findDialog searches by.
	GUI_Window* dialog(const std::string& name, std::int32_t type)
	{
		auto* window = new GUI_Window(Rect(0, 0, 200, 100), name, type, DialogOwner::Program);
		window->addChild(new DeletionProbe(name, m_deleted));
		return window;
	}

	// Declared before the engine and therefore destroyed after it, so a probe deleted along with
	// the engine would still have a log.
	std::vector<std::string> m_deleted;
	std::unique_ptr<Engine> m_engine = std::make_unique<Engine>();
};
}

TEST_F(DialogStack, AModalDialogCoversTheCurrentOneAndClosingItBringsThatBack)
{
	GUI_Window* login = dialog("login", 1);
	GUI_Window* message = dialog("message", 12);
	// Not modal, yet it becomes current at once because no other dialog is showing.
	m_engine->showDialog(login, false);
	m_engine->showDialog(message, true);
	EXPECT_EQ(m_engine->getCurrentDialog(), message);
	EXPECT_EQ(m_engine->findDialog(1), login);

	m_engine->closeDialog(message);
	EXPECT_EQ(m_engine->getCurrentDialog(), login);
	EXPECT_EQ(m_engine->findDialog(12), nullptr);
}

TEST_F(DialogStack, NonModalDialogsWaitInTheOrderTheyWereShown)
{
	GUI_Window* current = dialog("current", 3);
	GUI_Window* first = dialog("first", 5);
	GUI_Window* second = dialog("second", 12);
	m_engine->showDialog(current, true);
	m_engine->showDialog(first, false);
	m_engine->showDialog(second, false);
	EXPECT_EQ(m_engine->getCurrentDialog(), current);
	// A waiting dialog is found by its type although another one is current.
	EXPECT_EQ(m_engine->findDialog(12), second);
	EXPECT_EQ(m_engine->findDialog(34), nullptr);

	m_engine->closeDialog(current);
	EXPECT_EQ(m_engine->getCurrentDialog(), first);
	m_engine->closeDialog(first);
	EXPECT_EQ(m_engine->getCurrentDialog(), second);
	m_engine->closeDialog(second);
	EXPECT_EQ(m_engine->getCurrentDialog(), nullptr);
}

TEST_F(DialogStack, ClosingAWaitingDialogLeavesTheCurrentOneAndTheRestOfTheLine)
{
	GUI_Window* current = dialog("current", 3);
	GUI_Window* first = dialog("first", 5);
	GUI_Window* second = dialog("second", 5);
	m_engine->showDialog(current, true);
	m_engine->showDialog(first, false);
	m_engine->showDialog(second, false);
	// Two waiting dialogs share type 5; the one shown earlier is found.
	EXPECT_EQ(m_engine->findDialog(5), first);

	m_engine->closeDialog(first);
	EXPECT_EQ(m_engine->getCurrentDialog(), current);
	EXPECT_EQ(m_engine->findDialog(5), second);
	m_engine->closeDialog(current);
	EXPECT_EQ(m_engine->getCurrentDialog(), second);
}

TEST_F(DialogStack, ClosedDialogsLiveUntilTheClosedWindowsAreDeletedAndASecondCloseIsHarmless)
{
	GUI_Window* current = dialog("current", 3);
	GUI_Window* waiting = dialog("waiting", 5);
	GUI_Window* other = dialog("other", 12);
	m_engine->showDialog(current, true);
	m_engine->showDialog(waiting, false);
	m_engine->showDialog(other, false);

	m_engine->closeDialog(current);
	m_engine->closeDialog(current);
	m_engine->closeDialog(nullptr);
	// The second close neither deleted nor dequeued anything.
	EXPECT_EQ(m_engine->getCurrentDialog(), waiting);
	EXPECT_EQ(m_engine->findDialog(12), other);
	m_engine->closeDialogs();
	// Already closed by closeDialogs, so this must not enter the window for deletion twice.
	m_engine->closeDialog(waiting);
	EXPECT_EQ(m_engine->getCurrentDialog(), nullptr);
	EXPECT_EQ(m_engine->findDialog(5), nullptr);
	EXPECT_TRUE(m_deleted.empty());

	m_engine->deleteClosedWindows();
	// Deletion follows the order of closing: current went first, then closeDialogs took the two
	// waiting ones in line order.
	EXPECT_EQ(m_deleted, (std::vector<std::string>{"current", "waiting", "other"}));
	m_engine->deleteClosedWindows();
	EXPECT_EQ(m_deleted.size(), 3u);
}
