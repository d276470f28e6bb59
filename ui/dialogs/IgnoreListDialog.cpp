/*
 * Lets the player edit the engine's ignore and white lists on working copies, so that the engine's
 * lists stay as they are until "Ok". Opening fills the two global vectors and builds the window
 * from them; the controls then report to onIgnoreListDialog, which picks the ignore or white
 * ListSide and hands it to a helper shared by both sides. Adding and deleting change the list box
 * and the vector together, because a row number is used directly as an index into the vector. "Ok"
 * writes switches and lists back through apply, and both "Ok" and "Cancel" empty the copies.
 */
#include "ui/dialogs/IgnoreListDialog.h"

#include "engine/Engine.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_CheckBox.h"
#include "gui/GUI_ListBox.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/DialogTypes.h"

#include <algorithm>
#include <unordered_map>

std::vector<Black_White_List> g_ignoreListCopy;
std::vector<Black_White_List> g_whiteListCopy;

namespace
{
enum Element : std::int32_t
{
	CANCEL = 1000,
	OK = 1001,
	IGNORE_ACTIVE = 1002,
	WHITE_ACTIVE = 1003,
	IGNORE_PERMANENT = 1004,
	WHITE_PERMANENT = 1005,
	IGNORE_YELLING = 1006,
	IGNORE_PRIVATE = 1007,
	ALLOW_VIPS = 1008,
	IGNORE_ADD = 1009,
	IGNORE_DELETE = 1010,
	WHITE_ADD = 1011,
	WHITE_DELETE = 1012,
	IGNORE_ROWS = 1013,
	WHITE_ROWS = 1014,
	IGNORE_NAME = 3000,
	WHITE_NAME = 3001,
};

// What the dialog's controls of one of the two lists are.
struct ListSide
{
	// A reference to one of the global copies, so edits made through a const ListSide still reach
	// that copy.
	std::vector<Black_White_List>& entries;
	Element rows;
	Element name;
	Element permanent;
};

ListSide ignoreSide()
{
	return {g_ignoreListCopy, IGNORE_ROWS, IGNORE_NAME, IGNORE_PERMANENT};
}

ListSide whiteSide()
{
	return {g_whiteListCopy, WHITE_ROWS, WHITE_NAME, WHITE_PERMANENT};
}

// A permanent name is drawn in dark red through the font's colour escape.
std::string rowText(const Black_White_List& entry)
{
	return entry.m_permanent ? std::string("\x0e\xc0\x01\x01") + entry.m_name : entry.m_name;
}

// Names that the settings file could not keep as one entry of a list.
bool isStorableName(const std::string& name)
{
	return !name.empty() && name.find_first_of("\",{}\r\n") == std::string::npos;
}

GUI_ListBox* listBox(const Rect& rect, Element element, const std::vector<Black_White_List>& entries)
{
	auto* list = new GUI_ListBox(rect, element);
	for(const Black_White_List& entry : entries)
		list->addItem(rowText(entry));
	// The element id doubles as the event id, which is why onIgnoreListDialog can switch on the
	// Element values.
	list->setHandler(onIgnoreListDialog, element);
	return interactive(list);
}

std::vector<Black_White_List> copyOf(const NameList& names)
{
	std::vector<Black_White_List> entries;
	for(const auto& [name, permanent] : names)
		entries.emplace_back(name, permanent);
	// Sorted before listBox adds the rows, so rows and entries start in the same order. The
	// comparison is by byte: "Zoe" comes before "adam".
	std::sort(entries.begin(), entries.end());
	return entries;
}

void emptyCopies()
{
	// Swapping with an empty temporary also gives the memory back, which clear() need not do.
	std::vector<Black_White_List>().swap(g_ignoreListCopy);
	std::vector<Black_White_List>().swap(g_whiteListCopy);
}

// A switch whose box is not found keeps the value passed as `unchanged`, here the engine's present
// setting.
bool isChecked(GUI_Window& dialog, Element element, bool unchanged)
{
	auto* box = dialog.findChildAs<GUI_CheckBox>(element);
	return box ? box->isChecked() : unchanged;
}

void apply(GUI_Window& dialog)
{
	g_engine.setIgnoreListActive(isChecked(dialog, IGNORE_ACTIVE, g_engine.isIgnoreListActive()));
	g_engine.setWhiteListActive(isChecked(dialog, WHITE_ACTIVE, g_engine.isWhiteListActive()));
	g_engine.setIgnoreYelling(isChecked(dialog, IGNORE_YELLING, g_engine.getIgnoreYelling()));
	g_engine.setIgnorePrivateMessages(isChecked(dialog, IGNORE_PRIVATE, g_engine.getIgnorePrivateMessages()));
	g_engine.setVipMessagesAllowed(isChecked(dialog, ALLOW_VIPS, g_engine.isVipMessagesAllowed()));
	for(auto [copy, names] : {std::pair{&g_ignoreListCopy, &g_engine.getIgnoreList()},
			std::pair{&g_whiteListCopy, &g_engine.getWhiteList()}})
	{
		// The engine's own list is emptied and refilled, so names deleted in the dialog disappear
		// from it. A name that stands twice in the copy is stored once, with the flag of the later
		// entry.
		names->clear();
		for(const Black_White_List& entry : *copy)
			(*names)[entry.m_name] = entry.m_permanent;
	}
}

bool isRow(const ListSide& side, std::int32_t row)
{
	// With three entries, rows 0 to 2 pass and -1 and 3 do not; an empty list has no valid row.
	return row >= 0 && std::size_t(row) < side.entries.size();
}

void setPermanent(GUI_Window& dialog, const ListSide& side, bool permanent)
{
	auto* list = dialog.findChildAs<GUI_ListBox>(side.rows);
	if(!list || !isRow(side, list->getSelection()))
		return;
	Black_White_List& entry = side.entries[std::size_t(list->getSelection())];
	entry.m_permanent = permanent;
	// The colour is part of the row's text, so the text must be set anew when the flag changes.
	list->setItem(list->getSelection(), rowText(entry));
}

void add(GUI_Window& dialog, const ListSide& side)
{
	auto* name = dialog.findChildAs<GUI_TextBox>(side.name);
	auto* list = dialog.findChildAs<GUI_ListBox>(side.rows);
	if(!name || !list)
		return;
	// An empty name, or one the settings could not keep as one entry, is refused.
	if(!isStorableName(name->getText()))
		return;
	// Appended to the end of both the vector and the list box, not sorted in, so that row and
	// entry numbers still agree. A new entry is not permanent, so its row is the bare name.
	side.entries.emplace_back(name->getText(), false);
	list->addItem(name->getText());
	list->setSelection(2147483647);
}

void remove(GUI_Window& dialog, const ListSide& side)
{
	auto* list = dialog.findChildAs<GUI_ListBox>(side.rows);
	if(!list || !isRow(side, list->getSelection()))
		return;
	// Read once, so that the erase hits the same index whatever removeItem does to the selection.
	const std::int32_t row = list->getSelection();
	list->removeItem(row);
	side.entries.erase(side.entries.begin() + row);
}

void onRow(GUI_Window& dialog, const ListSide& side, std::int32_t value)
{
	// A double click arrives as the complement of the row, which keeps row 0 distinct: -1 means
	// row 0 and -3 means row 2. It puts the name into the text box, while a plain press (0 or
	// more) shows the entry's flag in the check box.
	const std::int32_t row = value < 0 ? ~value : value;
	if(!isRow(side, row))
		return;
	const Black_White_List& entry = side.entries[std::size_t(row)];
	if(value < 0)
	{
		if(auto* name = dialog.findChildAs<GUI_TextBox>(side.name))
		{
			name->setTypedText(entry.m_name);
			dialog.setFocus(name);
		}
	}
	else if(auto* permanent = dialog.findChildAs<GUI_CheckBox>(side.permanent))
		permanent->setChecked(entry.m_permanent);
}
}

