#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

// Game text is Latin-1 bytes in which byte 14 and the three bytes after it (red, green, blue)
// switch the colour and byte 15 restores it.
const char COLOR_ESCAPE = 14;
const char COLOR_RESET = 15;

// Cuts at most count parts at the separator (a negative count means no limit) and always adds the
// rest of the text as the last part: "a = b = " gives a, b and an empty part; an empty text gives
// one empty part. An empty separator gives the whole text as one part.
std::vector<std::string> splitString(const std::string& text, const std::string& separator, std::int32_t count);

// Replaces every occurrence left to right; inserted text is never searched again, so replacing
// "\n" by "\r\n" changes each line break exactly once. An empty from leaves the text unchanged.
std::string& replaceAll(std::string& text, const std::string& from, const std::string& to);

// A copy without colour escapes; a cut-off escape at the end takes the rest of the text with it.
std::string stripColorCodes(const std::string& text);

std::string copyString(const std::string& text);

// The digits of UTF-8 text as '0' to '9', in order. A field that takes a number takes the digits of
// what the player typed, never the keys' codes: a layout may put a digit on a key with Shift
// (AZERTY), another character where a US keyboard has its digit, or its script's own digits there
// (Persian, Devanagari, Thai), which count as theirs.
std::string digitsOf(std::string_view utf8);

// The local time of a time value in strftime's format; empty for the time value 0, for a time the
// system cannot convert, and for a text longer than 127 characters.
std::string formatTime(const char* format, std::time_t time);

// Inserts a comma before every group of three digits counted from the right, a minus sign not
// counted: -1234 gives -1,234.
std::string addThousandsSeparators(const std::string& decimal);

// The four bytes of an IPv4 address, lowest first (the wire order). Formats in the shared format
// buffer, which it overwrites.
std::string ipToString(std::uint32_t address);

// Chainable appends for building texts without formatting.
std::string& appendCString(std::string& text, const char* tail);
std::string& appendUnsigned(std::string& text, std::uint32_t number);
std::string& appendDecimal(std::string& text, std::uint64_t number);
std::string makeReservedString(size_t capacity);
