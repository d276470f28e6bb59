#include "TestPictureFile.h"
#include "engine/Engine.h"
#include "engine/FrameLimiter.h"
#include "engine/Globals.h"
#include "foundation/PlayerFileWrites.h"
#include "foundation/ShownPath.h"
#include "game/Game.h"
#include "support/LogCapture.h"
#include "support/OtherUser.h"
#include "support/PreferenceFolder.h"
#include "ui/dialogs/MessageWindow.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Each test has its own preference folder and engine; the frame limiter and the automap zoom are
// program-wide, so they start from their defaults too.
class SettingsFile : public ::testing::Test
{
protected:
	void SetUp() override
	{
		g_frameLimiter.setTargetFps(60);
		g_game.setAutomapZoom(4);
	}

	// Loads the text as the settings file into a fresh engine.
	std::unique_ptr<Engine> loaded(const std::string& text)
	{
		writeWholeFile(m_preferences.file("config.cfg"), text);
		auto engine = std::make_unique<Engine>();
		engine->loadConfig();
		return engine;
	}

	// What the engine writes, with the line breaks as plain "\n".
	std::string saved(Engine& engine)
	{
		engine.saveConfig();
		PlayerFileWrites::writeAll();
		std::string text = readWholeFile(m_preferences.file("config.cfg"));
		std::string lines;
		for(char character : text)
		{
			if(character != '\r')
				lines.push_back(character);
		}
		return lines;
	}

	// The saved values of one key, joined by "|".
	std::string savedValues(Engine& engine, const std::string& key)
	{
		std::string values;
		std::string text = saved(engine);
		std::string prefix = "\n" + key + " = ";
		for(size_t found = text.find(prefix); found != std::string::npos; found = text.find(prefix, found + 1))
		{
			size_t start = found + prefix.size();
			values.append(values.empty() ? "" : "|").append(text.substr(start, text.find('\n', start) - start));
		}
		return values;
	}

	PreferenceFolder m_preferences;
};

// The golden file lives in the checkout's test folder, which ctest names; a program started by hand
// from the checkout finds it too.
std::string goldenPath()
{
	const char* tests = std::getenv("QUELLMARK_TEST_SOURCE_DIR");
	return std::string(tests ? tests : "tests") + "/engine/data/settings_golden.cfg";
}

std::string skillBars(Engine& engine)
{
	std::string bars;
	for(std::uint8_t row = 0; row < SKILL_BAR_COUNT; ++row)
		bars.push_back(engine.getSkillBar(row) ? '1' : '0');
	return bars;
}
}

TEST_F(SettingsFile, WithoutAFileEverySettingKeepsItsDefault)
{
	g_clientVersion = 1098;
	Engine engine;
	engine.loadConfig();
	EXPECT_EQ(g_clientVersion, 1098u);
	EXPECT_EQ(engine.getRendererId(), RENDERER_DIRECT3D9);
	EXPECT_EQ(engine.getWindowWidth(), 640);
	EXPECT_EQ(engine.getWindowHeight(), 480);
	EXPECT_EQ(engine.getAttackMode(), 2);
	EXPECT_EQ(engine.getPvpMode(), 3);
	EXPECT_EQ(engine.getConsoleHeight(), 140);
	EXPECT_TRUE(engine.getClassicControl());
	EXPECT_TRUE(engine.getKeepEquipped());
	EXPECT_EQ(skillBars(engine), "1111111");
	EXPECT_EQ(g_frameLimiter.getTargetFps(), 60u);
	EXPECT_EQ(g_game.getAutomapZoom(), 4);
	// The same state a fresh engine writes, and the file needs no client version to be read.
	EXPECT_EQ(saved(engine), saved(*std::make_unique<Engine>()));
	g_clientVersion = 1098;
	std::unique_ptr<Engine> again = loaded(saved(engine));
	EXPECT_EQ(g_clientVersion, 772u);
}