void openIgnoreListDialog()
{
	// An earlier dialog has to go first: its rows would no longer match the copies refilled below.
	closeDialogOfType(IGNORE_LIST_DIALOG_TYPE);
	g_ignoreListCopy = copyOf(g_engine.getIgnoreList());
	g_whiteListCopy = copyOf(g_engine.getWhiteList());
	auto* window = new GUI_Window(Rect(0, 0, 534, 398), "Edit Ignore List and White List",
		IGNORE_LIST_DIALOG_TYPE, DialogOwner::Game);
	window->addChild(listBox(Rect(18, 82, 242, 104), IGNORE_ROWS, g_ignoreListCopy));
	window->addChild(listBox(Rect(274, 82, 242, 104), WHITE_ROWS, g_whiteListCopy));
	window->addChild(dialogTextBox(Rect(18, 193, 150, 16), "", IGNORE_NAME, 32));
	window->addChild(dialogTextBox(Rect(274, 193, 150, 16), "", WHITE_NAME, 32));
	window->addChild(dialogLabel(18, 69, "Characters you wish to ignore:"));
	window->addChild(dialogLabel(274, 69, "Characters you allow to message you:"));
	window->addChild(dialogLabel(18, 264, "Global settings for ignoring messages:"));
	window->addChild(dialogLabel(274, 264, "Global settings for allowing messages:"));
	window->addChild(dialogCheckBox(Rect(18, 32, 242, 22), "Activate Ignore List", g_engine.isIgnoreListActive(),
		IGNORE_ACTIVE, onIgnoreListDialog));
	window->addChild(dialogCheckBox(Rect(274, 32, 242, 22), "Activate White List", g_engine.isWhiteListActive(),
		WHITE_ACTIVE, onIgnoreListDialog));
	// The two "Permanently" boxes belong to the selected row, not to a global setting. They start
	// unticked and onRow sets them.
	window->addChild(dialogCheckBox(Rect(18, 223, 242, 22), "Ignore Permanently", false, IGNORE_PERMANENT,
		onIgnoreListDialog));
	window->addChild(dialogCheckBox(Rect(274, 223, 242, 22), "Allow Permanently", false, WHITE_PERMANENT,
		onIgnoreListDialog));
	window->addChild(dialogCheckBox(Rect(18, 280, 242, 22), "Ignore Yelling", g_engine.getIgnoreYelling(),
		IGNORE_YELLING, onIgnoreListDialog));
	window->addChild(dialogCheckBox(Rect(18, 315, 242, 22), "Ignore Private Messages",
		g_engine.getIgnorePrivateMessages(), IGNORE_PRIVATE, onIgnoreListDialog));
	window->addChild(
		dialogCheckBox(Rect(274, 280, 242, 22), "Allow VIPs to message you", g_engine.isVipMessagesAllowed(),
			ALLOW_VIPS, onIgnoreListDialog));
	addOkCancelFooter(*window, CANCEL, OK, onIgnoreListDialog);
	window->addChild(dialogButton(Rect(171, 191, 43, 20), "Add", IGNORE_ADD, onIgnoreListDialog, IGNORE_ADD));
	window->addChild(dialogButton(Rect(217, 191, 43, 20), "Delete", IGNORE_DELETE, onIgnoreListDialog, IGNORE_DELETE));
	window->addChild(dialogButton(Rect(427, 191, 43, 20), "Add", WHITE_ADD, onIgnoreListDialog, WHITE_ADD));
	window->addChild(dialogButton(Rect(473, 191, 43, 20), "Delete", WHITE_DELETE, onIgnoreListDialog, WHITE_DELETE));
	g_engine.showDialog(window, false);
}

