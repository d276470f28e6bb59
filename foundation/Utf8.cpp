/*
 * Takes UTF-8 apart and puts it together one character at a time, and converts it to and from
 * Latin-1. decodeUtf8 decides what counts as a character; counting, classifying, converting and
 * escaping call it at successive offsets. Where it answers 0, the loops that go on step over a
 * single byte, so broken text still comes to an end. Nothing is kept between calls.
 */
#include "foundation/Utf8.h"

#include <algorithm>
#include <cstdio>

namespace
{
const std::uint32_t LAST_LATIN1 = 0xFF;
const std::uint32_t LAST_CODE_POINT = 0x10FFFF;

bool isSurrogate(std::uint32_t code)
{
	return code >= 0xD800 && code <= 0xDFFF;
}

bool isContinuationByte(char byte)
{
	return (static_cast<unsigned char>(byte) >> 6) == 0x2;
}

bool isControl(std::uint32_t code)
{
	return code < 32 || (code >= 127 && code < 160);
}
}

std::size_t decodeUtf8(std::string_view text, std::uint32_t& code)
{
	if(text.empty())
		return 0;
	const unsigned char lead = static_cast<unsigned char>(text[0]);
	// The lead byte's top bits give the length: 0xE2 is 1110 0010, so three bytes. Continuation
	// bytes (0x80 to 0xBF) and 0xF8 upwards match no pattern and give 0.
	const std::size_t length =
		lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
	if(length == 0 || length > text.size())
		return 0;
	// The mask drops the length bits: 0x1F, 0x0F or 0x07 for two, three or four bytes. E2 82 AC
	// starts as 0x2, becomes 0x82, then 0x20AC.
	std::uint32_t decoded = length == 1 ? lead : lead & (0x7F >> length);
	for(std::size_t next = 1; next < length; ++next)
	{
		if(!isContinuationByte(text[next]))
			return 0;
		decoded = decoded << 6 | (static_cast<unsigned char>(text[next]) & 0x3F);
	}
	// Indexed by length: the smallest code point that needs that many bytes. C0 80 decodes to 0,
	// which is below 0x80, and is refused.
	const std::uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
	if(decoded < shortest[length] || isSurrogate(decoded) || decoded > LAST_CODE_POINT)
		return 0;
	// Written only on success; on a return of 0 the caller's value stays as it was.
	code = decoded;
	return length;
}

void appendUtf8(std::uint32_t code, std::string& text)
{
	if(code < 0x80)
		text.push_back(char(code));
	else if(code < 0x800)
	{
		// 0xE9 becomes C3 A9: the top bits 3 go into the lead byte, the low six bits 0x29 into the
		// second.
		text.push_back(char(0xC0 | code >> 6));
		text.push_back(char(0x80 | (code & 0x3F)));
	}
	else if(code < 0x10000)
	{
		text.push_back(char(0xE0 | code >> 12));
		text.push_back(char(0x80 | (code >> 6 & 0x3F)));
		text.push_back(char(0x80 | (code & 0x3F)));
	}
	else
	{
		text.push_back(char(0xF0 | code >> 18));
		text.push_back(char(0x80 | (code >> 12 & 0x3F)));
		text.push_back(char(0x80 | (code >> 6 & 0x3F)));
		text.push_back(char(0x80 | (code & 0x3F)));
	}
}

std::size_t utf8CutLength(std::string_view text, std::size_t maximum)
{
	if(maximum >= text.size())
		return text.size();
	// A character is at most four bytes long: a cut moves back over three bytes that continue it.
	std::size_t length = maximum;
	// With "a" and a three-byte character (61 E2 82 AC) and a maximum of 3, the cut moves back
	// from AC and 82 to E2 and keeps one byte. text[length] is in range because maximum is below
	// the size here.
	while(length > 0 && maximum - length < 3 && isContinuationByte(text[length]))
		--length;
	return length;
}