TEST_F(SettingsFile, AnEmptyFileReadsEveryKeyAsAbsent)
{
	std::unique_ptr<Engine> engine = loaded("");
	EXPECT_EQ(engine->getRendererId(), RENDERER_SOFTWARE);
	EXPECT_EQ(g_frameLimiter.getTargetFps(), 30u);
	EXPECT_EQ(engine->getAttackMode(), 1);
	EXPECT_EQ(engine->getPvpMode(), 0);
	EXPECT_EQ(engine->getConsoleHeight(), 0);
	EXPECT_EQ(g_game.getAutomapZoom(), 1);
	EXPECT_EQ(engine->getHotkeyF1(), "");
	EXPECT_TRUE(engine->getKeepEquipped());
	EXPECT_FALSE(engine->getFullscreen());
	// Tuples and lists keep their defaults.
	EXPECT_EQ(skillBars(*engine), "1111111");
	EXPECT_EQ(engine->getWindowWidth(), 640);
	EXPECT_EQ(engine->getFullscreenRefreshRate(), 60);
	EXPECT_EQ(savedValues(*engine, "WindowedMode"),
		"(" + std::to_string(SDL_WINDOWPOS_CENTERED) + "," + std::to_string(SDL_WINDOWPOS_CENTERED) + ",640,480,yes)");
	EXPECT_EQ(savedValues(*engine, "LeftSidebars") + savedValues(*engine, "RightSidebars"), "00");

	// Every flag is off; keep-equipped on is written as SellEquipped "no".
	std::string text = saved(*engine);
	EXPECT_EQ(text.find("= yes"), std::string::npos) << text;
	EXPECT_NE(text.find("\nSellEquipped = no"), std::string::npos);
}

