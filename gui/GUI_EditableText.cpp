#include "gui/GUI_EditableText.h"

#include "foundation/PlatformHelpers.h"

#include <optional>

void GUI_EditableText::insertAtCaret(const std::string& text)
{
	std::uint32_t count = insertText(text, m_caret);
	if(count > 0)
		moveCaret(std::int32_t(count));
}

std::string GUI_EditableText::keptText(const std::string& text, char lineBreak)
{
	std::string kept;
	kept.reserve(text.size());
	for(std::size_t at = 0; at < text.size(); ++at)
	{
		const char byte = text[at];
		if(byte == '\t')
			kept.push_back(' ');
		else if(byte == '\r' || byte == '\n')
		{
			if(byte == '\n' && at > 0 && text[at - 1] == '\r')
				continue;
			kept.push_back(lineBreak);
		}
		else if(std::uint8_t(byte) >= 32)
			kept.push_back(byte);
	}
	return kept;
}

std::uint32_t GUI_EditableText::room() const
{
	const std::uint32_t maximum = std::uint32_t(m_maxLength);
	return length() >= maximum ? 0 : maximum - length();
}

// A clipboard may hold megabytes: only what the box has room for, the selection's place included,
// is converted. The selection goes only when something takes its place: a clipboard that is empty,
// or holds nothing the box takes (only letters its form lacks, no digit for a box of digits),
// changes nothing.
void GUI_EditableText::pasteClipboard()
{
	const std::size_t selected = m_selectionEnd - m_selectionStart;
	const std::optional<std::string> clipboard = getClipboardText(std::size_t(room()) + selected, m_form);
	if(!clipboard || takenText(*clipboard).empty())
		return;
	if(hasSelection())
		deleteSelection();
	insertAtCaret(*clipboard);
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
