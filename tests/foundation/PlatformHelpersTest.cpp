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

	EXPECT_EQ(getClipboardTextLatin1(100), "caf\xe9 \xa9 ok");

	// Only what the box can keep comes out: its number of Latin-1 characters, however many bytes
	// each takes in UTF-8; a character Latin-1 lacks (the euro sign) is left out and takes no room.
	const struct
	{
		const char* clipboard;
		std::size_t maximum;
		const char* latin1;
	} cases[] = {
		{"\xc3\xbc" "ber", 100, "\xfc" "ber"},
		{"\xc3\xbc" "ber", 2, "\xfc" "b"},
		{"caf\xc3\xa9 au lait", 4, "caf\xe9"},
		{"\xe2\x82\xac" "5 each", 3, "5 e"},
		{"abc", 0, ""},
		{"", 10, ""},
	};
	for(const auto& test : cases)
	{
		SCOPED_TRACE(test.clipboard);
		ASSERT_EQ(SDL_SetClipboardText(test.clipboard), 0) << SDL_GetError();
		EXPECT_EQ(getClipboardTextLatin1(test.maximum), test.latin1);
	}
	SDL_Quit();
}
