/*
 * Keeps a small panel with a bar and a number each for health and mana. buildStatusBars makes the
 * panel or refills the existing one, updateStatusBars renews the changed values, and
 * flashStatusBars lays a temporary flash over it. The flash reports its end to onStatusBarsPanel,
 * which removes it, so the panel holds one flash at most.
 */
#include "ui/panels/StatusBars.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Flash.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_StaticImage.h"
#include "gui/Skin.h"
#include "ui/panels/GUI_StatusBar.h"
#include "ui/panels/SidebarWindowFrame.h"
#include "ui/panels/SidebarWindows.h"

#include <string>

namespace
{
enum StatusBarsElement : std::int32_t
{
	ELEMENT_FLASH = 1000,
	ELEMENT_HEALTH_BAR = 1001,
	ELEMENT_HEALTH_LABEL = 1002,
	ELEMENT_MANA_BAR = 1004,
	ELEMENT_MANA_LABEL = 1005
};

// An event id, unrelated to ELEMENT_FLASH although the numbers are equal.
const std::uint32_t EVENT_FLASH_ENDED = 1000;
// Also the flash's rectangle, so that it covers the whole panel.
const Rect WINDOW_RECT(0, 0, 172, 32);

// One bar and its label from a percentage and the current points.
void showValues(GUI_PanelWindow& window, std::int32_t barId, std::int32_t labelId, std::uint8_t percent,
	std::uint32_t points)
{
	// The bar and label are looked up separately, and a missing one is skipped without holding
	// back the other.
	if(auto* bar = window.findChildAs<GUI_StatusBar>(barId))
		bar->setFillWidth(GUI_StatusBar::fillWidthFor(percent));
	if(auto* label = window.findChildAs<GUI_Label>(labelId))
		label->setText(std::to_string(points));
}
}

void buildStatusBars()
{
	GUI_PanelWindow* window = g_engine.findPanelWindow(PANEL_WINDOW_STATUS_BARS);
	bool existing = window != nullptr;
	// An existing panel is emptied and filled again in place. That also takes away a running
	// flash, which onStatusBarsPanel allows for by looking it up again.
	if(existing)
		window->clearChildren();
	else
		window = new GUI_PanelWindow(WINDOW_RECT, false, PANEL_WINDOW_STATUS_BARS, false);
	window->addChild(new GUI_StaticImage(Rect(9, 4, 12, 11), SKIN_SHEET, 220, 76, 0, ""));
	window->addChild(new GUI_StaticImage(Rect(10, 17, 12, 11), SKIN_SHEET, 220, 87, 0, ""));
	window->addChild(new GUI_Health(Rect(26, 4, 90, 11), ELEMENT_HEALTH_BAR));
	window->addChild(new GUI_Mana(Rect(26, 17, 90, 11), ELEMENT_MANA_BAR));
	window->addChild(dialogLabel(126, 4, "", ELEMENT_HEALTH_LABEL));
	window->addChild(dialogLabel(126, 17, "", ELEMENT_MANA_LABEL));
	// The labels were made empty; the first values go through the same function as later changes,
	// so both are shown alike.
	showValues(*window, ELEMENT_HEALTH_BAR, ELEMENT_HEALTH_LABEL, g_game.getHealthPercent(), g_game.getHealth());
	showValues(*window, ELEMENT_MANA_BAR, ELEMENT_MANA_LABEL, g_game.getManaPercent(), g_game.getMana());
	// Only a new window has to be docked. This comes last, with all children in place, and the
	// pointer is not used afterwards.
	if(existing)
		window->relayoutPanel();
	else
		dockOrDiscard(window, FIXED_RIGHT_SIDEBAR_ID);
}

void updateStatusBars()
{
	GUI_PanelWindow* window = g_engine.findPanelWindow(PANEL_WINDOW_STATUS_BARS);
	if(!window)
		return;
	if(g_game.isStatChanged(STAT_CHANGE_HEALTH))
		showValues(*window, ELEMENT_HEALTH_BAR, ELEMENT_HEALTH_LABEL, g_game.getHealthPercent(), g_game.getHealth());
	if(g_game.isStatChanged(STAT_CHANGE_MANA))
		showValues(*window, ELEMENT_MANA_BAR, ELEMENT_MANA_LABEL, g_game.getManaPercent(), g_game.getMana());
}

void flashStatusBars()
{
	GUI_PanelWindow* window = g_engine.findPanelWindow(PANEL_WINDOW_STATUS_BARS);
	if(!window)
		return;
	// A flash still running starts over instead of getting a second one on top with the same id.
	if(auto* flash = window->findChildAs<GUI_Flash>(ELEMENT_FLASH))
	{
		flash->restart();
		return;
	}
	auto* flash = new GUI_Flash(WINDOW_RECT, ELEMENT_FLASH);
	flash->setHandler(onStatusBarsPanel, EVENT_FLASH_ENDED);
	window->addChild(flash);
}

void onStatusBarsPanel(std::uint32_t eventId, std::int32_t)
{
	GUI_PanelWindow* window = g_engine.findPanelWindow(PANEL_WINDOW_STATUS_BARS);
	if(eventId != EVENT_FLASH_ENDED || !window)
		return;
	// The flash may be gone by now, for instance after buildStatusBars emptied the panel.
	if(GUI_Element* flash = window->findChild(ELEMENT_FLASH))
		window->removeChild(flash);
}