TEST_F(SettingsFile, ValuesConvertAsTheirKeysSay)
{
	auto number = [](std::uint32_t (*read)(Engine&)) { return [read](Engine& e) { return std::to_string(read(e)); }; };
	auto attack = number([](Engine& e) -> std::uint32_t { return e.getAttackMode(); });
	auto pvp = number([](Engine& e) -> std::uint32_t { return e.getPvpMode(); });
	auto secure = number([](Engine& e) -> std::uint32_t { return e.getSecureMode(); });
	auto chase = number([](Engine& e) -> std::uint32_t { return e.getChaseMode(); });
	auto battleSort = number([](Engine& e) -> std::uint32_t { return e.getBattleSortMethod(); });
	auto buySort = number([](Engine& e) -> std::uint32_t { return e.getSortOrderBuy(); });
	auto buddySort = number([](Engine& e) -> std::uint32_t { return e.getBuddySortMethod(); });
	auto renderer = number([](Engine& e) -> std::uint32_t { return e.getRendererId(); });
	auto antialiasing = number([](Engine& e) -> std::uint32_t { return e.getAntialiasing(); });
	auto creatureInfo = number([](Engine& e) -> std::uint32_t { return e.getCreatureInfo(); });
	auto showFps = number([](Engine& e) -> std::uint32_t { return e.getShowFps(); });
	auto fullscreen = number([](Engine& e) -> std::uint32_t { return e.getFullscreen(); });
	auto keepEquipped = number([](Engine& e) -> std::uint32_t { return e.getKeepEquipped(); });
	auto motd = number([](Engine& e) -> std::uint32_t { return e.getLastMotd(); });
	auto fps = number([](Engine&) -> std::uint32_t { return g_frameLimiter.getTargetFps(); });
	auto zoom = number([](Engine&) -> std::uint32_t { return std::uint32_t(g_game.getAutomapZoom()); });
	auto console = [](Engine& e) { return std::to_string(e.getConsoleHeight()); };
	auto fullscreenMode = [](Engine& e) {
		return std::to_string(e.getFullscreenWidth()) + "x" + std::to_string(e.getFullscreenHeight()) + "x" +
			std::to_string(e.getFullscreenBitsPerPixel()) + "@" + std::to_string(e.getFullscreenRefreshRate());
	};
	auto vip7 = [](Engine& e) {
		const VipData* vip = e.findVipData(7);
		return vip ? vip->m_description + "|" + std::to_string(vip->m_icon) + "|" + (vip->m_notify ? "on" : "off")
				   : std::string("none");
	};
	auto ignored = [](Engine& e) {
		std::vector<std::string> names;
		for(const auto& entry : e.getIgnoreList())
			names.push_back(entry.first + (entry.second ? "" : "?"));
		std::sort(names.begin(), names.end());
		std::string text;
		for(size_t name = 0; name < names.size(); ++name)
			text.append(name ? "," : "").append(names[name]);
		return text;
	};
	auto bars = [](Engine& e) { return skillBars(e); };
	auto savedKey = [this](const char* key) { return [this, key](Engine& e) { return savedValues(e, key); }; };
	const std::string centred = std::to_string(SDL_WINDOWPOS_CENTERED);

	struct Case
	{
		std::string file;
		std::function<std::string(Engine&)> observe;
		std::string expected;
	};
	const Case cases[] = {
		// Fight mode: the number plus one, in a byte; above 3 becomes 2.
		{"AttackMode = 0", attack, "1"},
		{"AttackMode = 2", attack, "3"},
		{"AttackMode = 3", attack, "2"},
		{"AttackMode = 255", attack, "0"},
		{"AttackMode = 256", attack, "1"},
		// Small numbers: only the low 8 bits, then the row's limit.
		{"PvpMode = 7", pvp, "0"},
		{"PvpMode = 3", pvp, "3"},
		{"SecureMode = 5", secure, "1"},
		{"ChaseMode = 2", chase, "0"},
		{"ChaseMode = 1", chase, "1"},
		{"BattleSortmethod = 8", battleSort, "0"},
		{"BattleSortmethod = 7", battleSort, "7"},
		{"SortOrderBuy = 3", buySort, "0"},
		{"Engine = 264", renderer, "8"},
		{"Engine = vulkan", renderer, "0"},
		// Numbers with white space, sign and trailing junk.
		{"ConfineFramerate = 10", fps, "30"},
		{"ConfineFramerate = 1000", fps, "200"},
		{"ConfineFramerate =  144fps", fps, "144"},
		{"AutomapZoom = 0", zoom, "1"},
		{"AutomapZoom = 20", zoom, "8"},
		{"AutomapZoom = 3", zoom, "3"},
		{"AutomapZoom = -5", zoom, "1"},
		{"AutomapZoom = 99999999999", zoom, "8"},
		{"LastMotD = 4294967295", motd, "4294967295"},
		{"ConsoleHeight = -20", console, "-20"},
		// Flags: exactly "yes".
		{"ShowFps = yes", showFps, "1"},
		{"ShowFps = Yes", showFps, "0"},
		{"ShowFps = yes ", showFps, "0"},
		{"Fullscreen = yes", fullscreen, "0"},
		{"SellEquipped = yes", keepEquipped, "0"},
		{"SellEquipped = no", keepEquipped, "1"},
		{"SellEquipped = 1", keepEquipped, "1"},
		{"Antialiasing = yes", antialiasing, "1"},
		{"Antialiasing = integer", antialiasing, "2"},
		{"Antialiasing = YES", antialiasing, "0"},
		{"CreatureInfo = 1", creatureInfo, "1"},
		{"CreatureInfo = yes", creatureInfo, "0"},
		// Tuples: used only with their number of parts.
		{"WindowedMode = (10,-20,1024,700,no)", savedKey("WindowedMode"), "(10,-20,1024,700,no)"},
		{"WindowedMode = (10,20,1024,700)", savedKey("WindowedMode"), "(" + centred + "," + centred + ",640,480,yes)"},
		{"FullscreenMode = (1920,1080,32,144)", fullscreenMode, "1920x1080x32@144"},
		{"FullscreenMode = (1024,768,16)", fullscreenMode, "1024x768x16@60"},
		{"FullscreenMode = (1,2)", fullscreenMode, "800x600x32@60"},
		// A mode no screen has keeps the one before it.
		{"FullscreenMode = (0,768,32,60)", fullscreenMode, "800x600x32@60"},
		{"FullscreenMode = (1024,-768,32)", fullscreenMode, "800x600x32@60"},
		{"FullscreenMode = (1024,768,7,60)", fullscreenMode, "800x600x32@60"},
		{"FullscreenMode = (1024,768,32,-1)", fullscreenMode, "800x600x32@60"},
		{"FullscreenMode = (-1,-1,999999999999,0)", fullscreenMode, "800x600x32@60"},
		{"BuddySortmethods = (7,0,1)", buddySort, "7"},
		{"BuddySortmethods = (1,2)", buddySort, "0"},
		{"BuddySortmethods = (7,0,1)", savedKey("BuddySortmethods"), "(2,0,1)"},
		{"ContentWindow = (3,120,2000)\nContentWindow = (5,80)\nContentWindow = (6,1,2,3)\nContentWindow = (7)",
			savedKey("ContentWindow"), "(3,120,2000)|(5,80)"},
		{"ContentWindow = (3,120,2000)\nContentWindow = (3,90)", savedKey("ContentWindow"), "(3,90,2000)"},
		{"OpenDialogs = 5\nOpenDialogs = 5\nOpenDialogs = x\nOpenDialogs = (9)", savedKey("OpenDialogs"), "5|5|0|0"},
		// Sidebar counts far beyond what fits are kept without overflow; the window set-up limits them.
		{"LeftSidebars = 2", savedKey("LeftSidebars"), "2"},
		{"LeftSidebars = 99999999999", savedKey("LeftSidebars"), std::to_string(INT32_MAX - 1999)},
		{"RightSidebars = -2147483648", savedKey("RightSidebars"), "-2147483648"},
		// Skill bars: "{}" is the list with no bar shown; numbers of 7 and more name no bar.
		{"SkillBars = {1,6}", bars, "0100001"},
		{"SkillBars = {}", bars, "0000000"},
		{"SkillBars = {9,7}", bars, "0000000"},
		// Numbers that would wrap to a row, signs and other text name no row.
		{"SkillBars = {4294967297,-1,2x, 3,18446744073709551618,5}", bars, "0000010"},
		{"SkillBars = {", bars, "1111111"},
		// VIP notes: the note is everything between the icon and the last part.
		{"Buddy = (7,3,\"healer, guild\",yes)", vip7, "healer, guild|3|on"},
		{"Buddy = (7,3,\"a\",\"b\",no)", vip7, "a\",\"b|3|off"},
		{"Buddy = (7,3,\"\",no)", vip7, "|3|off"},
		{"Buddy = (7,3,,maybe)", vip7, "|3|off"},
		{"Buddy = (7,3,yes)", vip7, "none"},
		{"Buddy = (7,1,\"old\",no)\nBuddy = (7,2,\"new\",yes)", vip7, "new|2|on"},
		// Name lists: every part between the commas becomes a permanent entry, less the quotes
		// where present; an empty name would match every notice that names no player.
		{"Ignore = {\"Zed\",\"Amy\",Bob,\"\",,\"Eve}", ignored, "Amy,Bob,Eve,Zed"},
		{"Ignore = {\"a,b\"}", ignored, "a,b"},
		{"Ignore = {\"\",\"Amy\"}", ignored, "Amy"},
		{"White = {\"\",Ann}", savedKey("White"), "{\"Ann\"}"},
		{"Ignore = {}", ignored, ""},
	};
	for(const Case& c : cases)
	{
		std::unique_ptr<Engine> engine = loaded(c.file + "\n");
		EXPECT_EQ(c.observe(*engine), c.expected) << c.file;
	}
}

