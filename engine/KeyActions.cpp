/*
 * Turns an action number into its effect. runKeyAction tests the hotkey range first, then looks
 * the number up in one table after another and stops at the first that holds it; a number found in
 * none does nothing. Movements, game commands, window commands and fight modes are carried out
 * from their row alone, while the special actions go on to a switch. runDisplayKeyAction handles
 * three display actions apart from these and tells its caller whether the action was one of them.
 */
#include "engine/Engine.h"

#include "engine/Globals.h"
#include "engine/KeyAction.h"
#include "engine/MouseMode.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "gui/GUI_Console.h"
#include "gui/GUI_Element.h"
#include "ui/dialogs/CharacterList.h"
#include "ui/dialogs/HotkeysDialog.h"
#include "ui/dialogs/OptionsMenu.h"
#include "ui/panels/SidebarWindows.h"
#include "world/Creature.h"
#include "world/Map.h"

// What a bound key does. A synthetic repeat (a held key) carries out only the actions marked as
// repeating, so holding an arrow walks on while holding Ctrl+F toggles full screen once.

namespace
{
// Actions that are one call on the game session.
struct GameCommand
{
	std::int32_t action;
	bool repeats;
	// A command takes no arguments and returns nothing; an action that needs either cannot be a
	// row here.
	void (Game::*command)();
};

const GameCommand GAME_COMMANDS[] = {
	{KEY_ACTION_STOP_ALL_ACTIONS, false, &Game::stopCurrentAction},
	{KEY_ACTION_OPEN_QUESTLOG, false, &Game::sendRequestQuestLog},
	{KEY_ACTION_CLOSE_CURRENT_CHANNEL, false, &Game::closeCurrentChannel},
	{KEY_ACTION_NEXT_CHANNEL, true, &Game::selectNextChannel},
	{KEY_ACTION_OPEN_CHANNEL_LIST, false, &Game::sendRequestChannels},
	{KEY_ACTION_OPEN_HELP_CHANNEL, false, &Game::openHelpChannel},
	{KEY_ACTION_OPEN_NPC_CHANNEL, false, &Game::openNpcChannel},
	{KEY_ACTION_PREVIOUS_CHANNEL, true, &Game::selectPreviousChannel},
	{KEY_ACTION_SHOW_DEFAULT_CHANNEL, false, &Game::selectDefaultChannel},
	{KEY_ACTION_MINIMAP_CENTER, true, &Game::centerAutomapOnPlayer},
	{KEY_ACTION_MINIMAP_FLOOR_DOWN, true, &Game::automapFloorDown},
	{KEY_ACTION_MINIMAP_FLOOR_UP, true, &Game::automapFloorUp},
	{KEY_ACTION_MINIMAP_SCROLL_EAST, true, &Game::scrollAutomapEast},
	{KEY_ACTION_MINIMAP_SCROLL_NORTH, true, &Game::scrollAutomapNorth},
	{KEY_ACTION_MINIMAP_SCROLL_SOUTH, true, &Game::scrollAutomapSouth},
	{KEY_ACTION_MINIMAP_SCROLL_WEST, true, &Game::scrollAutomapWest},
	{KEY_ACTION_MINIMAP_ZOOM_IN, true, &Game::automapZoomIn},
	{KEY_ACTION_MINIMAP_ZOOM_OUT, true, &Game::automapZoomOut},
	{KEY_ACTION_CHANGE_OUTFIT, false, &Game::sendRequestOutfit},
	{KEY_ACTION_LOGOUT, false, &Game::sendLogout},
};

// Actions that open or toggle a window; none repeats.
struct WindowCommand
{
	std::int32_t action;
	void (*open)();
};

const WindowCommand WINDOW_COMMANDS[] = {
	{KEY_ACTION_OPEN_OPTIONS, &openOptionsMenu},
	{KEY_ACTION_OPEN_HOTKEYS, &openHotkeysDialog},
	{KEY_ACTION_TOGGLE_VIP_LIST, &toggleVipList},
	{KEY_ACTION_TOGGLE_BATTLE_LIST, &toggleBattleList},
	{KEY_ACTION_TOGGLE_SKILLS_WINDOW, &toggleSkillsWindow},
	{KEY_ACTION_CHANGE_CHARACTER, &openCharacterList},
};

// Walking and turning; all repeat. Only the four straight walks stop following first.
struct Movement
{
	std::int32_t action;
	std::uint8_t direction;
	bool turn;
	bool stopsFollowing;
};

const Movement MOVEMENTS[] = {
	{KEY_ACTION_GO_EAST, DIRECTION_EAST, false, true},
	{KEY_ACTION_GO_NORTH, DIRECTION_NORTH, false, true},
	{KEY_ACTION_GO_NORTH_EAST, DIRECTION_NORTHEAST, false, false},
	{KEY_ACTION_GO_NORTH_WEST, DIRECTION_NORTHWEST, false, false},
	{KEY_ACTION_GO_SOUTH, DIRECTION_SOUTH, false, true},
	{KEY_ACTION_GO_SOUTH_EAST, DIRECTION_SOUTHEAST, false, false},
	{KEY_ACTION_GO_SOUTH_WEST, DIRECTION_SOUTHWEST, false, false},
	{KEY_ACTION_GO_WEST, DIRECTION_WEST, false, true},
	{KEY_ACTION_TURN_EAST, DIRECTION_EAST, true, false},
	{KEY_ACTION_TURN_NORTH, DIRECTION_NORTH, true, false},
	{KEY_ACTION_TURN_SOUTH, DIRECTION_SOUTH, true, false},
	{KEY_ACTION_TURN_WEST, DIRECTION_WEST, true, false},
};

// Fight and PvP modes: one option set to a value, or switched between 0 and 1. None repeats.
enum FightOption : std::uint8_t
{
	// The order must match the options array in runKeyAction, which these values index:
	// FIGHT_SECURE_MODE is 2 and picks m_secureMode.
	FIGHT_ATTACK_MODE,
	FIGHT_CHASE_MODE,
	FIGHT_SECURE_MODE,
	FIGHT_PVP_MODE
};

struct FightModeChange
{
	std::int32_t action;
	FightOption option;
	bool toggle;
	// Read only when toggle is false; the toggling rows fill it with 0.
	std::uint8_t value;
};

const FightModeChange FIGHT_MODE_CHANGES[] = {
	{KEY_ACTION_SET_OFFENSIVE, FIGHT_ATTACK_MODE, false, 1},
	{KEY_ACTION_SET_BALANCED, FIGHT_ATTACK_MODE, false, 2},
	{KEY_ACTION_SET_DEFENSIVE, FIGHT_ATTACK_MODE, false, 3},
	{KEY_ACTION_TOGGLE_CHASE_MODE, FIGHT_CHASE_MODE, true, 0},
	{KEY_ACTION_TOGGLE_SECURE_MODE, FIGHT_SECURE_MODE, true, 0},
	{KEY_ACTION_SET_DOVE, FIGHT_PVP_MODE, false, 0},
	{KEY_ACTION_SET_RED_FIST, FIGHT_PVP_MODE, false, 3},
	{KEY_ACTION_SET_WHITE_HAND, FIGHT_PVP_MODE, false, 1},
	{KEY_ACTION_SET_YELLOW_HAND, FIGHT_PVP_MODE, false, 2},
};

// Special actions and whether a held key repeats them.
struct SpecialAction
{
	std::int32_t action;
	bool repeats;
};

// A special action needs both a row here and a case in runKeyAction's switch: without the row the
// function returns before the switch.
const SpecialAction SPECIAL_ACTIONS[] = {
	{KEY_ACTION_MOUNT, false},
	{KEY_ACTION_TOGGLE_CHAT, true},
	{KEY_ACTION_COPY_FROM_CONSOLE, true},
	{KEY_ACTION_ACTIVATE_LENSHELP, false},
	{KEY_ACTION_TAKE_SCREENSHOT, true},
};

// Count is deduced from the array, so a table can grow with no size to keep in step. The first
// matching row wins, and null sends runKeyAction on to the next table.
template<typename Row, size_t Count>
const Row* findRow(const Row (&rows)[Count], std::int32_t action)
{
	for(const Row& row : rows)
		if(row.action == action)
			return &row;
	return nullptr;
}

void move(const Movement& movement)
{
	if(movement.turn)
	{
		g_game.sendTurn(movement.direction);
		return;
	}
	// The follow is ended before the step is requested. Going north with a target sends both;
	// going north-east sends just the walk, because its row has stopsFollowing false.
	if(movement.stopsFollowing && g_game.getFollowTargetId() != 0)
		g_game.sendFollow(nullptr);
	g_game.walkInDirection(Direction(movement.direction));
}

// The console of the current channel copies its selection, as on Ctrl+C inside it.
void copyFromConsole()
{
	Channel* channel = g_chat.getCurrentChannel();
	if(!channel || !channel->m_console)
		return;
	SDL_KeyboardEvent copy;
	// The event is made up here, so it is cleared first: the fields not set below would otherwise
	// hold whatever was on the stack.
	SDL_zero(copy);
	copy.keysym.sym = SDLK_c;
	copy.keysym.mod = KMOD_CTRL;
	channel->m_console->onKeyDown(copy);
}
}

