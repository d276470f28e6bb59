#include "foundation/ShownPath.h"

#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

// The window's fonts draw Latin-1, and the system's paths are UTF-8: a path is shown in the letters
// the player named the folder with where the fonts have them, and as '?' where they have not, never
// as the UTF-8 bytes drawn one by one; nothing in a path breaks the line or colours the text.
TEST(ShownPath, APathIsShownInTheFontsCharacters)
{
	const struct
	{
		const char* m_what;
		std::string m_path;
		std::string m_shown;
	} cases[] = {
		{"plain letters", "/home/player/.local/share/Quellmark/config.cfg", "/home/player/.local/share/Quellmark/config.cfg"},
		{"letters Latin-1 has", "/home/J\xC3\xBCrgen/My Games/Quellmark \xC3\x9Cn\xC3\xAF" "code",
			"/home/J\xFCrgen/My Games/Quellmark \xDCn\xEF" "code"},
		{"a no-break space and the last letter", "/a\xC2\xA0\xC3\xBF", "/a\xA0\xFF"},
		{"letters Latin-1 lacks", "/home/\xE6\x97\xA5\xE6\x9C\xAC/x", "/home/??" "/x"},
		{"a character of four bytes", "/home/\xF0\x9F\x98\x80", "/home/?"},
		{"bytes that are no UTF-8", "/home/\xFF\xE9t\xE9", "/home/??t?"},
		{"a character cut short at the end", "/home/\xC3", "/home/?"},
		{"a character written longer than it is", "/home/\xC0\xAF", "/home/??"},
		{"a line break and a colour escape", "/home/a\nb\x0e\x0f", "/home/a?b??"},
		{"controls of Latin-1's upper half and DEL", "/home/\xC2\x85\x7F", "/home/??"},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.m_what);
		EXPECT_EQ(shownPath(c.m_path), c.m_shown);
	}
}

// A file in the working folder is named by its whole path: the player learns which folder holds it.
TEST(ShownPath, ARelativePathIsShownFromTheWorkingFolder)
{
	TempFolder folder;
	const std::string named = folder.file("Spi\xC3\xA9l");
	std::filesystem::create_directory(named);
	char* previous = getcwd(nullptr, 0);
	ASSERT_NE(previous, nullptr);
	ASSERT_EQ(chdir(named.c_str()), 0);
	const std::string shown = shownPath("config.cfg");
	EXPECT_EQ(chdir(previous), 0);
	std::free(previous);
	EXPECT_EQ(shown, shownPath(std::filesystem::canonical(named).string()) + "/config.cfg");
	EXPECT_NE(shown.find("Spi\xE9l/config.cfg"), std::string::npos) << shown;
}
