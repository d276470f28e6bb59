/*
 * Shows three experience values and a level bar at fixed places in a framed window.
 * refillStatisticsWindow creates the elements, and updateStatisticsWindow later finds them by id
 * and renews their values in place. The context menu and the frame's configure button lead to the
 * same single-entry menu, and its event returns to onStatisticsWindow along with the frame's
 * events.
 */
#include "ui/panels/StatisticsWindow.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_PanelWindow.h"
#include "ui/panels/GUI_SkillWidgets.h"
#include "ui/panels/SidebarWindowFrame.h"
#include "ui/panels/SidebarWindows.h"
#include "ui/panels/SkillTexts.h"
#include "ui/panels/StatusRefresh.h"

namespace
{
const std::int32_t CONFIGURE_BUTTON_ID = 1002;
const std::uint32_t EVENT_RESET_EXPERIENCE = 2000;

const FrameLook STATISTICS = {PANEL_WINDOW_STATISTICS, "Exp/H", 422, 386, "Click here to configure the skills window",
	1000, onStatisticsWindow};

// Follows the toggle's result and the frame's closed event; the refresh looks for the content
// itself and does not read this.
bool g_statisticsWindowOpen = false;

// Used for both the first fill and the refresh, so length and colour are always derived together
// from one reading of the percentage.
void setLevelBar(GUI_SkillBar& bar)
{
	std::uint8_t percent = g_game.getLevelPercent();
	bar.setPercent(percent);
	BarColor color = levelBarColor(percent);
	bar.setColor(color.red, color.green, color.blue);
}

GUI_Container* makeContent(const Rect& rect, GUI_PanelWindow* window, std::int32_t elementId)
{
	auto* content = new GUI_SkillsContainer(rect, window, elementId, openStatisticsResetMenu);
	refillStatisticsWindow(content);
	return content;
}
}

bool isStatisticsWindowOpen()
{
	return g_statisticsWindowOpen;
}

// Toggles rather than only opens: a null result means that no window is open afterwards.
void openStatisticsWindow()
{
	FrameParts parts;
	parts.makeContent = makeContent;
	g_statisticsWindowOpen = toggleFramedWindow(STATISTICS, parts) != nullptr;
}

void refillStatisticsWindow(GUI_Container* content)
{
	if(!content)
		content = findFrameContent(STATISTICS);
	if(!content)
		return;
	// The elements are made again under the same ids, so the old ones have to go first.
	content->clearChildren(false);
	// Each row carries its own place. The gap between 14 and 38 holds the separator at 28, and the
	// bar at 50 begins where the last row's 12 high box ends.
	const struct
	{
		std::int32_t id;
		std::int32_t y;
		const char* label;
	} rows[] = {{STATISTICS_ROW_TO_LEVEL, 0, "XP to Level:"}, {STATISTICS_ROW_PER_HOUR, 14, "XP/h:"},
		{STATISTICS_ROW_NEXT_LEVEL, 38, "Next Level:"}};
	for(const auto& row : rows)
	{
		auto* description = new GUI_SkillDescription(Rect(10, row.y, 135, 12), row.id, statisticsTooltip);
		description->setText(0, row.label);
		description->setText(1, statisticsValueText(row.id));
		content->addChild(description, false);
		// Ties the separator to the row above it; its position is fixed and does not follow row.y.
		if(row.id == STATISTICS_ROW_PER_HOUR)
			content->addChild(new GUI_SkillSeparator(Rect(10, 28, 135, 1), 0), false);
	}
	// The tooltip element added after it has the same id, which is why updateStatisticsWindow asks
	// for this one as a GUI_SkillBar.
	auto* bar = new GUI_SkillBar(Rect(10, 50, 135, 10), STATISTICS_ROW_BAR);
	setLevelBar(*bar);
	content->addChild(bar, false);
	// Over the bar, only for its tooltip.
	content->addChild(new GUI_SkillDescription(Rect(20, 50, 135, 12), STATISTICS_ROW_BAR, statisticsTooltip), false);
	content->updatePanelMaxHeight();
	content->updateScrollRange();
}

// Does not look at change bits: each call computes all three texts and the bar again, and does
// nothing when the window has no content.
void updateStatisticsWindow()
{
	GUI_Container* content = findFrameContent(STATISTICS);
	if(!content)
		return;
	for(std::int32_t id : {STATISTICS_ROW_TO_LEVEL, STATISTICS_ROW_PER_HOUR, STATISTICS_ROW_NEXT_LEVEL})
		if(auto* row = content->findChildAs<GUI_SkillDescription>(id))
			row->setText(1, statisticsValueText(id));
	if(auto* bar = content->findChildAs<GUI_SkillBar>(STATISTICS_ROW_BAR))
		setLevelBar(*bar);
}

void openStatisticsResetMenu(std::int32_t x, std::int32_t y)
{
	auto* menu = new GUI_ContextMenu();
	menu->addEntry(CONTEXT_MENU_PLAIN | CONTEXT_MENU_SEPARATOR_AFTER, EVENT_RESET_EXPERIENCE, "Reset Experience Counter",
		"");
	menu->setHandler(onStatisticsWindow);
	g_engine.openContextMenu(menu, x, y);
}

void onStatisticsWindow(std::uint32_t eventId, std::int32_t value)
{
	GUI_PanelWindow* window = g_engine.findPanelWindow(PANEL_WINDOW_STATISTICS);
	// The reset needs the window to exist still; without it the event is used up with no effect.
	if(eventId == EVENT_RESET_EXPERIENCE)
	{
		if(window)
			g_game.resetExpPerHour();
		return;
	}
	if(eventId == STATISTICS.firstEvent + FRAME_EVENT_CONFIGURE)
	{
		// Opens the menu 12 below the top edge of the button, or does nothing if the window or
		// button is not found.
		if(GUI_Element* button = window ? window->findChild(CONFIGURE_BUTTON_ID) : nullptr)
			openStatisticsResetMenu(button->getRect().x, button->getRect().y + 12);
		return;
	}
	// Only the flag is handled here. The closed event then goes on to onFrameEvent like the
	// frame's other events.
	if(eventId == STATISTICS.firstEvent + FRAME_EVENT_CLOSED)
		g_statisticsWindowOpen = false;
	onFrameEvent(STATISTICS, eventId, value);
}
