#include "foundation/PlatformHelpers.h"

#include "gui/DiagnosticsConsole.h"
#include "gui/GUI_Console.h"

#include <SDL.h>
#include <gtest/gtest.h>

TEST(PlatformHelpers, OnlyAbsoluteWebAddressesAreOpened)
{
	const std::pair<std::string, bool> cases[] = {
		{"https://example.org/support.php", true},
		{"http://203.0.113.7/", true},
		{"http://example.org", true},
		{"https://example.org/sub.php?page=login", true},
		{"", false},
		{"example.org", false},
		{"file:///etc/passwd", false},
		{"javascript:alert(1)", false},
		{"ftp://example.org/", false},
		{"https://", false},
		{"https:///local/path", false},
		{"HTTPS//example.org", false},
		{"/usr/bin/program", false},
		{"http://example.org/a b", false},
		{"http://example.org/\tb", false},
		{"http://example.org/\nb", false},
		{"http://example.org/\x7f", false},
		{"http://example.org/\x85", false},
		{"http://example.org/\xa0", false},
		{" http://example.org/", false},
		{"http://example.org/;rm -rf", false},
	};
	for(const auto& c : cases)
		EXPECT_EQ(isWebAddress(c.first), c.second) << c.first;
}

TEST(PlatformHelpers, OpenUrlRefusesOtherAddressesWithAWarning)
{
	for(const char* address : {"file:///etc/passwd", "calc.exe", "http://a b"})
	{
		DiagnosticsConsole::clear();
		openUrl(address);
		ASSERT_EQ(DiagnosticsConsole::getLines().size(), 1u) << address;
		EXPECT_EQ(DiagnosticsConsole::getLines().front().m_speaker, "Warning");
	}
	DiagnosticsConsole::clear();
}

TEST(PlatformHelpers, ClipboardConvertsBetweenLatin1AndUtf8)
{
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
	ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
	// The dummy driver keeps the clipboard in SDL itself; without it there is nothing to test.
	if(SDL_SetClipboardText("probe") != 0)
	{
		SDL_Quit();
		GTEST_SKIP() << "no clipboard: " << SDL_GetError();
	}

	setClipboardTextLatin1("caf\xe9 \xa9 ok");
	char* utf8 = SDL_GetClipboardText();
	EXPECT_STREQ(utf8, "caf\xc3\xa9 \xc2\xa9 ok");
	SDL_free(utf8);

	EXPECT_EQ(getClipboardText(100, TextForm::LATIN1), "caf\xe9 \xa9 ok");

	// Only what the box can keep comes out: its number of characters, however many bytes each takes
	// in UTF-8; a character Latin-1 lacks (the euro sign) is left out of Latin-1 and takes no room. A
	// box that keeps UTF-8 keeps every character (U+0141 C5 81, the euro sign E2 82 AC).
	const struct
	{
		const char* clipboard;
		std::size_t maximum;
		TextForm form;
		const char* kept;
	} cases[] = {
		{"\xc3\xbc" "ber", 100, TextForm::LATIN1, "\xfc" "ber"},
		{"\xc3\xbc" "ber", 2, TextForm::LATIN1, "\xfc" "b"},
		{"caf\xc3\xa9 au lait", 4, TextForm::LATIN1, "caf\xe9"},
		{"\xe2\x82\xac" "5 each", 3, TextForm::LATIN1, "5 e"},
		{"abc", 0, TextForm::LATIN1, ""},
		{"", 10, TextForm::LATIN1, ""},
		{"\xc5\x81ukasz \xe2\x82\xac", 100, TextForm::UTF8, "\xc5\x81ukasz \xe2\x82\xac"},
		{"\xc5\x81\xe2\x82\xac" "5 each", 3, TextForm::UTF8, "\xc5\x81\xe2\x82\xac" "5"},
	};
	for(const auto& test : cases)
	{
		SCOPED_TRACE(test.clipboard);
		ASSERT_EQ(SDL_SetClipboardText(test.clipboard), 0) << SDL_GetError();
		EXPECT_EQ(getClipboardText(test.maximum, test.form), test.kept);
	}
	SDL_Quit();
}