void onIgnoreListDialog(std::uint32_t eventId, std::int32_t value)
{
	GUI_Window* dialog = currentDialogOfType(IGNORE_LIST_DIALOG_TYPE);
	if(!dialog)
		return;
	switch(eventId)
	{
		case CANCEL:
			g_engine.closeDialog(dialog);
			emptyCopies();
			break;
		case OK:
			// Must come first: it reads the window's check boxes and the copies, which the next
			// two calls close and empty.
			apply(*dialog);
			g_engine.closeDialog(dialog);
			emptyCopies();
			break;
		case IGNORE_PERMANENT:
			setPermanent(*dialog, ignoreSide(), value == 1);
			break;
		case WHITE_PERMANENT:
			setPermanent(*dialog, whiteSide(), value == 1);
			break;
		case IGNORE_ADD:
			add(*dialog, ignoreSide());
			break;
		case WHITE_ADD:
			add(*dialog, whiteSide());
			break;
		case IGNORE_DELETE:
			remove(*dialog, ignoreSide());
			break;
		case WHITE_DELETE:
			remove(*dialog, whiteSide());
			break;
		case IGNORE_ROWS:
			onRow(*dialog, ignoreSide(), value);
			break;
		case WHITE_ROWS:
			onRow(*dialog, whiteSide(), value);
			break;
		default:
			// The switches are read on "Ok" only.
			break;
	}
}
