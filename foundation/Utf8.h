#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// UTF-8 as RFC 3629 defines it, and the game's Latin-1 text on either side of it. The world around
// the client writes UTF-8 (the web, typed and pasted text, the system's paths); the game's texts are
// Latin-1, whose 256 characters are Unicode's first 256.

// The length of the UTF-8 character at the start of the text, with its code point in `code`; 0 where
// none starts there: a byte that only continues a character, a character cut short, one written with
// more bytes than it needs, a surrogate (U+D800 to U+DFFF) or a code point beyond U+10FFFF.
std::size_t decodeUtf8(std::string_view text, std::uint32_t& code);
// Appends the UTF-8 form of a code point up to U+10FFFF.
void appendUtf8(std::uint32_t code, std::string& text);
// The most bytes of UTF-8 text, `maximum` at most, that a cut keeps without splitting a character.
std::size_t utf8CutLength(std::string_view text, std::size_t maximum);
// The number of characters in UTF-8 text, a byte that starts no character counting as one.
std::size_t utf8Length(std::string_view text);
// The byte at which the character after the first `count` starts, counted as utf8Length counts; the
// text's size where it has no more.
std::size_t utf8Offset(std::string_view text, std::size_t count);

enum class Utf8Content : std::uint8_t
{
	// Some byte starts no UTF-8 character.
	NOT_UTF8,
	// UTF-8 with a character Latin-1 lacks.
	BEYOND_LATIN1,
	// UTF-8 whose every character is one of Latin-1's.
	LATIN1
};
Utf8Content classifyUtf8(std::string_view text);

// What the conversion into Latin-1 makes of a character Latin-1 lacks, and of a byte that starts no
// UTF-8 character.
enum class OutsideLatin1 : std::uint8_t
{
	// Typed and pasted text: what the box shows is what it took.
	LEFT_OUT,
	// A text of a server's that is shown: the place of the character stays visible.
	QUESTION_MARK
};
// Latin-1 from UTF-8, its first `maximum` characters at most.
std::string latin1FromUtf8(std::string_view utf8, OutsideLatin1 outside, std::size_t maximum = SIZE_MAX);
// Every Latin-1 byte is a character of its own: the UTF-8 form holds them all.
std::string utf8FromLatin1(std::string_view latin1);
// UTF-8 without the bytes that start no character, its first `maximum` characters at most.
std::string wholeUtf8(std::string_view text, std::size_t maximum = SIZE_MAX);

// A text of a file's, a server's or the system's as one line of the UTF-8 that standard error and
// the log carry: a character as it is, but each byte of a control character (C0, DEL and C1, which
// would break the line or steer a terminal) and each byte that starts no UTF-8 character (of a
// text in Latin-1, say) as "\xNN".
std::string escapedLine(std::string_view text);

// The form a text box keeps what the player types in. The game's texts are Latin-1, and a letter
// Latin-1 lacks that the player types or pastes is left out; the web login's account and password
// go only to the web, in UTF-8, and keep every letter typed.
enum class TextForm : std::uint8_t
{
	LATIN1,
	UTF8
};
// Typed or pasted text, which comes in UTF-8, in the form, its first `maximum` characters at most.
std::string typedInForm(std::string_view utf8, TextForm form, std::size_t maximum = SIZE_MAX);