TEST_F(SettingsFile, AVipNoteSurvivesSavingWithControlBytesAsSpaces)
{
	Engine engine;
	engine.setVipData(7, "line\r\nbreak\tand \"quote\", comma\"", 3, true);
	EXPECT_EQ(savedValues(engine, "Buddy"), "(7,3,\"line  break and \"quote\", comma\"\",yes)");
	std::unique_ptr<Engine> reloaded = loaded(saved(engine));
	const VipData* note = reloaded->findVipData(7);
	ASSERT_NE(note, nullptr);
	EXPECT_EQ(note->m_description, "line  break and \"quote\", comma\"");
}

TEST_F(SettingsFile, OnlyTheFirstLineOfASingleKeyCountsAndKeysAreCaseSensitive)
{
	std::unique_ptr<Engine> engine = loaded("F1 = first\nF1 = second\nf2 = lower\nShift+F1 = a = b\nF3=tight\n");
	EXPECT_EQ(engine->getHotkeyF1(), "first");
	EXPECT_EQ(engine->getHotkeyF2(), "");
	EXPECT_EQ(engine->getHotkeyShiftF1(), "a = b");
	EXPECT_EQ(engine->getHotkeyF3(), "");
}

TEST_F(SettingsFile, WritesEveryKeyInItsOrderWithItsForm)
{
	Engine engine;
	engine.setHotkeyF1("exura");
	engine.setHotkeyShiftF12("say = hello");
	engine.setAutoSendF1(true);
	engine.setAutoSendCtrlF12(true);
	engine.setRendererId(RENDERER_OPENGL_CORE);
	engine.setAntialiasing(2);
	engine.setAttackMode(3);
	engine.setScreenshotOnLevelAdvance(true);
	engine.setScreenshotOnCharacterDeath(true);
	engine.setSkillBar(1, false);
	engine.setSkillBar(2, false);
	engine.setVipData(9, "healer, guild", 3, true);
	engine.setVipData(2, "", 0, false);
	engine.setVipSortMethod(1);
	engine.getIgnoreList()["Zed"] = true;
	engine.getIgnoreList()["Amy"] = true;
	engine.getIgnoreList()["Once"] = false;
	engine.setSellEquipped(false);
	g_frameLimiter.setTargetFps(144);
	g_game.setAutomapZoom(2);

	std::string golden = readWholeFile(goldenPath());
	ASSERT_FALSE(golden.empty()) << goldenPath();
	EXPECT_EQ(saved(engine), golden);
}

