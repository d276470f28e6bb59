#include "foundation/TextWrap.h"

#include "foundation/TextHelpers.h"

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
}

void setFontMetrics(const FontMetrics& metrics)
{
	g_fontMetrics = metrics;
}

void wrapText(const std::string& text, size_t start, std::uint8_t font, std::int32_t maximumWidth, void* context,
	WrapLineCallback callback)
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
		std::uint8_t character = std::uint8_t(text[i]);
		if(character == '\n')
		{
			end += callback(context, false, lineStart, i - lineStart + 1);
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
					end += callback(context, false, lineStart, lastSpace - lineStart + 1);
					lineStart = lastSpace + 1;
					width -= widthAtSpace + spaceAdvance;
					lastSpace = 0;
					widthAtSpace = 0;
				}
				else
				{
					end += callback(context, true, lineStart, i - lineStart);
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
		callback(context, false, lineStart, i - lineStart + 1);
}