std::size_t utf8Length(std::string_view text)
{
	std::size_t count = 0;
	for(std::size_t at = 0; at < text.size(); ++count)
		at += utf8Offset(text.substr(at), 1);
	return count;
}

std::size_t utf8Offset(std::string_view text, std::size_t count)
{
	std::size_t at = 0;
	for(; count > 0 && at < text.size(); --count)
	{
		std::uint32_t code = 0;
		const std::size_t length = decodeUtf8(text.substr(at), code);
		at += length > 0 ? length : 1;
	}
	return at;
}

Utf8Content classifyUtf8(std::string_view text)
{
	// Empty text counts as LATIN1. A character beyond Latin-1 does not end the loop, since a later
	// byte may still make the text NOT_UTF8.
	Utf8Content content = Utf8Content::LATIN1;
	for(std::size_t at = 0; at < text.size();)
	{
		std::uint32_t code = 0;
		const std::size_t length = decodeUtf8(text.substr(at), code);
		if(length == 0)
			return Utf8Content::NOT_UTF8;
		if(code > LAST_LATIN1)
			content = Utf8Content::BEYOND_LATIN1;
		at += length;
	}
	return content;
}

// The texts converted may be passwords: the result is made once, never grown through copies left
// unwiped behind it, and no character takes less room in UTF-8 than in the result.
std::string latin1FromUtf8(std::string_view utf8, OutsideLatin1 outside, std::size_t maximum)
{
	std::string latin1;
	// The smaller of the two, because maximum is SIZE_MAX by default and no string can reserve
	// that.
	latin1.reserve(std::min(utf8.size(), maximum));
	for(std::size_t at = 0; at < utf8.size() && latin1.size() < maximum;)
	{
		std::uint32_t code = 0;
		const std::size_t length = decodeUtf8(utf8.substr(at), code);
		if(length > 0 && code <= LAST_LATIN1)
			latin1.push_back(char(code));
		else if(outside == OutsideLatin1::QUESTION_MARK)
			latin1.push_back('?');
		at += length > 0 ? length : 1;
	}
	return latin1;
}

std::string utf8FromLatin1(std::string_view latin1)
{
	std::string utf8;
	// A Latin-1 byte takes one byte in UTF-8 below 0x80 and two from there on, so this room is
	// enough.
	utf8.reserve(latin1.size() * 2);
	for(char character : latin1)
		appendUtf8(static_cast<unsigned char>(character), utf8);
	return utf8;
}

std::string wholeUtf8(std::string_view text, std::size_t maximum)
{
	std::string whole;
	whole.reserve(text.size());
	// The limit counts characters kept, not bytes; skipped bytes do not use it up.
	for(std::size_t at = 0, count = 0; at < text.size() && count < maximum;)
	{
		std::uint32_t code = 0;
		const std::size_t length = decodeUtf8(text.substr(at), code);
		if(length > 0)
		{
			whole.append(text.substr(at, length));
			++count;
		}
		at += length > 0 ? length : 1;
	}
	return whole;
}

std::string typedInForm(std::string_view utf8, TextForm form, std::size_t maximum)
{
	return form == TextForm::UTF8 ? wholeUtf8(utf8, maximum) : latin1FromUtf8(utf8, OutsideLatin1::LEFT_OUT, maximum);
}

std::string escapedLine(std::string_view text)
{
	std::string result;
	// A backslash, an x, two digits and the closing zero.
	char hex[5];
	for(size_t at = 0; at < text.size();)
	{
		std::uint32_t code = 0;
		const size_t length = decodeUtf8(text.substr(at), code);
		if(length > 0 && !isControl(code))
		{
			result.append(text.substr(at, length));
			at += length;
			continue;
		}
		// Takes all bytes of a control character, so U+0085 (C2 85) becomes \xC2\x85, or one byte
		// where nothing decoded.
		for(const size_t end = at + std::max<size_t>(length, 1); at < end; ++at)
		{
			std::snprintf(hex, sizeof(hex), "\\x%02X", static_cast<unsigned char>(text[at]));
			result += hex;
		}
	}
	return result;
}
