#include "ui/dialogs/ModalDialog.h"

#include "engine/Engine.h"
#include "foundation/TextWrap.h"
#include "foundation/UserEvents.h"
#include "game/Game.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_ListBox.h"
#include "gui/GUI_Separator.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/DialogTypes.h"

#include <algorithm>
#include <map>

namespace
{
const std::int32_t LIST_ELEMENT = 1000;
const std::uint32_t LIST_EVENT = 1000;
const std::uint32_t BUTTON_EVENT_BASE = 10000;
const std::int32_t LINE_HEIGHT = 14;
const std::int32_t BASE_HEIGHT = 94;
const std::int32_t MINIMUM_WIDTH = 300;
const std::int32_t MAXIMUM_WIDTH = 600;
const std::int32_t BUTTON_SPACING = 53;
// The answer's choice id when the dialog offers no choices, so that such a dialog can be answered.
const std::uint8_t NO_CHOICE_ID = 0;

std::uint32_t g_modalDialogId = 0;
std::uint8_t g_modalEnterButtonId = 0;
std::map<std::int32_t, std::uint8_t> g_modalChoiceIds;

struct ModalDialogParser
{
	const std::string& m_text;
	std::vector<std::string> m_lines;
	std::int32_t m_width = MINIMUM_WIDTH;
};

std::uint32_t addLine(void* context, bool, size_t start, size_t length)
{
	auto* parser = static_cast<ModalDialogParser*>(context);
	// The last line counts the position after the text, and a line's breaking line feed is not shown.
	length = std::min(length, parser->m_text.size() - std::min(start, parser->m_text.size()));
	if(length > 0 && parser->m_text[start + length - 1] == '\n')
		--length;
	const auto width = std::int32_t(g_engine.getSubstringWidth(0, parser->m_text, start, length));
	parser->m_width = std::max(parser->m_width, width);
	parser->m_lines.push_back(parser->m_text.substr(start, length));
	return 0;
}

// Escape and Enter press the window's children with the dismissing and the confirming element id. A
// dialog without buttons has neither, so these invisible children take the roles there: Escape
// answers as the escape button would, Enter as a double click on the selected choice does.
class GUI_KeyAnswer : public GUI_Element
{
public:
	GUI_KeyAnswer(std::int32_t elementId, std::uint32_t eventId) : m_eventId(eventId) { m_id = elementId; }
	void onLButtonUp(std::int32_t, std::int32_t) override { pushGuiEvent(onModalDialog, m_eventId, 0); }

private:
	std::uint32_t m_eventId;
};

// Sends the answer for the choice in `row` (when the dialog has one), then closes the dialog.
void answer(GUI_Window* window, std::uint8_t buttonId, std::int32_t row)
{
	const auto choice = g_modalChoiceIds.find(row);
	if(choice != g_modalChoiceIds.end())
		g_game.sendAnswerModalDialog(g_modalDialogId, buttonId, choice->second);
	g_engine.closeDialog(window);
	g_modalChoiceIds.clear();
}
}

void openModalDialog(std::uint32_t dialogId, bool priority, const std::string& title, const std::string& message,
	std::uint8_t enterButtonId, std::uint8_t escapeButtonId, const std::vector<ModalDialogEntry>& buttons,
	const std::vector<ModalDialogEntry>& choices)
{
	closeDialogOfType(MODAL_DIALOG_TYPE);
	g_modalDialogId = dialogId;
	g_modalEnterButtonId = enterButtonId;
	// Choices of a replaced dialog must not answer this one.
	g_modalChoiceIds.clear();

	ModalDialogParser parser = {message, {}};
	wrapText(message, 0, 0, MAXIMUM_WIDTH, &parser, addLine);
	// A huge message shows only the lines that fit the screen, so the buttons stay reachable.
	const std::int32_t listHeight =
		choices.empty() ? 0 : LINE_HEIGHT * std::clamp(std::int32_t(choices.size()), 3, 10) + 6;
	const std::int32_t fitting = std::max(1, (g_engine.getWindowHeight() - BASE_HEIGHT - listHeight) / LINE_HEIGHT);
	if(std::int32_t(parser.m_lines.size()) > fitting)
		parser.m_lines.resize(size_t(fitting));

	std::int32_t width = parser.m_width;
	std::int32_t height = BASE_HEIGHT + LINE_HEIGHT * std::int32_t(parser.m_lines.size());
	width = std::max(width, BUTTON_SPACING * std::int32_t(buttons.size()) + 6);
	width = std::max(width, std::int32_t(g_engine.getTextWidth(0, title)));
	const std::int32_t listTop = height - 60;
	height += listHeight;
	width = std::min(width, MAXIMUM_WIDTH);

	auto* window = new GUI_Window(Rect(0, 0, width + 32, height), title, MODAL_DIALOG_TYPE, DialogOwner::Game);
	for(size_t i = 0; i < parser.m_lines.size(); ++i)
	{
		window->addChild(dialogLabel(16, 34 + LINE_HEIGHT * std::int32_t(i), parser.m_lines[i]));
	}
	for(size_t k = 0; k < buttons.size(); ++k)
	{
		const ModalDialogEntry& entry = buttons[k];
		const std::int32_t element =
			entry.m_id == escapeButtonId ? DISMISS_ELEMENT_ID : entry.m_id == enterButtonId ? CONFIRM_ELEMENT_ID : 0;
		window->addChild(dialogButton(Rect(width - 27 - BUTTON_SPACING * std::int32_t(k), height - 30, 43, 20),
			entry.m_text, element, onModalDialog, BUTTON_EVENT_BASE + entry.m_id));
	}
	if(!choices.empty())
	{
		auto* list = new GUI_ListBox(Rect(16, listTop, width, listHeight), LIST_ELEMENT);
		for(size_t row = 0; row < choices.size(); ++row)
		{
			g_modalChoiceIds[std::int32_t(row)] = choices[row].m_id;
			list->addItem(choices[row].m_text);
		}
		list->setSelection(0);
		list->setHandler(onModalDialog, LIST_EVENT);
		list->setInteractive();
		window->addChild(list);
	}
	if(buttons.empty())
	{
		window->addChild(new GUI_KeyAnswer(DISMISS_ELEMENT_ID, BUTTON_EVENT_BASE + escapeButtonId));
		if(!choices.empty())
			window->addChild(new GUI_KeyAnswer(CONFIRM_ELEMENT_ID, BUTTON_EVENT_BASE + enterButtonId));
	}
	window->addChild(new GUI_Separator(Rect(13, height - 40, width + 6, 2), 0));
	g_engine.showDialog(window, priority);
}

void onModalDialog(std::uint32_t eventId, std::int32_t value)
{
	GUI_Window* current = currentDialogOfType(MODAL_DIALOG_TYPE);
	if(!current)
		return;
	if(eventId == LIST_EVENT)
	{
		// A plain press only selects; a double click answers with the enter button.
		if(value < 0 && current->findChild(LIST_ELEMENT))
			answer(current, g_modalEnterButtonId, ~value);
		return;
	}
	if(eventId < BUTTON_EVENT_BASE)
		return;
	const auto buttonId = std::uint8_t(eventId - BUTTON_EVENT_BASE);
	if(auto* list = current->findChildAs<GUI_ListBox>(LIST_ELEMENT))
	{
		answer(current, buttonId, list->getSelection());
		return;
	}
	g_game.sendAnswerModalDialog(g_modalDialogId, buttonId, NO_CHOICE_ID);
	g_engine.closeDialog(current);
	g_modalChoiceIds.clear();
}
