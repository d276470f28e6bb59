#include "gui/GUI_EditableText.h"

#include "foundation/PlatformHelpers.h"

#include <SDL.h>

void GUI_EditableText::insertAtCaret(const std::string& text)
{
	std::uint32_t count = insertText(text, m_caret);
	if(count > 0)
		moveCaret(std::int32_t(count));
}

void GUI_EditableText::pasteClipboard()
{
	if(hasSelection())
		deleteSelection();
	char* clipboard = getClipboardTextLatin1();
	if(!clipboard)
		return;
	insertAtCaret(clipboard);
	SDL_free(clipboard);
}

void GUI_EditableText::eraseByKey(bool backward)
{
	if(hasSelection())
		deleteSelection();
	else if(backward && m_caret != 0)
	{
		eraseText(1, m_caret - 1);
		moveCaret(-1);
	}
	else if(!backward && m_caret != length())
		eraseText(1, m_caret);
}
