/*
 * Builds the minimap window and the dialog that edits a map mark, and handles the events of both.
 * View buttons go through onMinimapPanel to a table of Game member functions. For a mark, the text
 * and type to start from are kept in shared variables here, the dialog opens with that text, and
 * OK writes the mark at the position held in the engine's thing location 1.
 */
#include "ui/panels/MinimapPanel.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Grouper.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_StaticImage.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Window.h"
#include "gui/Skin.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/panels/GUI_Minimap.h"
#include "ui/panels/GUI_MinimapFlag.h"
#include "ui/panels/SidebarWindowFrame.h"
#include "ui/panels/SidebarWindows.h"
#include "world/Automap.h"

namespace
{
const std::int32_t PANEL_HEIGHT = 117;
const std::int32_t DESCRIPTION_BOX = 3000;
const std::int32_t DESCRIPTION_LIMIT = 100;
const std::uint8_t MARK_TYPES = 20;
// Deleting a mark passes this type; the mark goes whatever it is.
const std::uint8_t DELETED_MARK_TYPE = 11;

// The text only fills the box when the dialog opens; OK reads the box itself but takes the type
// from g_selectedMarkType.
std::string g_markEditText;
std::uint8_t g_selectedMarkType = 0;

struct ArrowButton
{
	Rect rect;
	std::int32_t normalX, normalY, pressedX, pressedY;
	std::uint32_t event;
};

const ArrowButton BUTTONS[] = {
	{Rect(139, 4, 13, 7), 146, 138, 486, 96, MINIMAP_EVENT_NORTH},
	{Rect(139, 40, 13, 7), 146, 174, 499, 96, MINIMAP_EVENT_SOUTH},
	{Rect(124, 19, 7, 13), 131, 153, 504, 78, MINIMAP_EVENT_WEST},
	{Rect(160, 19, 7, 13), 167, 153, 504, 65, MINIMAP_EVENT_EAST},
	{Rect(126, 6, 12, 12), 133, 140, 450, 96, MINIMAP_EVENT_NORTH_WEST},
	{Rect(153, 6, 12, 12), 160, 140, 438, 96, MINIMAP_EVENT_NORTH_EAST},
	{Rect(126, 33, 12, 12), 133, 167, 474, 96, MINIMAP_EVENT_SOUTH_WEST},
	{Rect(153, 33, 12, 12), 160, 167, 462, 96, MINIMAP_EVENT_SOUTH_EAST},
	{Rect(124, 71, 20, 20), 2, 98, 2, 118, MINIMAP_EVENT_ZOOM_IN},
	{Rect(124, 50, 20, 20), 22, 98, 22, 118, MINIMAP_EVENT_ZOOM_OUT},
	{Rect(147, 50, 20, 20), 42, 98, 42, 118, MINIMAP_EVENT_FLOOR_UP},
	{Rect(147, 71, 20, 20), 62, 98, 62, 118, MINIMAP_EVENT_FLOOR_DOWN},
};

// Indexed by event id minus MINIMAP_EVENT_ZOOM_IN, so the order must follow the event ids: zoom in
// is entry 0 and centre, the last, entry 12. A new event between them needs its entry at the same
// place.
void (Game::*const COMMANDS[])() = {&Game::automapZoomIn, &Game::automapZoomOut, &Game::automapFloorUp,
	&Game::automapFloorDown, &Game::scrollAutomapNorth, &Game::scrollAutomapSouth, &Game::scrollAutomapEast,
	&Game::scrollAutomapWest, &Game::scrollAutomapNorthWest, &Game::scrollAutomapNorthEast,
	&Game::scrollAutomapSouthWest, &Game::scrollAutomapSouthEast, &Game::centerAutomapOnPlayer};

void fillPanel(GUI_PanelWindow& window)
{
	window.addChild(new GUI_Grouper(Rect(5, 1, 114, 114), 0));
	auto* view = new GUI_Minimap(Rect(6, 2, 112, 112), 0);
	view->setInteractive();
	window.addChild(view);
	window.addChild(new GUI_MinimapTime(Rect(130, 10, 31, 31), 0));
	window.addChild(new GUI_StaticImage(Rect(124, 4, 43, 43), SKIN_SHEET, 131, 138, 0, ""));
	window.addChild(dialogButton(Rect(124, 92, 43, 20), "Centre", 0, onMinimapPanel, MINIMAP_EVENT_CENTRE));
	for(const ArrowButton& button : BUTTONS)
		window.addChild(dialogIcon(button.rect, button.normalX, button.normalY, button.pressedX, button.pressedY, 0, "",
			onMinimapPanel, button.event));
}

// Slots of the type buttons: two rows of ten, the later types filling the rows' ends.
std::int32_t slotOf(std::uint8_t type)
{
	// Types 0 to 6 take slots 0 to 6, and types 7 to 13 take slots 10 to 16. The other six fill
	// the columns left over, so 14 goes to slot 7 and 15 to slot 17, just below it.
	if(type < 7)
		return type;
	if(type < 14)
		return type + 3;
	static const std::int32_t LAST_SLOTS[] = {7, 17, 8, 18, 9, 19};
	// Valid only up to type 19, where the index is 19 - 14 = 5, the last entry.
	return LAST_SLOTS[type - 14];
}

void setMarkAtLocation(std::uint8_t type, const std::string& description, bool remove)
{
	// The position must already be in location 1; saving a mark and deleting one both depend on
	// it.
	const Position& at = g_engine.getThingLocation(1).m_position;
	g_automap.setMark(at.x, at.y, at.z, type, description, remove, MarkAuthor::PLAYER);
}
}