bool Engine::runDisplayKeyAction(std::int32_t action, bool repeat)
{
	if(action != KEY_ACTION_OPEN_TERMINAL && action != KEY_ACTION_TOGGLE_RENDERER_INFO &&
		action != KEY_ACTION_TOGGLE_FULLSCREEN)
		return false;
	// A repeat changes nothing but still counts as handled; without this, holding the key would
	// flip the setting back and forth.
	if(repeat)
		return true;
	if(action == KEY_ACTION_OPEN_TERMINAL)
		m_showDebugLog = !m_showDebugLog;
	else if(action == KEY_ACTION_TOGGLE_RENDERER_INFO)
		m_showRendererInfo = !m_showRendererInfo;
	else
	{
		// The surface and its window are made anew in the new mode.
		m_fullscreen = !m_fullscreen;
		g_surfaceLoopActive = false;
	}
	return true;
}

void Engine::runKeyAction(std::int32_t action, SDL_KeyboardEvent& event)
{
	bool repeat = event.repeat != 0;
	if(action >= KEY_ACTION_FIRST_HOTKEY && action <= KEY_ACTION_LAST_HOTKEY)
	{
		// The range test keeps the index from 0, for the first hotkey, up to the last minus the
		// first. Repeats are not filtered, so a held hotkey acts again.
		const Hotkey& hotkey = m_hotkeyTexts[action - KEY_ACTION_FIRST_HOTKEY];
		if(hotkey.m_autoSend)
			g_game.sendTalk(MessageMode::Say, 0, "", hotkey.m_text);
		else
			g_chat.setInputText(hotkey.m_text);
		// The event is the caller's own, and the key in it may be rewritten to a held walk key;
		// for a real press, the key repeat then takes that key.
		getHeldWalkKey(event);
		return;
	}
	if(const Movement* movement = findRow(MOVEMENTS, action))
	{
		// The repeat flag is not looked at, which is what lets a held key walk or turn on.
		move(*movement);
		return;
	}
	if(const GameCommand* command = findRow(GAME_COMMANDS, action))
	{
		if(!repeat || command->repeats)
			(g_game.*(command->command))();
		return;
	}
	if(const WindowCommand* command = findRow(WINDOW_COMMANDS, action))
	{
		if(!repeat)
			command->open();
		return;
	}
	if(const FightModeChange* change = findRow(FIGHT_MODE_CHANGES, action))
	{
		if(repeat)
			return;
		std::uint8_t* options[] = {&m_attackMode, &m_chaseMode, &m_secureMode, &m_pvpMode};
		std::uint8_t& option = *options[change->option];
		// Toggling maps 0 to 1 and any other value to 0. The option is a reference into the
		// engine, so the new value is stored before sendFightModes, which is given no values, is
		// called.
		option = change->toggle ? std::uint8_t(option == 0 ? 1 : 0) : change->value;
		g_game.sendFightModes();
		return;
	}
	const SpecialAction* special = findRow(SPECIAL_ACTIONS, action);
	if(!special || (repeat && !special->repeats))
		return;
	switch(action)
	{
		case KEY_ACTION_MOUNT:
			// There may be no local player. A mount type other than 0 sends 0, and a mount type of
			// 0 sends 1.
			if(Creature* player = g_map.getLocalPlayer(); player && hasFeature(FeatureMounts))
				g_game.sendMount(player->getMountType() ? 0 : 1);
			break;
		case KEY_ACTION_TOGGLE_CHAT:
			// In the W/A/S/D mode Enter moves between walking with W, A, S, D and typing them.
			if(!g_chat.isWasdMode())
				break;
			// The bindings are set up with the flag's value from before the flip: if it was true,
			// setupKeyBindings gets true and the flag then becomes false. Swapping the two lines
			// would pass the opposite value.
			setupKeyBindings(m_wasdChatActive);
			m_wasdChatActive = !m_wasdChatActive;
			break;
		case KEY_ACTION_COPY_FROM_CONSOLE:
			copyFromConsole();
			break;
		case KEY_ACTION_ACTIVATE_LENSHELP:
			setMouseMode(MOUSE_MODE_HELP);
			break;
		case KEY_ACTION_TAKE_SCREENSHOT:
			if(getScreenshotOnPrtsc())
				takeScreenshot();
			break;
		default:
			break;
	}
}