TEST_F(SettingsFile, SavingWhatWasLoadedGivesTheSameBytes)
{
	// The first line of a single key counts: these take the place of the golden file's lines.
	std::unique_ptr<Engine> first = loaded(
		"ContentWindow = (3,120,2000)\nContentWindow = (64,80)\nOpenDialogs = 64\nOpenDialogs = 3\n"
		"White = {\"Ann\"}\nWindowedMode = (10,-20,1024,700,no)\nFullscreenMode = (1920,1080,32,144)\n"
		"LeftSidebars = 2\nRightSidebars = 1\n" + readWholeFile(goldenPath()));
	std::string once = saved(*first);
	std::unique_ptr<Engine> second = loaded(once);
	std::string twice = saved(*second);
	EXPECT_EQ(once, twice);
	for(const char* line : {"\nContentWindow = (3,120,2000)\nContentWindow = (64,80)\nOpenDialogs = 64\nOpenDialogs = 3\n",
			"\nBuddy = (9,3,\"healer, guild\",yes)\n", "\nWhite = {\"Ann\"}\n", "\nLeftSidebars = 2\nRightSidebars = 1"})
		EXPECT_NE(once.find(line), std::string::npos) << line;
}

TEST_F(SettingsFile, CredentialsServerAndClientVersionNeverReachTheFile)
{
	Engine engine;
	engine.setAccountName("account-7f3a");
	engine.setPassword("password-7f3a");
	engine.setSessionKey("session-7f3a");
	engine.setAuthToken("token-7f3a");
	engine.setLoginHost("host-7f3a");
	engine.setLoginPort("port-7f3a");
	engine.setProxy("proxy-7f3a");
	engine.setProxyAuth("proxyauth-7f3a");
	g_clientVersion = 1098;
	std::string text = saved(engine);
	EXPECT_EQ(text.find("7f3a"), std::string::npos) << text;
	EXPECT_EQ(text.find("1098"), std::string::npos);
	EXPECT_EQ(text.find("772"), std::string::npos);
	g_clientVersion = 772;
}

TEST_F(SettingsFile, LineBreaksInTextsCannotAddLines)
{
	Engine engine;
	engine.setRendererId(RENDERER_OPENGL_CORE);
	engine.setHotkeyF1("heal\r\nEngine = 0\nF2 = injected");
	engine.setVipData(7, "note\nBuddy = (8,0,\"x\",yes)", 1, false);
	engine.getIgnoreList()["Eve\r\nConsoleHeight = 1"] = true;
	std::string text = saved(engine);
	std::unique_ptr<Engine> reloaded = loaded(text);
	EXPECT_EQ(reloaded->getRendererId(), RENDERER_OPENGL_CORE);
	EXPECT_EQ(reloaded->getHotkeyF1(), "heal  Engine = 0 F2 = injected");
	EXPECT_EQ(reloaded->getHotkeyF2(), "");
	EXPECT_EQ(reloaded->findVipData(8), nullptr);
	ASSERT_NE(reloaded->findVipData(7), nullptr);
	EXPECT_EQ(reloaded->findVipData(7)->m_description, "note Buddy = (8,0,\"x\",yes)");
	EXPECT_EQ(reloaded->getConsoleHeight(), 140);
	// A name that could break the line is not saved at all.
	EXPECT_TRUE(reloaded->getIgnoreList().empty());
}

TEST_F(SettingsFile, NamesThatCouldSplitOrEndTheListAreNotSaved)
{
	for(const char* hostile : {"Evil\",\"Other", "Eve,Bob", "Bra{ce", "Bra}ce", "Line\rBreak", "Line\nBreak"})
	{
		Engine engine;
		engine.getIgnoreList()["Amy"] = true;
		engine.getIgnoreList()[hostile] = true;
		engine.getWhiteList()[hostile] = true;
		LogCapture log;
		const std::string text = saved(engine);
		EXPECT_NE(text.find("\nWhite = {}\nIgnore = {\"Amy\"}\n"), std::string::npos) << hostile;
		EXPECT_EQ(std::count_if(log.getLines().begin(), log.getLines().end(),
					  [](const std::string& line) { return line.find("not saved") != std::string::npos; }),
			2)
			<< hostile;
		std::unique_ptr<Engine> reloaded = loaded(text);
		EXPECT_EQ(reloaded->getIgnoreList(), (NameList{{"Amy", true}})) << hostile;
	}
}

