/*
 * Runs the outfit window on a set of globals: opening fills them from the arguments, the arrow
 * buttons move the chosen look type through the list, and OK sends them as they stand at that
 * moment. The choice is kept as a look type and not as an index, so every step first searches the
 * list for its place. Opening again while the window stands refills the globals and refreshes the
 * existing widgets.
 */
#include "ui/dialogs/OutfitDialog.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_CheckBox.h"
#include "gui/GUI_Grouper.h"
#include "gui/GUI_Icon.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Window.h"
#include "gui/Skin.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/GUI_Outfit_Colors.h"
#include "ui/dialogs/GUI_Outfit_View.h"

#include <string>

OutfitChoices outfitDialogOutfits;
std::vector<MountDetail> outfitDialogMounts;
std::uint16_t outfitDialogLookType = 0;
std::uint16_t outfitDialogMount = 0;
std::uint8_t outfitDialogColors[4] = {};
std::uint8_t outfitDialogAddons = 0;

namespace
{
const std::int32_t PREVIEW_ELEMENT = 1018;
const std::int32_t NAME_ELEMENT = 1002;
const std::uint32_t CANCEL_EVENT = 1000;
const std::uint32_t OK_EVENT = 1001;
const std::uint32_t MOVEMENT_EVENT = 1004;
const std::uint32_t PREVIOUS_EVENT = 1012;
const std::uint32_t TURN_CLOCKWISE_EVENT = 1014;
const std::uint32_t NEXT_EVENT = 1015;
const std::uint32_t TURN_COUNTER_CLOCKWISE_EVENT = 1017;

// The mount is not shown, but a mount the list lacks is added to it like a missing outfit.
void registerMount(std::uint16_t mount, std::vector<MountDetail>& mounts)
{
	// 0 means no mount, so nothing is added for it.
	if(mount == 0)
		return;
	for(const MountDetail& entry : mounts)
	{
		if(entry.m_lookType == mount)
			return;
	}
	mounts.push_back({"Your Mount", mount});
}

// The place of the chosen look type, or 0 when the list lacks it. An empty list gives 0 too, so a
// caller must know the list has entries before using the result as an index.
size_t currentOutfitIndex()
{
	const size_t place = outfitDialogOutfits.find(outfitDialogLookType);
	return place < outfitDialogOutfits.size() ? place : 0;
}

// Makes the outfit at `index` the chosen one; `index` must be below the list's size. The look type
// is stored before the preview updates, because the preview reads it from the global.
void showOutfit(GUI_Window* dialog, size_t index)
{
	const OutfitDetail outfit = outfitDialogOutfits[index];
	outfitDialogLookType = outfit.m_lookType;
	if(auto* view = dialog->findChildAs<GUI_Outfit_View>(PREVIEW_ELEMENT))
		view->updateOutfit();
	if(auto* label = dialog->findChildAs<GUI_Label>(NAME_ELEMENT))
		label->setText(outfit.m_name);
}
}

