#include "engine/Engine.h"

#include "engine/Globals.h"
#include "engine/KeyAction.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "gui/DiagnosticsConsole.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/ExitWarning.h"

// The keyboard side of the engine. An open context menu swallows keys; otherwise the console,
// when shown, then the dialog on top take a key alone. Only in the game do keys reach the chat
// line and the key bindings; side panels never get keys. Typed text goes to the first of the
// console, the dialog, the chat line in the game and the main menu out of it, menu or not.

namespace
{
enum ChatKeyPress : std::uint8_t
{
	CHAT_SEND_LINE,
	CHAT_EDIT,
	CHAT_OLDER_LINE,
	CHAT_NEWER_LINE
};

// One editing key of the chat line, with exactly this modifier mask.
struct ChatKey
{
	std::uint16_t modifiers;
	SDL_Keycode key;
	ChatKeyPress press;
	// The release is handed on too.
	bool release;
	// Walking goes on under a walk key still held once this key was handled.
	bool resumeWalking;
};

const ChatKey CHAT_KEYS[] = {
	{0, SDLK_RETURN, CHAT_SEND_LINE, false, true},
	{0, SDLK_KP_ENTER, CHAT_SEND_LINE, false, true},
	{0, SDLK_BACKSPACE, CHAT_EDIT, true, true},
	{0, SDLK_DELETE, CHAT_EDIT, true, true},
	{0, SDLK_HOME, CHAT_EDIT, true, true},
	{0, SDLK_END, CHAT_EDIT, true, true},
	{KMOD_SHIFT, SDLK_UP, CHAT_OLDER_LINE, false, false},
	{KMOD_SHIFT, SDLK_DOWN, CHAT_NEWER_LINE, false, false},
	{KMOD_SHIFT, SDLK_LEFT, CHAT_EDIT, true, false},
	{KMOD_SHIFT, SDLK_RIGHT, CHAT_EDIT, true, false},
	{KMOD_SHIFT, SDLK_HOME, CHAT_EDIT, true, false},
	{KMOD_SHIFT, SDLK_END, CHAT_EDIT, true, false},
	{KMOD_CTRL, SDLK_a, CHAT_EDIT, true, false},
	{KMOD_CTRL, SDLK_x, CHAT_EDIT, true, false},
	{KMOD_CTRL, SDLK_c, CHAT_EDIT, true, false},
	{KMOD_CTRL, SDLK_v, CHAT_EDIT, true, false},
};

const ChatKey* findChatKey(const SDL_KeyboardEvent& event)
{
	for(const ChatKey& chatKey : CHAT_KEYS)
		if(chatKey.key == event.keysym.sym && chatKey.modifiers == event.keysym.mod)
			return &chatKey;
	return nullptr;
}

bool isWalkAction(std::int32_t action)
{
	return action >= KEY_ACTION_GO_EAST && action <= KEY_ACTION_GO_WEST;
}
}

void Engine::onKeyDown(SDL_KeyboardEvent& event)
{
	if(m_contextMenu)
		return;
	discardToolTip();
	// The binding of the key as it arrived: handling the chat key may rewrite the event, and an
	// action may rebuild the table.
	const HotkeyUsage* binding = findKeyBinding(event.keysym.sym, event.keysym.mod);
	if(binding && runDisplayKeyAction(binding->m_action, event.repeat != 0))
		return;
	if(m_showDebugLog)
	{
		DiagnosticsConsole::onKeyDown(event);
		return;
	}
	if(m_currentDialog)
	{
		m_currentDialog->onKeyDown(event);
		return;
	}
	if(!m_inGame)
		return;
	std::int32_t action = binding ? binding->m_action : -1;
	pressChatKey(event);
	if(binding)
		runKeyAction(action, event);
}

void Engine::onKeyUp(const SDL_KeyboardEvent& event)
{
	if(m_contextMenu)
		return;
	discardToolTip();
	if(m_showDebugLog)
	{
		DiagnosticsConsole::onKeyUp(event);
		return;
	}
	if(m_currentDialog)
	{
		m_currentDialog->onKeyUp(event);
		return;
	}
	if(!m_inGame)
		return;
	releaseChatKey(event);
	// With a modifier still held the release finds another binding (Ctrl+arrow turns), so the
	// walk direction stays held until a plain release of a walk key.
	const HotkeyUsage* binding = findKeyBinding(event.keysym.sym, event.keysym.mod);
	if(binding && isWalkAction(binding->m_action))
		g_game.releaseWalkKey();
}

void Engine::pressChatKey(SDL_KeyboardEvent& event)
{
	const ChatKey* chatKey = findChatKey(event);
	if(!chatKey)
		return;
	switch(chatKey->press)
	{
		case CHAT_SEND_LINE:
			g_chat.sendInputLine();
			break;
		case CHAT_EDIT:
			g_chat.onKeyDown(event);
			break;
		case CHAT_OLDER_LINE:
			g_chat.browseInputHistory(-1);
			break;
		case CHAT_NEWER_LINE:
			g_chat.browseInputHistory(1);
			break;
	}
	if(chatKey->resumeWalking)
		getHeldWalkKey(event);
}

void Engine::releaseChatKey(const SDL_KeyboardEvent& event)
{
	const ChatKey* chatKey = findChatKey(event);
	if(chatKey && chatKey->release)
		g_chat.onKeyUp(event);
}

void Engine::onTextInput(const char* text)
{
	if(m_showDebugLog)
		DiagnosticsConsole::onTextInput(text);
	else if(m_currentDialog)
		m_currentDialog->onTextInput(text);
	else if(m_inGame)
		g_chat.onTextInput(text);
	else if(m_mainMenuWindow)
		m_mainMenuWindow->onTextInput(text);
}

void Engine::onQuitRequest()
{
	if(m_inGame)
	{
		openExitWarning();
		return;
	}
	quit();
}

void Engine::quit()
{
	if(m_inGame)
		g_game.sendLogout();
	// The current frame finishes, then both loops end and the program shuts down normally.
	g_running = false;
	g_surfaceLoopActive = false;
}
