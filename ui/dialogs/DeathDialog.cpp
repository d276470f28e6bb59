#include "ui/dialogs/DeathDialog.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/CharacterList.h"
#include "ui/dialogs/DialogTypes.h"

#include <SDL.h>
#include <algorithm>
#include <string>
#include <vector>

namespace
{
const std::uint32_t CANCEL_EVENT = 1000;
const std::uint32_t OK_EVENT = 1001;
const std::uint8_t NO_REDUCTION = 100;

struct Line
{
	std::int32_t m_y;
	std::string m_text;
};

// Where each kind puts its texts and buttons; the window width follows from the Cancel button.
struct Layout
{
	std::int32_t m_width;
	std::int32_t m_height;
	std::vector<Line> m_lines;
};

const char* const LAMENT = "Alas! Brave adventurer, you have met a sad fate.";
const char* const CLOSING = "Simply click on 'Ok' to resume your journeys!";

// What the death dialog that shows was built for: a server may repeat its death message over a
// whole packet, and the dialog that shows it already is left as it stands. Only this module builds
// death dialogs, so one that shows is the one built last.
std::uint8_t g_shownDeathType = 0;
std::uint8_t g_shownPenaltyPercent = 0;

Layout chooseLayout(std::uint8_t deathType, std::uint8_t penaltyPercent)
{
	if(deathType == 1)
		return {430, 192,
			{{32, LAMENT}, {46, "But do not despair, for the gods will bring you back into this world."},
				{74, "This death penalty has been reduced by 100%"},
				{88, "because you are blessed with the Wayfarer's Blessing."}, {116, CLOSING}}};
	std::vector<Line> lines = {{32, LAMENT}, {46, "But do not despair, for the gods will bring you back"},
		{60, "into this world in exchange for a small sacrifice."}};
	if(deathType == 0 && penaltyPercent != NO_REDUCTION)
	{
		// A server may send more than 100; the reduction shown never goes below 0.
		const unsigned reduction = NO_REDUCTION - std::min(penaltyPercent, NO_REDUCTION);
		SDL_snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "This death penalty has been reduced by %u%%", reduction);
		lines.push_back({88, g_formatBuffer});
		lines.push_back({102, "because it was an unfair fight."});
		lines.push_back({130, CLOSING});
		return {340, 207, lines};
	}
	lines.push_back({88, CLOSING});
	return {340, 162, lines};
}
}

void openDeathDialog(std::uint8_t deathType, std::uint8_t penaltyPercent)
{
	if(g_engine.findDialog(DEATH_DIALOG_TYPE) && deathType == g_shownDeathType && penaltyPercent == g_shownPenaltyPercent)
		return;
	closeDialogOfType(DEATH_DIALOG_TYPE);
	const Layout layout = chooseLayout(deathType, penaltyPercent);
	auto* window = new GUI_Window(Rect(0, 0, layout.m_width, layout.m_height), "You are dead",
		DEATH_DIALOG_TYPE, DialogOwner::Game);
	for(const Line& line : layout.m_lines)
		window->addChild(dialogLabel(18, line.m_y, line.m_text));
	addOkCancelFooter(*window, CANCEL_EVENT, OK_EVENT, onDeathDialog);
	g_engine.showDialog(window, false);
	g_shownDeathType = deathType;
	g_shownPenaltyPercent = penaltyPercent;
}

void onDeathDialog(std::uint32_t eventId, std::int32_t)
{
	GUI_Window* current = currentDialogOfType(DEATH_DIALOG_TYPE);
	if(!current)
		return;
	if(eventId == CANCEL_EVENT)
	{
		g_engine.closeDialog(current);
		g_game.sendLogout();
		g_engine.closeConnection();
		return;
	}
	if(eventId != OK_EVENT)
		return;
	g_engine.closeDialog(current);
	if(!g_engine.isInGame())
		return;
	const std::string name = g_game.getPlayerName();
	const std::vector<CharacterDetail>& characters = g_engine.getCharacterList();
	for(size_t i = 0; i < characters.size(); ++i)
	{
		if(characters[i].m_name == name)
		{
			g_engine.setSelectedCharacterIndex(std::int32_t(i));
			break;
		}
	}
	if(hasFeature(FeatureEnterAfterDeath))
	{
		g_game.sendEnterGame();
		return;
	}
	g_game.sendLogout();
	// Only this way back goes through the character list, and before the connection closes:
	// closing it reopens the list at once, which must already know to enter again by itself.
	setCharacterListReconnect();
	g_engine.closeConnection();
}
