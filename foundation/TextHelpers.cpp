/*
 * Splits, replaces, strips and formats text, and turns numbers into digits and back. No function
 * keeps state between calls: each returns a new string, or changes the one passed in and returns
 * it for chaining. Two constant tables serve the digit work, one for writing decimals two digits
 * at a time, the other for recognising typed digits of many scripts.
 */
#include "foundation/TextHelpers.h"

#include "foundation/Utf8.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>

namespace
{
// The two digits of a number n below 100 start at offset 2n: 42 is at offset 84.
const char DIGIT_PAIRS[] =
	"00010203040506070809"
	"10111213141516171819"
	"20212223242526272829"
	"30313233343536373839"
	"40414243444546474849"
	"50515253545556575859"
	"60616263646566676869"
	"70717273747576777879"
	"80818283848586878889"
	"90919293949596979899";

// Unicode's decimal digits (general category Nd), each script's ten in a row from its zero, in
// order: the keyboards of some scripts type their own digits (Persian, Devanagari, Bengali, Thai),
// input methods the fullwidth ones.
const std::uint32_t DIGIT_ZEROS[] = {0x0030, 0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66,
	0x0BE6, 0x0C66, 0x0CE6, 0x0D66, 0x0DE6, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x1090, 0x17E0, 0x1810, 0x1946,
	0x19D0, 0x1A80, 0x1A90, 0x1B50, 0x1BB0, 0x1C40, 0x1C50, 0xA620, 0xA8D0, 0xA900, 0xA9D0, 0xA9F0, 0xAA50,
	0xABF0, 0xFF10, 0x104A0, 0x10D30, 0x11066, 0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450, 0x114D0, 0x11650,
	0x116C0, 0x11730, 0x118E0, 0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x16A60, 0x16AC0, 0x16B50, 0x1D7CE, 0x1D7D8,
	0x1D7E2, 0x1D7EC, 0x1D7F6, 0x1E140, 0x1E2F0, 0x1E950, 0x1FBF0};
}

std::vector<std::string> splitString(const std::string& text, const std::string& separator, std::int32_t count)
{
	std::vector<std::string> parts;
	size_t start = 0;
	// An empty separator would be found at every position without moving on.
	for(std::int32_t cut = 0; !separator.empty() && (count < 0 || cut < count); ++cut)
	{
		size_t found = text.find(separator, start);
		if(found == std::string::npos)
			break;
		parts.push_back(text.substr(start, found - start));
		start = found + separator.size();
	}
	// After a separator that ends the text, start equals the text's size, and substr then gives
	// the empty last part.
	parts.push_back(text.substr(start));
	return parts;
}

std::string& replaceAll(std::string& text, const std::string& from, const std::string& to)
{
	if(from.empty())
		return text;
	// Built anew rather than replaced in place: each replacement in place would move the whole
	// rest of the text, and a text of many occurrences would cost their count times its length.
	std::string replaced;
	size_t start = 0;
	for(size_t found = text.find(from); found != std::string::npos; found = text.find(from, start))
	{
		replaced.append(text, start, found - start).append(to);
		start = found + from.size();
	}
	// A match moves start past at least one byte, so 0 means nothing was found and the text can
	// stay as it is.
	if(start == 0)
		return text;
	replaced.append(text, start, std::string::npos);
	text.swap(replaced);
	return text;
}

std::string stripColorCodes(const std::string& text)
{
	std::string result;
	result.reserve(text.size());
	for(size_t i = 0; i < text.size(); ++i)
	{
		// Adding 3 lands on the last colour byte, and the loop's own step moves past it.
		if(text[i] == COLOR_ESCAPE)
			i += 3;
		else if(text[i] != COLOR_RESET)
			result.push_back(text[i]);
	}
	return result;
}

std::string copyString(const std::string& text)
{
	return text;
}

std::string digitsOf(std::string_view utf8)
{
	std::string digits;
	for(std::size_t at = 0; at < utf8.size();)
	{
		std::uint32_t code = 0;
		const std::size_t length = decodeUtf8(utf8.substr(at), code);
		// Moves on by at least one byte, so a length of 0 cannot stall the loop.
		at += std::max<std::size_t>(length, 1);
		// Finds the first zero above the code, so the entry before it is the nearest zero at or
		// below; the table must stay sorted for this. U+0663 finds 0x0660 there, and the
		// difference of 3 gives '3'.
		const std::uint32_t* zero = std::upper_bound(std::begin(DIGIT_ZEROS), std::end(DIGIT_ZEROS), code);
		if(length > 0 && zero != std::begin(DIGIT_ZEROS) && code - zero[-1] < 10)
			digits.push_back(char('0' + (code - zero[-1])));
	}
	return digits;
}

std::string formatTime(const char* format, std::time_t time)
{
	std::tm local;
	char buffer[128];
	if(time == 0 || !localtime_r(&time, &local))
		return std::string();
	size_t length = std::strftime(buffer, sizeof(buffer), format, &local);
	return std::string(buffer, length);
}

std::string addThousandsSeparators(const std::string& decimal)
{
	size_t digitsStart = (!decimal.empty() && decimal[0] == '-') ? 1 : 0;
	std::string result = decimal;
	// Positions count in the original text. Going from right to left keeps them valid, as each
	// comma shifts only what is behind it: -1234567 takes commas at 5 and then 2, giving
	// -1,234,567.
	for(size_t position = decimal.size(); position > digitsStart + 3; position -= 3)
		result.insert(position - 3, 1, ',');
	return result;
}

std::string ipToString(std::uint32_t address)
{
	char text[16];
	int length = SDL_snprintf(text, sizeof(text), "%d.%d.%d.%d", int(address & 0xFF), int((address >> 8) & 0xFF),
		int((address >> 16) & 0xFF), int(address >> 24));
	return std::string(text, size_t(length));
}

std::string& appendCString(std::string& text, const char* tail)
{
	return text.append(tail);
}

std::string& appendUnsigned(std::string& text, std::uint32_t number)
{
	return appendDecimal(text, number);
}

std::string& appendDecimal(std::string& text, std::uint64_t number)
{
	// The largest 64-bit number has 20 digits. They are filled in from the end backwards: 1234
	// writes 34, then 12 in front of it.
	char digits[21];
	char* end = digits + sizeof(digits);
	char* start = end;
	while(number >= 100)
	{
		start -= 2;
		std::memcpy(start, DIGIT_PAIRS + (number % 100) * 2, 2);
		number /= 100;
	}
	// Below 100 here; a single digit is written alone, so 7 does not become 07 and 0 still gives
	// one digit.
	if(number >= 10)
	{
		start -= 2;
		std::memcpy(start, DIGIT_PAIRS + number * 2, 2);
	}
	else
		*--start = char('0' + number);
	return text.append(start, size_t(end - start));
}

std::string makeReservedString(size_t capacity)
{
	std::string text;
	text.reserve(capacity);
	return text;
}
