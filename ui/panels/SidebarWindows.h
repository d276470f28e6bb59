#pragma once

// The side-bar windows as far as the engine opens them when the game is entered. The four main
// windows (minimap, health and mana bars, inventory, control buttons) go into sidebar 1; the
// others take their remembered sidebar and height, or the first sidebar with room.

#include <cstdint>

// The kinds of panel window, by the id each one carries; 64 + n is the window of open container n.
enum PanelWindowId : std::int32_t
{
	PANEL_WINDOW_INVENTORY = 1,
	PANEL_WINDOW_INVENTORY_MINIMISED = 2,
	PANEL_WINDOW_MINIMAP = 3,
	PANEL_WINDOW_STATUS_BARS = 4,
	PANEL_WINDOW_CONTROL_BUTTONS = 5,
	PANEL_WINDOW_SKILLS = 6,
	PANEL_WINDOW_STATISTICS = 7,
	PANEL_WINDOW_BATTLE_LIST = 8,
	PANEL_WINDOW_PLAYER_TRADE = 9,
	PANEL_WINDOW_VIP_LIST = 10,
	PANEL_WINDOW_NPC_TRADE = 11,
	PANEL_WINDOW_SPELL_LIST = 12,
	PANEL_WINDOW_PARTY_LIST = 16,
	PANEL_WINDOW_FIRST_CONTAINER = 64
};

void buildMinimapPanel();
void buildStatusBars();
// Minimised: the small form of the inventory.
void buildInventoryPanel(bool minimised);
void buildControlButtons();

// Each closes its window when one is open, else builds and docks it.
void toggleSkillsWindow();
void openStatisticsWindow();
void toggleBattleList();
void toggleVipList();
void togglePartyList();