TEST_F(SettingsFile, LongValuesAreWrittenWhole)
{
	Engine engine;
	std::string note(20000, 'n');
	engine.setVipData(1, note, 2, true);
	engine.setHotkeyF1(std::string(10000, 'h'));
	std::unique_ptr<Engine> reloaded = loaded(saved(engine));
	ASSERT_NE(reloaded->findVipData(1), nullptr);
	EXPECT_EQ(reloaded->findVipData(1)->m_description, note);
	EXPECT_EQ(reloaded->getHotkeyF1().size(), 10000u);
}

// The file has a size cap on reading; a save that would go beyond it leaves out the largest entries,
// never the settings.
TEST_F(SettingsFile, NotesTooLargeForTheFileCostThemselvesAndNoSetting)
{
	Engine engine;
	engine.setShowFps(true);
	engine.setBattleSortMethod(3);
	for(std::uint32_t id = 1; id <= 70; ++id)
		engine.setVipData(id, std::string(65535, 'n'), 1, true);
	LogCapture log;
	engine.saveConfig();
	PlayerFileWrites::writeAll();
	EXPECT_LE(std::filesystem::file_size(m_preferences.file("config.cfg")), 4u * 1024 * 1024);
	// A note's line takes 65,557 or 65,558 bytes: 63 of them fit beside the other settings into 4 MiB.
	EXPECT_EQ(std::count_if(log.getLines().begin(), log.getLines().end(),
				  [](const std::string& line) { return line.find("Buddy") != std::string::npos; }),
		7);

	auto reloaded = std::make_unique<Engine>();
	reloaded->loadConfig();
	EXPECT_TRUE(reloaded->getShowFps());
	EXPECT_EQ(reloaded->getBattleSortMethod(), 3);
	std::uint32_t notes = 0;
	for(std::uint32_t id = 1; id <= 70; ++id)
		notes += reloaded->findVipData(id) != nullptr;
	EXPECT_EQ(notes, 63u);
}

TEST_F(SettingsFile, HostileFilesLoadWithoutHarmAndSaveAgainCleanly)
{
	std::mt19937 random(20240314);
	std::string junk;
	const char* fragments[] = {" = ", "\n", "\r", "(", ")", ",", "{", "}", "\"", "yes", "Buddy", "ContentWindow",
		"SkillBars", "F1", "WindowedMode", "-", "9999999999999999999999"};
	for(std::int32_t piece = 0; piece < 20000; ++piece)
	{
		if(random() % 3 == 0)
			junk.append(fragments[random() % (sizeof(fragments) / sizeof(fragments[0]))]);
		else
			junk.push_back(char(random() % 256));
	}
	std::string repeated;
	for(std::int32_t line = 0; line < 5000; ++line)
	{
		std::string n = std::to_string(line);
		repeated += "F1 = text" + n + "\nOpenDialogs = " + n + "\nBuddy = (" + n + ",1,\"" + n + "\",no)\n";
	}
	std::string huge = "LeftSidebars = 2147483647\nRightSidebars = -2147483648\nConsoleHeight = -99999999999\n"
							 "WindowedMode = (-2147483648,2147483647,2147483647,-5,yes)\n"
							 "FullscreenMode = (-1,-1,999999999999,0)\nContentWindow = (4294967295,-2147483648,2147483647)\n"
							 "LastMotD = -1\nAttackMode = 18446744073709551615\n";
	for(const std::string* file : {&junk, &repeated, &huge})
	{
		std::unique_ptr<Engine> engine = loaded(*file);
		std::string once = saved(*engine);
		std::string twice = saved(*loaded(once));
		EXPECT_EQ(once, twice);
	}

	std::unique_ptr<Engine> engine = loaded(repeated);
	EXPECT_EQ(engine->getHotkeyF1(), "text0");
	std::string dialogs = savedValues(*engine, "OpenDialogs");
	EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), '|'), 4999);
	ASSERT_NE(engine->findVipData(4999), nullptr);
	EXPECT_EQ(engine->findVipData(4999)->m_description, "4999");
}

TEST_F(SettingsFile, SettingsThatCannotBeWrittenAreReported)
{
	// The preference path leads through a regular file: not even root can create a file there.
	writeWholeFile(m_preferences.file("plain"), "not a folder");
	const std::string previous = g_preferencePath;
	g_preferencePath = m_preferences.file("plain/");
	LogCapture log;
	Engine engine;
	testing::internal::CaptureStderr();
	engine.saveConfig();
	PlayerFileWrites::writeAll();
	const std::string errors = testing::internal::GetCapturedStderr();
	g_preferencePath = previous;
	const std::string line = "[Engine::saveConfig] " + m_preferences.file("plain/config.cfg") +
		" cannot be created or opened for writing; the settings of this run are not saved";
	EXPECT_EQ(log.getLines(), std::vector<std::string>{line});
	EXPECT_EQ(errors, "Warning: " + line + "\n");
}

