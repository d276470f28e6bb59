#include "foundation/TextWrap.h"

#include "foundation/TextHelpers.h"

#include <algorithm>

namespace
{
std::uint32_t noWidth(std::uint8_t, std::uint8_t)
{
	return 0;
}

std::uint32_t noTrailingWidth(std::uint8_t)
{
	return 0;
}

FontMetrics g_fontMetrics = {noWidth, noTrailingWidth};

// The text as wrapText reads it: in place, changed by the callback as it goes.
class TextInPlace
{
public:
	TextInPlace(const std::string& text, void* context, WrapLineCallback callback)
		: m_text(text), m_context(context), m_callback(callback)
	{
	}
	size_t size() const { return m_text.size(); }
	std::uint8_t at(size_t index) { return std::uint8_t(m_text[index]); }
	std::uint32_t line(bool splitInsideWord, size_t start, size_t length)
	{
		return m_callback(m_context, splitInsideWord, start, length);
	}

private:
	const std::string& m_text;
	void* m_context;
	WrapLineCallback m_callback;
};

// The text as wrapAndEditText reads it: a copy built a little beyond the byte read last, followed
// by the part of the original not yet copied. The callback edits the copy near its end, which
// moves at most the bytes copied ahead.
class TextBeingEdited
{
public:
	TextBeingEdited(const std::string& text, void* context, EditLineCallback callback)
		: m_original(text), m_context(context), m_callback(callback)
	{
		m_built.reserve(text.size());
	}
	size_t size() const { return m_built.size() + (m_original.size() - m_read); }
	std::uint8_t at(size_t index)
	{
		if(index >= m_built.size())
			readUpTo(index + READ_AHEAD);
		return std::uint8_t(m_built[index]);
	}
	std::uint32_t line(bool splitInsideWord, size_t start, size_t length)
	{
		// The last line covers one position past the text.
		readUpTo(start + length);
		return m_callback(m_context, m_built, splitInsideWord, start, length);
	}
	std::string take()
	{
		readUpTo(size());
		return std::move(m_built);
	}

private:
	static const size_t READ_AHEAD = 64;

	void readUpTo(size_t end)
	{
		if(end <= m_built.size())
			return;
		const size_t count = std::min(end - m_built.size(), m_original.size() - m_read);
		m_built.append(m_original, m_read, count);
		m_read += count;
	}

	const std::string& m_original;
	void* m_context;
	EditLineCallback m_callback;
	std::string m_built;
	size_t m_read = 0;
};

template<typename Text>
void walkLines(Text& text, size_t start, std::uint8_t font, std::int32_t maximumWidth)
{
	// Widths are signed: after a break at a space the running width is one space advance below the
	// width behind the space, which may be negative for a few narrow characters and must not then
	// read as a huge width. The maximum compares as an unsigned number, so a negative one never breaks.
	const std::int64_t limit = std::int64_t(std::uint32_t(maximumWidth));
	const std::int64_t trailing = g_fontMetrics.trailingWidth(font);
	const std::int64_t spaceAdvance = g_fontMetrics.glyphAdvance(font, ' ');
	size_t end = text.size();
	size_t lineStart = start;
	size_t lastSpace = 0;
	std::int64_t width = 0;
	std::int64_t widthAtSpace = 0;
	size_t i = start;
	while(i < end && i < text.size())
	{
		std::uint8_t character = text.at(i);
		if(character == '\n')
		{
			end += text.line(false, lineStart, i - lineStart + 1);
			lineStart = i + 1;
			width = 0;
			lastSpace = 0;
			widthAtSpace = 0;
		}
		else if(character == COLOR_ESCAPE)
		{
			i = end - i > 4 ? i + 4 : end;
			continue;
		}
		else if(character != COLOR_RESET)
		{
			width += g_fontMetrics.glyphAdvance(font, character);
			if(width + trailing > limit)
			{
				if(lastSpace != 0)
				{
					end += text.line(false, lineStart, lastSpace - lineStart + 1);
					lineStart = lastSpace + 1;
					width -= widthAtSpace + spaceAdvance;
					lastSpace = 0;
					widthAtSpace = 0;
				}
				else
				{
					end += text.line(true, lineStart, i - lineStart);
					lineStart = i;
					width = 0;
				}
			}
			else if(character == ' ')
			{
				lastSpace = i;
				widthAtSpace = width;
			}
		}
		++i;
	}
	if(i > lineStart)
		text.line(false, lineStart, i - lineStart + 1);
}
}

void setFontMetrics(const FontMetrics& metrics)
{
	g_fontMetrics = metrics;
}

void wrapText(const std::string& text, size_t start, std::uint8_t font, std::int32_t maximumWidth, void* context,
	WrapLineCallback callback)
{
	TextInPlace inPlace(text, context, callback);
	walkLines(inPlace, start, font, maximumWidth);
}

std::string wrapAndEditText(const std::string& text, std::uint8_t font, std::int32_t maximumWidth, void* context,
	EditLineCallback callback)
{
	TextBeingEdited edited(text, context, callback);
	walkLines(edited, 0, font, maximumWidth);
	return edited.take();
}