void setMarkBeingEdited(const std::string& description, std::uint8_t type)
{
	// The text takes effect at the next openEditMarkDialog; the box of a dialog already open is
	// not touched.
	g_markEditText = description;
	g_selectedMarkType = type;
}

std::uint8_t getSelectedMarkType()
{
	return g_selectedMarkType;
}

void setSelectedMarkType(std::uint8_t type)
{
	g_selectedMarkType = type;
}

void buildMinimapPanel()
{
	if(GUI_PanelWindow* existing = g_engine.findPanelWindow(PANEL_WINDOW_MINIMAP))
	{
		existing->clearChildren();
		fillPanel(*existing);
		existing->relayoutPanel();
		return;
	}
	auto* window = new GUI_PanelWindow(Rect(0, 0, FRAME_WINDOW_WIDTH, PANEL_HEIGHT), false, PANEL_WINDOW_MINIMAP, false);
	fillPanel(*window);
	dockOrDiscard(window, FIXED_RIGHT_SIDEBAR_ID);
}

void openEditMarkDialog()
{
	closeDialogOfType(EDIT_MARK_DIALOG_TYPE);
	auto* window = new GUI_Window(Rect(0, 0, 286, 188), "Edit Mark", EDIT_MARK_DIALOG_TYPE, DialogOwner::Game);
	window->addChild(dialogLabel(18, 34, "Enter a short description:"));
	window->addChild(dialogLabel(18, 80, "Select a type:"));
	window->addChild(dialogTextBox(Rect(18, 47, 250, 16), g_markEditText, DESCRIPTION_BOX, DESCRIPTION_LIMIT));
	for(std::uint8_t type = 0; type < MARK_TYPES; ++type)
	{
		std::int32_t slot = slotOf(type);
		// Slot 17 gives column 7 and row 1: x = 18 + 140 = 158, y = 93 + 20 = 113.
		auto* flag = new GUI_MinimapFlag(Rect(18 + 20 * (slot % 10), 93 + 20 * (slot / 10), 16, 16), type, 0);
		flag->setInteractive();
		window->addChild(flag);
	}
	// The cancel id comes before the OK id; swapped, Cancel would save the mark.
	addOkCancelFooter(*window, MINIMAP_EVENT_MARK_CANCEL, MINIMAP_EVENT_MARK_OK, onMinimapPanel);
	g_engine.showDialog(window, false);
}

void onMinimapPanel(std::uint32_t eventId, std::int32_t)
{
	// The range check keeps the table index within bounds; ids outside it go to the switch.
	if(eventId >= MINIMAP_EVENT_ZOOM_IN && eventId <= MINIMAP_EVENT_CENTRE)
	{
		(g_game.*COMMANDS[eventId - MINIMAP_EVENT_ZOOM_IN])();
		return;
	}
	switch(eventId)
	{
		case MINIMAP_EVENT_MARK_CANCEL:
			closeCurrentDialog(EDIT_MARK_DIALOG_TYPE);
			break;
		case MINIMAP_EVENT_MARK_OK:
			if(GUI_Window* dialog = currentDialogOfType(EDIT_MARK_DIALOG_TYPE))
			{
				g_engine.closeDialog(dialog);
				if(auto* description = dialog->findChildAs<GUI_TextBox>(DESCRIPTION_BOX))
					setMarkAtLocation(g_selectedMarkType, description->getText(), false);
			}
			break;
		case MINIMAP_EVENT_EDIT_MARK:
		case MINIMAP_EVENT_SET_MARK:
			openEditMarkDialog();
			break;
		case MINIMAP_EVENT_DELETE_MARK:
			// Deleting opens no dialog and acts at once on the stored position.
			setMarkAtLocation(DELETED_MARK_TYPE, "", true);
			break;
		default:
			break;
	}
}