void openOutfitDialog(std::uint16_t lookType, std::uint8_t head, std::uint8_t body, std::uint8_t legs,
	std::uint8_t feet, std::uint8_t addons, std::uint16_t mount, OutfitChoices& outfits,
	std::vector<MountDetail>& mounts)
{
	// A look type of 0 selects the first outfit offered. With no outfits there is nothing to
	// select, and a window still open from an earlier message is closed as well.
	if(lookType == 0)
	{
		if(outfits.empty())
		{
			closeDialogOfType(OUTFIT_DIALOG_TYPE);
			return;
		}
		lookType = outfits[0].m_lookType;
	}
	// This name is only for the label of a new window; an open window gets its name through
	// showOutfit.
	std::string name = "Outfit";
	const size_t place = outfits.find(lookType);
	if(place < outfits.size())
		name = outfits[place].m_name;
	else
		outfits.push_back({"Outfit", lookType, 0});
	// Both lists must be completed before they are copied into the globals, or the dialog would
	// miss the added entries. The caller's own lists grow too, since they are passed by reference.
	registerMount(mount, mounts);
	outfitDialogOutfits = outfits;
	outfitDialogMounts = mounts;
	outfitDialogLookType = lookType;
	outfitDialogMount = mount;
	outfitDialogColors[0] = head;
	outfitDialogColors[1] = body;
	outfitDialogColors[2] = legs;
	outfitDialogColors[3] = feet;
	outfitDialogAddons = addons;

	// A window that is open already shows the new choices where it stands, its preview facing south
	// and standing as in a new one: a server may send this message over a whole packet, and a window
	// built for each would cost thousands of windows.
	if(GUI_Window* open = g_engine.findDialog(OUTFIT_DIALOG_TYPE))
	{
		showOutfit(open, currentOutfitIndex());
		if(auto* view = open->findChildAs<GUI_Outfit_View>(PREVIEW_ELEMENT))
			view->faceSouthStanding();
		// The checkbox is looked up by its event number, the only number it was built with.
		auto* movement = open->findChildAs<GUI_CheckBox>(MOVEMENT_EVENT);
		if(movement && movement->isChecked())
			movement->setChecked(false);
		return;
	}
	auto* window = new GUI_Window(Rect(0, 0, 291, 370), "Select Outfit", OUTFIT_DIALOG_TYPE, DialogOwner::Game);
	window->addChild(new GUI_Outfit_View(Rect(16, 30, 258, 143), PREVIEW_ELEMENT));
	auto* colors = new GUI_Outfit_Colors(Rect(18, 204, 254, 114), 0);
	colors->setInteractive();
	window->addChild(colors);
	// Each row holds an icon's place, the image positions for its normal and pressed state, and
	// the event it sends.
	const struct
	{
		Rect m_rect;
		std::int32_t m_normalX, m_normalY, m_pressedX, m_pressedY;
		std::uint32_t m_event;
	} icons[] = {{Rect(15, 179, 20, 20), 240, 232, 280, 232, PREVIOUS_EVENT},
		{Rect(17, 152, 20, 20), 352, 438, 392, 438, TURN_CLOCKWISE_EVENT},
		{Rect(155, 179, 20, 20), 260, 232, 300, 232, NEXT_EVENT},
		{Rect(253, 152, 20, 20), 372, 438, 329, 12, TURN_COUNTER_CLOCKWISE_EVENT}};
	for(const auto& entry : icons)
		window->addChild(dialogIcon(entry.m_rect, entry.m_normalX, entry.m_normalY, entry.m_pressedX, entry.m_pressedY,
			0, "", onOutfitDialog, entry.m_event));
	window->addChild(new GUI_Grouper(Rect(15, 29, 260, 145), 0));
	window->addChild(new GUI_Grouper(Rect(40, 179, 110, 20), 0));
	window->addChild(dialogCheckBox(Rect(189, 178, 86, 22), "Movement", false, MOVEMENT_EVENT, onOutfitDialog));
	// 95 is the middle of the name's frame, which starts at 40 and is 110 wide, so names of
	// different lengths share one anchor.
	GUI_Label* label = dialogLabel(95, 185, name, NAME_ELEMENT);
	label->setAlignment(2);
	window->addChild(label);
	addOkCancelFooter(*window, CANCEL_EVENT, OK_EVENT, onOutfitDialog);
	g_engine.showDialog(window, false);
}

void onOutfitDialog(std::uint32_t eventId, std::int32_t value)
{
	// Without an outfit window to act on, the event is dropped.
	GUI_Window* dialog = currentDialogOfType(OUTFIT_DIALOG_TYPE);
	if(!dialog)
		return;
	auto* view = dialog->findChildAs<GUI_Outfit_View>(PREVIEW_ELEMENT);
	const size_t count = outfitDialogOutfits.size();
	switch(eventId)
	{
	case OK_EVENT:
		// The choice must go out before the shared closing code below runs; after that, OK and
		// Cancel are the same.
		g_game.sendChangeOutfit(outfitDialogLookType, outfitDialogColors[0], outfitDialogColors[1],
			outfitDialogColors[2], outfitDialogColors[3], outfitDialogAddons, outfitDialogMount);
		[[fallthrough]];
	case CANCEL_EVENT:
		g_engine.closeDialog(dialog);
		// Only the outfit list is emptied. The look type, colours, addons, mount and mount list
		// keep their values until the next opening overwrites them.
		outfitDialogOutfits.clear();
		break;
	// A value of 1 means the box is now checked; any other value stops the walk.
	case MOVEMENT_EVENT:
		if(view && value == 1)
			view->startMovement();
		else if(view)
			view->stopMovement();
		break;
	// Adding `count` before subtracting keeps the unsigned sum from wrapping below zero: from the
	// first of 5 outfits, (0 + 5 - 1) % 5 = 4, the last one. The test for more than one outfit
	// also rules out a division by zero on an empty list.
	case PREVIOUS_EVENT:
		if(count > 1)
			showOutfit(dialog, (currentOutfitIndex() + count - 1) % count);
		break;
	// Wraps at the end: from the last of 5 outfits, (4 + 1) % 5 = 0.
	case NEXT_EVENT:
		if(count > 1)
			showOutfit(dialog, (currentOutfitIndex() + 1) % count);
		break;
	case TURN_CLOCKWISE_EVENT:
		if(view)
			view->turnClockwise();
		break;
	case TURN_COUNTER_CLOCKWISE_EVENT:
		if(view)
			view->turnCounterClockwise();
		break;
	default:
		break;
	}
}