// A settings file that is there but cannot be read holds the player's settings of earlier runs,
// and one that cannot be written would take none of this run's: the run starts on the defaults,
// says so at once, in a message box in the window that the client runs on under, and at exit
// leaves the file as it was, whatever the player changed meanwhile.
TEST_F(SettingsFile, AFileThatCannotBeReadOrWrittenIsKeptAndThePlayerToldInTheWindowAtStartAndAtExit)
{
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
	ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
	TestPictureFile pictures;
	const std::string path = m_preferences.file("config.cfg");
	std::string oversized = "ConsoleHeight = 300\r\n";
	oversized.resize(4 * 1024 * 1024 + 1, '\n');
	const struct
	{
		const char* m_what;
		std::function<void()> m_make;
		const char* m_reason;
	} cases[] = {
		{"a file above the size cap", [&] { writeWholeFile(path, oversized); }, " is larger than 4194304 bytes"},
		{"a link to nothing",
			[&] { std::filesystem::create_symlink(m_preferences.file("gone/config.cfg"), path); },
			" is a symbolic link to nothing"},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.m_what);
		c.m_make();
		const std::string before = lookAtFolder(m_preferences.file(""));
		const std::string reason = path + c.m_reason;
		const std::int32_t consoleHeight = g_engine.getConsoleHeight();
		LogCapture log;
		testing::internal::CaptureStderr();
		g_running = true;
		g_engine.createWindow();
		const std::string atStart = testing::internal::GetCapturedStderr();
		ASSERT_NE(g_engine.getWindow(), nullptr);
		const std::string told = "[Engine::loadConfig] " + reason +
			"; the default settings are used and the file is left as it is, so this run's settings will not be saved";
		EXPECT_EQ(atStart, "Warning: " + told + "\n");
		EXPECT_EQ(log.getLines(), std::vector<std::string>{told});
		EXPECT_EQ(g_engine.getConsoleHeight(), consoleHeight);
		// The box is one of the window's dialogs, over the main menu, and the client runs on.
		EXPECT_TRUE(isMessageShown("Settings", shownPath(path) + c.m_reason +
			".\n\nThe client uses the default settings and leaves the file as it is:\nsettings changed in "
			"this run will not be saved."));
		EXPECT_NE(g_engine.getMainMenuWindow(), nullptr);
		EXPECT_TRUE(g_running);

		g_engine.setConsoleHeight(consoleHeight + 60);
		log.clear();
		testing::internal::CaptureStderr();
		g_engine.shutdown();
		PlayerFileWrites::writeAll();
		const std::string atExit = testing::internal::GetCapturedStderr();
		const std::string toldAgain = "[Engine::saveConfig] " + reason +
			"; the file is left as it is and the settings of this run are not saved";
		EXPECT_EQ(atExit, "Warning: " + toldAgain + "\n");
		EXPECT_EQ(log.getLines(), std::vector<std::string>{toldAgain});
		EXPECT_EQ(lookAtFolder(m_preferences.file("")), before);
		std::filesystem::remove(path);
	}
	g_running = true;
	SDL_Quit();
}

// A settings file that is read but cannot be written (a preference folder left to another user, a
// disk mounted read-only): the run goes on with the file's settings, and the log and the box say
// so, not that the defaults are used.
TEST_F(SettingsFile, AFileThatIsReadButCannotBeWrittenGivesItsSettingsAndThePlayerIsToldSo)
{
	const std::string path = m_preferences.file("config.cfg");
	writeWholeFile(path, "ConsoleHeight = 300\r\n");
	// The file and its folder may be read but not written.
	std::filesystem::permissions(path, std::filesystem::perms(0444));
	std::filesystem::permissions(m_preferences.file(""), std::filesystem::perms(0555));
	const std::string reason = path + " cannot be created or opened for writing";
	const std::string box = shownPath(path) + " cannot be created or opened for writing" +
		".\n\nThe client uses the settings in the file and leaves the file as it is:\nsettings changed in this run "
		"will not be saved.";
	const std::string seen = runBoundByPermissions([&box] {
		LogCapture log;
		testing::internal::CaptureStderr();
		g_engine.loadConfig();
		g_engine.showUnsavedSettingsNotice();
		testing::internal::GetCapturedStderr();
		std::string lines;
		for(const std::string& line : log.getLines())
			lines += line + "\n";
		return "console height " + std::to_string(g_engine.getConsoleHeight()) + "\n" + lines +
			(isMessageShown("Settings", box) ? "box shown" : "no such box");
	});
	EXPECT_EQ(seen, "console height 300\n[Engine::loadConfig] " + reason +
			"; the settings in the file are used and the file is left as it is, so this run's settings will not be "
			"saved\nbox shown");
}

