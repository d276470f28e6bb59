/*
 * Asks the player to type back a random code, or shows a notice while a penalty is active. Opening
 * picks a slot, refills the codes and builds the window; Ok compares the answer with the code in
 * that same slot. The game's penalty time works as a counter here: 1 selects the one-letter
 * question, higher values the six-character one, and a correct answer sets it back to 0. To
 * replace its window, the handler first calls openValidationWindow(true) and then
 * openValidationWindow(false), since the second call does nothing while one is open.
 */
#include "ui/dialogs/ValidationWindow.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Separator.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/DialogTypes.h"

#include <algorithm>
#include <random>

std::uint8_t g_validationCodeIndex = 0;
std::array<std::string, 10> g_validationCodes;
std::array<std::string, 10> g_validationCodeAlternates;

namespace
{
const std::int32_t ANSWER_FIELD = 1002;
const std::uint32_t EVENT_OK = 1000;
const std::uint32_t EVENT_NEW_CODE = 1001;
const char LETTERS[] = "ABCDEFGHJKLMNOPQRSTUVWXYZ";
const char CODE_CHARACTERS[] = "0123456789ABCDEFGHJKLMNOPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";
const std::size_t CODE_LENGTH = 6;

// The codes must not be guessable: the generator is seeded from the operating system.
std::mt19937& codeGenerator()
{
	// Seeded on the first call only; later calls continue the same sequence.
	static std::mt19937 generator = [] {
		std::random_device device;
		return std::mt19937(device());
	}();
	return generator;
}

// Changes A to Z only, whatever the locale; other bytes pass through unchanged.
char toLower(char c)
{
	return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

char toUpper(char c)
{
	return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

void makeCodes(bool letter)
{
	std::string alphabet = letter ? LETTERS : CODE_CHARACTERS;
	for(std::size_t slot = 0; slot < g_validationCodes.size(); ++slot)
	{
		// Taking the front of a shuffled alphabet means no character occurs twice in a code. The
		// alternates are written and shown only for letters, so older ones may remain beside
		// six-character codes.
		std::shuffle(alphabet.begin(), alphabet.end(), codeGenerator());
		if(letter)
		{
			g_validationCodes[slot] = alphabet.substr(0, 1);
			g_validationCodeAlternates[slot] = std::string(1, toLower(alphabet[0]));
		}
		else
			g_validationCodes[slot] = alphabet.substr(0, CODE_LENGTH);
	}
}

GUI_Label* label(std::int32_t x, std::int32_t y, const std::string& text, bool code = false)
{
	return code ? new GUI_Label(Rect(x, y, 0, 0), text, 0, 0, 255, 0) : new GUI_Label(Rect(x, y, 0, 0), text, 0, 230, 230, 230);
}

GUI_Window* penaltyNotice()
{
	auto* window = new GUI_Window(Rect(0, 0, 350, 85), "Validation Window", VALIDATION_DIALOG_TYPE, DialogOwner::Game);
	window->addChild(label(18, 31,
		"The verification code is incorrect.\nPlease wait for a while for obtain the\nVerification code again after "
		"the penalty time elapses."));
	return window;
}

GUI_Window* question(bool letter)
{
	auto* window = new GUI_Window(Rect(0, 0, 299, 165), "Validation Window", VALIDATION_DIALOG_TYPE, DialogOwner::Game);
	window->addChild(label(18, 31,
		letter ? "You are suspected to be away from keyboard.\nWrite the verification letter to continue."
			   : "You are suspected to be away from keyboard.\nPlease write the verification code to continue."));
	window->addChild(label(18, 73, letter ? "Verification letter:" : "Verification Code:"));
	if(letter)
	{
		window->addChild(label(130, 73, g_validationCodes[g_validationCodeIndex], true));
		window->addChild(label(140, 73, "or"));
		window->addChild(label(156, 73, g_validationCodeAlternates[g_validationCodeIndex], true));
	}
	else
		window->addChild(label(123, 73, g_validationCodes[g_validationCodeIndex], true));
	window->addChild(label(18, 101, letter ? "Enter the verification letter:" : "Enter the verification code:"));
	GUI_TextBox* answer = dialogTextBox(Rect(195, 98, 86, 16), "", ANSWER_FIELD, 100);
	window->addChild(answer);
	window->addChild(
		dialogButton(Rect(238, 135, 43, 20), "Ok", CONFIRM_ELEMENT_ID, onValidationWindowButton, EVENT_OK));
	if(g_game.getPenaltyTime() > 1)
		window->addChild(dialogButton(Rect(209, 67, 58, 20), "New Code", 0, onValidationWindowButton, EVENT_NEW_CODE));
	window->addChild(new GUI_Separator(Rect(13, 125, 273, 2), 0));
	window->setFocus(answer);
	return window;
}
}

void openValidationWindow(bool closeOnly)
{
	GUI_Window* current = g_engine.getCurrentDialog();
	if(current && current != g_engine.findDialog(VALIDATION_DIALOG_TYPE))
		g_engine.closeDialog(current);
	// An open window is left as it is, which also keeps its code: making new ones here would
	// change the expected answer behind the text on screen.
	if(GUI_Window* open = g_engine.findDialog(VALIDATION_DIALOG_TYPE))
	{
		if(closeOnly)
			g_engine.closeDialog(open);
		return;
	}
	if(closeOnly)
		return;
	g_validationCodeIndex = std::uint8_t(codeGenerator()() % g_validationCodes.size());
	// Counted before the kind of question is chosen, so a first opening goes from 0 to 1 and asks
	// for a letter. During a penalty the counter stands still.
	if(!g_game.isPenaltyActive())
		g_game.setPenaltyTime(std::uint16_t(g_game.getPenaltyTime() + 1));
	const bool letter = g_game.getPenaltyTime() == 1;
	makeCodes(letter);
	g_engine.showDialog(g_game.isPenaltyActive() ? penaltyNotice() : question(letter), true);
}

void onValidationWindowButton(std::uint32_t eventId, std::int32_t)
{
	if(eventId == EVENT_NEW_CODE)
	{
		// Takes one off because reopening adds it again: from 2 it drops to 1 and returns to 2, so
		// asking for a new code does not raise the count.
		g_game.setPenaltyTime(std::uint16_t(g_game.getPenaltyTime() - 1));
		openValidationWindow(true);
		openValidationWindow(false);
		return;
	}
	if(eventId != EVENT_OK)
		return;
	// An Ok queued behind another one can find the penalty notice or no window at all: without the
	// answer field there is nothing to check.
	GUI_Window* current = g_engine.getCurrentDialog();
	auto* answer = current ? current->findChildAs<GUI_TextBox>(ANSWER_FIELD) : nullptr;
	if(!answer)
		return;
	std::string text = answer->getText();
	// Below 2 the letter question was asked, and its code is upper case, so "k" is accepted for
	// "K". The longer codes must match in case.
	if(g_game.getPenaltyTime() < 2)
		std::transform(text.begin(), text.end(), text.begin(), toUpper);
	if(text != g_validationCodes[g_validationCodeIndex])
	{
		// Set before reopening, so that the new window is the penalty notice and the counter is
		// not raised.
		g_game.setPenaltyActive(true);
		openValidationWindow(true);
		openValidationWindow(false);
		return;
	}
	// Back to 0, so the next window starts with the single letter again.
	g_game.setPenaltyTime(0);
	g_game.setValidationTimer(1);
	g_game.setServerValidationTimer(1);
	g_game.setPenaltyActive(false);
	// The answer field is looked up by id in whatever dialog is current, so the type is checked
	// before closing it.
	if(current->getDialogType() == VALIDATION_DIALOG_TYPE)
		g_engine.closeDialog(current);
}