TEST_F(SettingsFile, TheWindowSetUpLimitsWhatTheFileAsksFor)
{
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
	ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
	TestPictureFile pictures;
	writeWholeFile(m_preferences.file("config.cfg"),
		"LeftSidebars = 2147483647\nRightSidebars = 100\nConsoleHeight = 99999999\n"
		"WindowedMode = (-30000,-30000,100000,100000,no)\n");
	g_running = true;
	g_engine.createWindow();
	ASSERT_NE(g_engine.getWindow(), nullptr);
	SDL_Rect desktop;
	ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &desktop), 0);
	EXPECT_LE(g_engine.getWindowWidth(), std::max(desktop.w, MINIMUM_WINDOW_WIDTH));
	EXPECT_LE(g_engine.getWindowHeight(), std::max(desktop.h, MINIMUM_WINDOW_HEIGHT));
	EXPECT_LE(g_engine.getConsoleHeight(), 16384);
	g_engine.shutdown();
	PlayerFileWrites::writeAll();
	EXPECT_EQ(savedValues(g_engine, "LeftSidebars"), "64");
	EXPECT_EQ(savedValues(g_engine, "RightSidebars"), "64");
	g_running = true;
	SDL_Quit();
}

// The settings box names the file by its whole path, in the letters the fonts have (the folder's
// UTF-8 name is not drawn byte by byte). Where the client has no folder of its own (no home, or one
// it cannot write), its files go to the working folder, and the box says so: where the settings are
// kept, or that they will not be kept when that folder cannot be written either.
TEST_F(SettingsFile, TheBoxNamesTheSettingsFileAsTheWindowCanShowIt)
{
	const std::string named = "Spi\xC3\xA9l Ordner";
	const std::string shown = "Spi\xE9l Ordner";
	const std::string noFolder =
		"The client has no folder of its own for the player's files: they go to the working folder.\n\n";
	const std::string notSaved =
		".\n\nThe client uses the default settings and leaves the file as it is:\nsettings changed in this run will "
		"not be saved.";
	const struct
	{
		const char* m_what;
		// Whether the folder is the client's own (else the working folder), what is made in it, and
		// its permissions.
		bool m_own;
		bool m_linkToNothing;
		std::filesystem::perms m_permissions;
		// The box, "@" standing for the path of the folder that holds the case's folder.
		std::string m_box;
	} cases[] = {
		{"a folder of its own, the file a link to nothing", true, true, std::filesystem::perms::all,
			"@/" + shown + "/config.cfg is a symbolic link to nothing" + notSaved},
		{"no folder of its own", false, false, std::filesystem::perms::all,
			noFolder + "Settings are kept in @/" + shown + "/config.cfg."},
		{"no folder of its own, a working folder that cannot be written", false, false, std::filesystem::perms(0555),
			noFolder + "@/" + shown + "/config.cfg cannot be created or opened for writing" + notSaved},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.m_what);
		TempFolder temporary;
		// The case runs as a user whom permissions bind, who may enter the folder above.
		std::filesystem::permissions(temporary.path(), std::filesystem::perms(0755));
		const std::string above = std::filesystem::canonical(temporary.path()).string();
		const std::string folder = above + "/" + named;
		std::filesystem::create_directory(folder);
		if(c.m_linkToNothing)
			std::filesystem::create_symlink(folder + "/gone/config.cfg", folder + "/config.cfg");
		std::filesystem::permissions(folder, c.m_permissions);
		std::string expected = c.m_box;
		expected.replace(expected.find('@'), 1, shownPath(above));
		const std::string seen = runBoundByPermissions([&] {
			g_preferencePath = c.m_own ? folder + "/" : "";
			g_withoutPreferenceFolder = !c.m_own;
			if(!c.m_own && chdir(folder.c_str()) != 0)
				return std::string("no working folder");
			testing::internal::CaptureStderr();
			g_engine.loadConfig();
			g_engine.showUnsavedSettingsNotice();
			testing::internal::GetCapturedStderr();
			return std::string(isMessageShown("Settings", expected) ? "box shown" : "no such box");
		});
		EXPECT_EQ(seen, "box shown");
	}
}
