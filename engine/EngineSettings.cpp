#include "engine/Engine.h"

#include "engine/FrameLimiter.h"
#include "engine/Globals.h"
#include "foundation/ConfigFile.h"
#include "foundation/DebugLog.h"
#include "foundation/DeploymentSettings.h"
#include "foundation/ShownPath.h"
#include "foundation/TextHelpers.h"
#include "game/Game.h"
#include "ui/dialogs/MessageWindow.h"

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <string>
#include <vector>

// The settings file "config.cfg" in the preference folder: read once at start-up, before the
// window exists, and written once at shut-down, after it is gone. One table names every key with
// the state it holds and the converter between the two; loading and saving walk that table. The
// defaults are the engine's own initial values: only a missing file keeps them all, while a key
// missing from an existing file reads as the empty text (flag off, number 0, text empty).
//
// The file never holds an account, password, session key, token, server, port, proxy or client
// version, and no key binding: the bindings are built anew at every start.
//
// [SECTION] Value forms
// [SECTION] Converters
// [SECTION] The table, in write order
// [SECTION] Loading and saving

// [SECTION] Value forms

namespace
{
const char* yesNo(bool on)
{
	return on ? "yes" : "no";
}

// Leading white space and sign, then the leading digits; no digits give 0.
std::uint32_t readUnsigned(const std::string& value)
{
	return std::uint32_t(SDL_strtoul(value.c_str(), nullptr, 10));
}

std::int32_t readSigned(const std::string& value)
{
	return std::int32_t(std::clamp<long>(SDL_strtol(value.c_str(), nullptr, 10), INT32_MIN, INT32_MAX));
}

// The parts of a tuple or list: the value without its first and last character, split at ",".
// None for a value of two characters or fewer, which leaves its setting unchanged.
std::vector<std::string> bracketedParts(const std::string& value)
{
	if(value.size() <= 2)
		return {};
	return splitString(value.substr(1, value.size() - 2), ",", -1);
}

std::string tuple(std::initializer_list<std::string> parts)
{
	std::string text = "(";
	for(const std::string& part : parts)
		text.append(&part == parts.begin() ? "" : ",").append(part);
	return text + ")";
}

std::int32_t saturated(std::int64_t number)
{
	return std::int32_t(std::clamp<std::int64_t>(number, INT32_MIN, INT32_MAX));
}
}

struct Engine::SettingsFile
{
	// Reads one value into the state; a key missing from the file reads as the empty text.
	typedef void (*Read)(Engine& engine, std::uint8_t index, const std::string& value);
	// Appends the key's values: one for most keys, one per entry for the keys of several lines.
	typedef void (*Write)(Engine& engine, std::uint8_t index, std::vector<std::string>& values);

	struct Row
	{
		std::string m_key;
		Read m_read;
		Write m_write;
		// The slot of a hotkey or screenshot trigger.
		std::uint8_t m_index = 0;
		// One line per entry, each read in file order; other keys count only their first line.
		bool m_lineEach = false;
	};

	// [SECTION] Converters

	template<bool Engine::*field>
	static void readFlag(Engine& engine, std::uint8_t, const std::string& value)
	{
		engine.*field = value == "yes";
	}
	template<bool Engine::*field>
	static void writeFlag(Engine& engine, std::uint8_t, std::vector<std::string>& values)
	{
		values.push_back(yesNo(engine.*field));
	}
	template<bool Engine::*field>
	static Row flag(const char* key)
	{
		return {key, readFlag<field>, writeFlag<field>};
	}

	// The low 8 bits of an unsigned number; a value above the highest becomes the fallback.
	template<std::uint8_t Engine::*field, std::uint8_t highest, std::uint8_t fallback>
	static void readSmallNumber(Engine& engine, std::uint8_t, const std::string& value)
	{
		auto number = std::uint8_t(readUnsigned(value));
		engine.*field = number > highest ? fallback : number;
	}
	template<std::uint8_t Engine::*field>
	static void writeSmallNumber(Engine& engine, std::uint8_t, std::vector<std::string>& values)
	{
		values.push_back(std::to_string(engine.*field));
	}
	template<std::uint8_t Engine::*field, std::uint8_t highest, std::uint8_t fallback>
	static Row smallNumber(const char* key)
	{
		return {key, readSmallNumber<field, highest, fallback>, writeSmallNumber<field>};
	}

	// The highest sidebar id in use on one side, kept as the count of sidebars beyond none. Counts
	// are not limited here: the window set-up keeps them within what the program can show.
	template<std::int32_t Engine::*field, std::int32_t none, std::int32_t first>
	static void readSidebarCount(Engine& engine, std::uint8_t, const std::string& value)
	{
		std::int32_t count = readSigned(value);
		engine.*field = count == 0 ? none : saturated(std::int64_t(first) - 1 + count);
	}
	template<std::int32_t Engine::*field, std::int32_t none, std::int32_t first>
	static void writeSidebarCount(Engine& engine, std::uint8_t, std::vector<std::string>& values)
	{
		std::int32_t id = engine.*field;
		values.push_back(std::to_string(id == none ? 0 : saturated(std::int64_t(id) - (first - 1))));
	}
	template<std::int32_t Engine::*field, std::int32_t none, std::int32_t first>
	static Row sidebarCount(const char* key)
	{
		return {key, readSidebarCount<field, none, first>, writeSidebarCount<field, none, first>};
	}

	// Names with the permanent flag, as {"a","b"}; other entries are not kept. The names are
	// written sorted, so that the same list always gives the same file. Quotes are taken off where
	// present. An empty name is refused: it would match every notice that names no player.
	template<NameList Engine::*field>
	static void readNameList(Engine& engine, std::uint8_t, const std::string& value)
	{
		if(value.size() <= 2)
			return;
		(engine.*field).clear();
		for(std::string& part : bracketedParts(value))
		{
			if(!part.empty() && part.back() == '"')
				part.pop_back();
			if(!part.empty() && part[0] == '"')
				part.erase(0, 1);
			if(!part.empty())
				(engine.*field)[part] = true;
		}
	}
	template<NameList Engine::*field>
	static void writeNameList(Engine& engine, std::uint8_t, std::vector<std::string>& values)
	{
		std::vector<std::string> names;
		for(const auto& [name, permanent] : engine.*field)
		{
			if(!permanent)
				continue;
			// Names come from the server: one that could end the list, split an entry or start a
			// new line is never written.
			if(name.find_first_of("\",{}\r\n") != std::string::npos)
				DebugLog::addLogLine(DEBUG_LOG_WARNING,
					"A name of the ignore or white list holds characters the settings file cannot keep; it is not saved.");
			else
				names.push_back(name);
		}
		std::sort(names.begin(), names.end());
		std::string text = "{";
		for(const std::string& name : names)
			text.append(text.size() > 1 ? ",\"" : "\"").append(name).append("\"");
		values.push_back(text + "}");
	}
	template<NameList Engine::*field>
	static Row nameList(const char* key)
	{
		return {key, readNameList<field>, writeNameList<field>};
	}

	static void readHotkeyText(Engine& engine, std::uint8_t index, const std::string& value)
	{
		engine.setHotkeyText(index, value);
	}
	static void writeHotkeyText(Engine& engine, std::uint8_t index, std::vector<std::string>& values)
	{
		values.push_back(engine.getHotkeyText(index));
	}

	static void readAutoSend(Engine& engine, std::uint8_t index, const std::string& value)
	{
		engine.setHotkeyAutoSend(index, value == "yes");
	}
	static void writeAutoSend(Engine& engine, std::uint8_t index, std::vector<std::string>& values)
	{
		values.push_back(yesNo(engine.getHotkeyAutoSend(index)));
	}

	static void readScreenshotTrigger(Engine& engine, std::uint8_t index, const std::string& value)
	{
		engine.setScreenshotTrigger(ScreenshotTrigger(index), value == "yes");
	}
	static void writeScreenshotTrigger(Engine& engine, std::uint8_t index, std::vector<std::string>& values)
	{
		values.push_back(yesNo(engine.getScreenshotTrigger(ScreenshotTrigger(index))));
	}

	// x, y, width, height, maximised. The size is the windowed one: the size a window opened
	// from these settings has.
	static void readWindowedMode(Engine& engine, std::uint8_t, const std::string& value)
	{
		std::vector<std::string> parts = bracketedParts(value);
		if(parts.size() != 5)
			return;
		engine.m_windowX = readSigned(parts[0]);
		engine.m_windowY = readSigned(parts[1]);
		engine.m_windowWidth = engine.m_windowedWidth = readSigned(parts[2]);
		engine.m_windowHeight = engine.m_windowedHeight = readSigned(parts[3]);
		engine.m_maximized = parts[4] == "yes";
	}
	static void writeWindowedMode(Engine& engine, std::uint8_t, std::vector<std::string>& values)
	{
		values.push_back(tuple({std::to_string(engine.m_windowX), std::to_string(engine.m_windowY),
			std::to_string(engine.m_windowedWidth), std::to_string(engine.m_windowedHeight),
			yesNo(engine.m_maximized)}));
	}

	// Every start is in a window, whatever the file says; the player switches to full screen.
	static void readFullscreen(Engine& engine, std::uint8_t, const std::string&)
	{
		engine.m_fullscreen = false;
	}
	static void writeFullscreen(Engine& engine, std::uint8_t, std::vector<std::string>& values)
	{
		values.push_back(yesNo(engine.m_fullscreen));
	}

	// Width, height, bits per pixel and refresh rate; three parts keep the refresh rate. A mode no
	// screen can have (no positive size, an unknown depth or a negative rate) keeps the desktop's,
	// so the window can always be made.
	static void readFullscreenMode(Engine& engine, std::uint8_t, const std::string& value)
	{
		std::vector<std::string> parts = bracketedParts(value);
		if(parts.size() != 3 && parts.size() != 4)
			return;
		const std::int32_t width = readSigned(parts[0]);
		const std::int32_t height = readSigned(parts[1]);
		const std::int32_t bits = readSigned(parts[2]);
		const std::int32_t rate = parts.size() == 4 ? readSigned(parts[3]) : engine.m_fullscreenRefreshRate;
		const bool knownDepth = bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
		if(width <= 0 || height <= 0 || !knownDepth || rate < 0)
			return;
		engine.m_fullscreenWidth = width;
		engine.m_fullscreenHeight = height;
		engine.m_fullscreenBitsPerPixel = bits;
		engine.m_fullscreenRefreshRate = rate;
	}
	static void writeFullscreenMode(Engine& engine, std::uint8_t, std::vector<std::string>& values)
	{
		values.push_back(tuple({std::to_string(engine.m_fullscreenWidth), std::to_string(engine.m_fullscreenHeight),
			std::to_string(engine.m_fullscreenBitsPerPixel), std::to_string(engine.m_fullscreenRefreshRate)}));
	}

	static void readConfineFramerate(Engine&, std::uint8_t, const std::string& value)
	{
		g_frameLimiter.setTargetFps(readUnsigned(value));
	}
	static void writeConfineFramerate(Engine&, std::uint8_t, std::vector<std::string>& values)
	{
		values.push_back(std::to_string(g_frameLimiter.getTargetFps()));
	}

	static void readAntialiasing(Engine& engine, std::uint8_t, const std::string& value)
	{
		engine.m_antialiasing = value == "yes" ? 1 : (value == "integer" ? 2 : 0);
	}
	static void writeAntialiasing(Engine& engine, std::uint8_t, std::vector<std::string>& values)
	{
		values.push_back(engine.m_antialiasing == 1 ? "yes" : (engine.m_antialiasing == 2 ? "integer" : "no"));
	}

	// Written as 2 or 0; any number above 0 is on.
	static void readCreatureInfo(Engine& engine, std::uint8_t, const std::string& value)
	{
		engine.m_creatureInfo = readUnsigned(value) > 0;
	}
	static void writeCreatureInfo(Engine& engine, std::uint8_t, std::vector<std::string>& values)
	{
		values.push_back(engine.m_creatureInfo ? "2" : "0");
	}

	// Kept as the fight mode minus 1, in a byte: a fight mode of 0 is written as 255 and comes
	// back as 0.
	static void readAttackMode(Engine& engine, std::uint8_t, const std::string& value)
	{
		auto mode = std::uint8_t(readUnsigned(value) + 1);
		engine.m_attackMode = mode > 3 ? 2 : mode;
	}
	static void writeAttackMode(Engine& engine, std::uint8_t, std::vector<std::string>& values)
	{
		values.push_back(std::to_string(std::uint8_t(engine.m_attackMode - 1)));
	}

	static void readLastMotd(Engine& engine, std::uint8_t, const std::string& value)
	{
		engine.m_lastMotd = readUnsigned(value);
	}
	static void writeLastMotd(Engine& engine, std::uint8_t, std::vector<std::string>& values)
	{
		values.push_back(std::to_string(engine.m_lastMotd));
	}

	static void readAutomapZoom(Engine&, std::uint8_t, const std::string& value)
	{
		g_game.setAutomapZoom(readSigned(value));
	}
	static void writeAutomapZoom(Engine&, std::uint8_t, std::vector<std::string>& values)
	{
		values.push_back(std::to_string(std::uint32_t(g_game.getAutomapZoom())));
	}

	// Stored as read: the layout is made when the window exists.
	static void readConsoleHeight(Engine& engine, std::uint8_t, const std::string& value)
	{
		engine.m_consoleHeight = readSigned(value);
	}
	static void writeConsoleHeight(Engine& engine, std::uint8_t, std::vector<std::string>& values)
	{
		values.push_back(std::to_string(engine.m_consoleHeight));
	}

	static void readNothing(Engine&, std::uint8_t, const std::string&) {}
	static void writeNoTutorialHints(Engine&, std::uint8_t, std::vector<std::string>& values)
	{
		values.push_back("{}");
	}

	// The skill rows whose bar is shown, as "{0,3}". "{}", written when no bar is shown, hides
	// them all; a value too short to be a list leaves the bars as they are.
	static void readSkillBars(Engine& engine, std::uint8_t, const std::string& value)
	{
		if(value != "{}" && value.size() <= 2)
			return;
		std::fill(std::begin(engine.m_skillBars), std::end(engine.m_skillBars), false);
		if(value == "{}")
			return;
		// Only a plain digit names a row: a sign, spaces or a number past 32 bits would otherwise
		// wrap onto one.
		for(const std::string& part : bracketedParts(value))
		{
			if(part.size() == 1 && part[0] >= '0' && part[0] < char('0' + SKILL_BAR_COUNT))
				engine.m_skillBars[part[0] - '0'] = true;
		}
	}
	static void writeSkillBars(Engine& engine, std::uint8_t, std::vector<std::string>& values)
	{
		std::string text = "{";
		for(std::uint8_t row = 0; row < SKILL_BAR_COUNT; ++row)
		{
			if(engine.m_skillBars[row])
				text.append(text.size() > 1 ? "," : "").append(std::to_string(row));
		}
		values.push_back(text + "}");
	}

	// One line per remembered panel window: id and height, and the sidebar when one is known.
	static void readContentWindow(Engine& engine, std::uint8_t, const std::string& value)
	{
		std::vector<std::string> parts = bracketedParts(value);
		if(parts.size() != 2 && parts.size() != 3)
			return;
		std::uint32_t id = readUnsigned(parts[0]);
		engine.m_savedWindowHeights[id] = readSigned(parts[1]);
		if(parts.size() == 3)
			engine.m_savedWindowPanels[id] = readSigned(parts[2]);
	}
	static void writeContentWindows(Engine& engine, std::uint8_t, std::vector<std::string>& values)
	{
		for(const auto& [id, height] : engine.m_savedWindowHeights)
		{
			auto panel = engine.m_savedWindowPanels.find(id);
			if(panel == engine.m_savedWindowPanels.end())
				values.push_back(tuple({std::to_string(id), std::to_string(height)}));
			else
				values.push_back(tuple({std::to_string(id), std::to_string(height), std::to_string(panel->second)}));
		}
	}

	static void readOpenDialog(Engine& engine, std::uint8_t, const std::string& value)
	{
		engine.m_reopenWindows.push_back(readUnsigned(value));
	}
	static void writeOpenDialogs(Engine& engine, std::uint8_t, std::vector<std::string>& values)
	{
		for(std::uint32_t id : engine.m_reopenWindows)
			values.push_back(std::to_string(id));
	}

	// One line per VIP player: (id,icon,"note",notify). The note sits between the second and the
	// last part, so a note holding "," is joined again instead of losing the line.
	static void readBuddy(Engine& engine, std::uint8_t, const std::string& value)
	{
		std::vector<std::string> parts = bracketedParts(value);
		if(parts.size() < 4)
			return;
		std::string note = parts[2];
		for(size_t part = 3; part + 1 < parts.size(); ++part)
			note.append(",").append(parts[part]);
		if(!note.empty() && note.back() == '"')
			note.pop_back();
		if(!note.empty() && note[0] == '"')
			note.erase(0, 1);
		engine.setVipData(readUnsigned(parts[0]), std::move(note), readUnsigned(parts[1]), parts.back() == "yes");
	}
	static void writeBuddies(Engine& engine, std::uint8_t, std::vector<std::string>& values)
	{
		for(const auto& [id, vip] : engine.m_vipData)
		{
			// One line per player: a line break or another control byte in the note would end it.
			std::string note = "\"" + vip.m_description + "\"";
			std::replace_if(note.begin(), note.end(), [](char c) { return std::uint8_t(c) < 32 || c == 127; }, ' ');
			values.push_back(tuple({std::to_string(id), std::to_string(vip.m_icon), note, yesNo(vip.m_notify)}));
		}
	}

	// The sort method first, then the other two in turn; only the first part is read.
	static void readBuddySortMethods(Engine& engine, std::uint8_t, const std::string& value)
	{
		std::vector<std::string> parts = bracketedParts(value);
		if(parts.size() == 3)
			engine.m_vipSortMethod = std::uint8_t(readUnsigned(parts[0]));
	}
	static void writeBuddySortMethods(Engine& engine, std::uint8_t, std::vector<std::string>& values)
	{
		std::uint8_t method = engine.m_vipSortMethod;
		values.push_back(method == 0 ? "(0,1,2)" : (method == 1 ? "(1,2,0)" : "(2,0,1)"));
	}

	// The file keeps the opposite: whether equipped items may be sold.
	static void readSellEquipped(Engine& engine, std::uint8_t, const std::string& value)
	{
		engine.m_keepEquipped = value != "yes";
	}
	static void writeSellEquipped(Engine& engine, std::uint8_t, std::vector<std::string>& values)
	{
		values.push_back(yesNo(!engine.m_keepEquipped));
	}

	// [SECTION] The table, in write order

	static std::vector<Row> makeRows()
	{
		std::vector<Row> rows;
		const char* const modifiers[] = {"", "Shift", "Ctrl"};
		for(std::uint8_t bank = 0; bank < 3; ++bank)
		{
			for(std::uint8_t key = 1; key <= 12; ++key)
			{
				std::string prefix = bank == 0 ? std::string() : std::string(modifiers[bank]) + "+";
				rows.push_back({prefix + "F" + std::to_string(key), readHotkeyText, writeHotkeyText,
					std::uint8_t(bank * 12 + key - 1)});
			}
		}
		for(std::uint8_t bank = 0; bank < 3; ++bank)
		{
			for(std::uint8_t key = 1; key <= 12; ++key)
			{
				rows.push_back({std::string("AutoSend") + modifiers[bank] + "F" + std::to_string(key), readAutoSend,
					writeAutoSend, std::uint8_t(bank * 12 + key - 1)});
			}
		}
#define QUELLMARK_SCREENSHOT_ROW(name, trigger) \
	{"ScreenshotOn" #name, readScreenshotTrigger, writeScreenshotTrigger, trigger},
		rows.insert(rows.end(), {
			smallNumber<&Engine::m_rendererId, 255, 0>("Engine"),
			{"WindowedMode", readWindowedMode, writeWindowedMode},
			{"Fullscreen", readFullscreen, writeFullscreen},
			{"FullscreenMode", readFullscreenMode, writeFullscreenMode},
			{"ConfineFramerate", readConfineFramerate, writeConfineFramerate},
			flag<&Engine::m_nolimitFramerate>("NolimitFramerate"),
			flag<&Engine::m_verticalSync>("VerticalSync"),
			flag<&Engine::m_sharpening>("Sharpening"),
			{"Antialiasing", readAntialiasing, writeAntialiasing},
			flag<&Engine::m_classicControl>("ClassicControl"),
			flag<&Engine::m_autoChaseOff>("AutoChaseOff"),
			{"CreatureInfo", readCreatureInfo, writeCreatureInfo},
			flag<&Engine::m_textualEffects>("TextualEffects"),
			flag<&Engine::m_showFps>("ShowFps"),
			flag<&Engine::m_showPing>("ShowPing"),
			QUELLMARK_SCREENSHOT_TRIGGERS(QUELLMARK_SCREENSHOT_ROW)
			flag<&Engine::m_infoMessages>("InfoMessages"),
			flag<&Engine::m_eventMessages>("EventMessages"),
			flag<&Engine::m_statusMessages>("StatusMessages"),
			flag<&Engine::m_statusMsgOfOthers>("StatusMsgOfOthers"),
			flag<&Engine::m_timeStamps>("TimeStamps"),
			flag<&Engine::m_privateMessages>("PrivateMessages"),
			{"AttackMode", readAttackMode, writeAttackMode},
			smallNumber<&Engine::m_chaseMode, 1, 0>("ChaseMode"),
			smallNumber<&Engine::m_secureMode, 0, 1>("SecureMode"),
			smallNumber<&Engine::m_pvpMode, 3, 0>("PvpMode"),
			{"LastMotD", readLastMotd, writeLastMotd},
			{"AutomapZoom", readAutomapZoom, writeAutomapZoom},
			{"ConsoleHeight", readConsoleHeight, writeConsoleHeight},
			flag<&Engine::m_ignoreListActive>("ActivatedIgnoreList"),
			flag<&Engine::m_whiteListActive>("ActivatedWhiteList"),
			flag<&Engine::m_ignoreYelling>("IgnoreYelling"),
			flag<&Engine::m_ignorePrivateMessages>("IgnorePrivateMessages"),
			flag<&Engine::m_vipMessagesAllowed>("AllowVipMessages"),
			nameList<&Engine::m_whiteList>("White"),
			nameList<&Engine::m_ignoreList>("Ignore"),
			{"KnownTutorialHints", readNothing, writeNoTutorialHints},
			flag<&Engine::m_levelBar>("LevelBar"),
			flag<&Engine::m_staminaBar>("StaminaBar"),
			flag<&Engine::m_magLevelBar>("MagLevelBar"),
			flag<&Engine::m_offlineTrainingBar>("OfflineTrainingBar"),
			{"SkillBars", readSkillBars, writeSkillBars},
			{"ContentWindow", readContentWindow, writeContentWindows, 0, true},
			{"OpenDialogs", readOpenDialog, writeOpenDialogs, 0, true},
			{"Buddy", readBuddy, writeBuddies, 0, true},
			smallNumber<&Engine::m_battleSortMethod, 7, 0>("BattleSortmethod"),
			{"BuddySortmethods", readBuddySortMethods, writeBuddySortMethods},
			flag<&Engine::m_vipHideOffline>("BuddyHideOffline"),
			flag<&Engine::m_vipHideGroups>("BuddyHideGroups"),
			smallNumber<&Engine::m_sortOrderBuy, 2, 0>("SortOrderBuy"),
			smallNumber<&Engine::m_sortOrderSell, 2, 0>("SortOrderSell"),
			flag<&Engine::m_buyWithBackpacks>("BuyWithBackpacks"),
			flag<&Engine::m_ignoreCapacity>("IgnoreCapacity"),
			{"SellEquipped", readSellEquipped, writeSellEquipped},
			sidebarCount<&Engine::m_lastLeftSidebarId, NO_LEFT_SIDEBAR_ID, FIRST_LEFT_SIDEBAR_ID>("LeftSidebars"),
			sidebarCount<&Engine::m_lastRightSidebarId, FIXED_RIGHT_SIDEBAR_ID, FIRST_EXTRA_RIGHT_SIDEBAR_ID>(
				"RightSidebars"),
		});
#undef QUELLMARK_SCREENSHOT_ROW
		return rows;
	}

	static const std::vector<Row>& rows()
	{
		static const std::vector<Row> table = makeRows();
		return table;
	}
};

// [SECTION] Loading and saving

namespace
{
// What a run whose settings will not be saved goes on with.
const char* settingsInUse(bool read)
{
	return read ? "the settings in the file" : "the default settings";
}
}

void Engine::loadConfig()
{
	ConfigFile file;
	const std::string path = g_preferencePath + "config.cfg";
	const FileRead result = file.load(path);
	std::string target;
	const FileWrite writable = findWriteTarget(path, target);
	// The player's settings of earlier runs are in a file that is there but was not read: saving
	// this run's over it would lose them, so it is left as it is. A file that cannot be written
	// would lose this run's. The player is told now, in the window once it is there, and at exit.
	const auto unsaved = [&](const std::string& named) {
		if(writable != FileWrite::WRITTEN)
			return describeUnwrittenFile(named, writable);
		if(result != FileRead::READ && result != FileRead::MISSING)
			return describeUnreadFile(named, result, CONFIG_FILE_MAX_BYTES);
		return std::string();
	};
	m_unsavedSettingsReason = unsaved(path);
	m_unsavedSettingsShown = m_unsavedSettingsReason.empty() ? std::string() : unsaved(shownPath(path));
	m_unsavedSettingsRead = result == FileRead::READ;
	if(!m_unsavedSettingsReason.empty())
		DebugLog::addLogLineAndPrint(DEBUG_LOG_WARNING, "[Engine::loadConfig] " + m_unsavedSettingsReason + "; " +
			settingsInUse(m_unsavedSettingsRead) +
			" are used and the file is left as it is, so this run's settings will not be saved");
	if(result == FileRead::READ)
	{
		g_clientVersion = getDeploymentSettings().m_clientVersion;
		for(const SettingsFile::Row& row : SettingsFile::rows())
		{
			if(!row.m_lineEach)
				row.m_read(*this, row.m_index, file.getValue(row.m_key));
			else
			{
				for(const std::string& value : file.getValues(row.m_key))
					row.m_read(*this, row.m_index, value);
			}
		}
	}
	g_game.setupFeatures(g_clientVersion, g_clientVersion);
}

void Engine::saveConfig()
{
	const std::string path = g_preferencePath + "config.cfg";
	if(!m_unsavedSettingsReason.empty())
	{
		DebugLog::addLogLineAndPrint(DEBUG_LOG_WARNING, "[Engine::saveConfig] " + m_unsavedSettingsReason +
			"; the file is left as it is and the settings of this run are not saved");
		return;
	}
	ConfigFile file;
	const FileWrite opened = file.openForWrite(path);
	if(opened != FileWrite::WRITTEN)
	{
		DebugLog::addLogLineAndPrint(DEBUG_LOG_WARNING, "[Engine::saveConfig] " + describeUnwrittenFile(path, opened) +
			"; the settings of this run are not saved");
		return;
	}
	std::vector<std::string> values;
	for(const SettingsFile::Row& row : SettingsFile::rows())
	{
		values.clear();
		row.m_write(*this, row.m_index, values);
		for(const std::string& value : values)
			file.addValue(row.m_key, value);
	}
}

void Engine::showUnsavedSettingsNotice()
{
	// Without a folder of its own the client keeps the player's files in the working folder: the
	// player hears where, or that the settings will not be kept.
	const std::string withoutFolder = g_withoutPreferenceFolder
		? "The client has no folder of its own for the player's files: they go to the working folder.\n\n"
		: "";
	if(!m_unsavedSettingsShown.empty())
		showMessage("Settings", withoutFolder + m_unsavedSettingsShown + ".\n\nThe client uses " +
			settingsInUse(m_unsavedSettingsRead) +
			" and leaves the file as it is:\nsettings changed in this run will not be saved.",
			DialogOwner::Program);
	else if(g_withoutPreferenceFolder)
		showMessage("Settings", withoutFolder + "Settings are kept in " + shownPath(g_preferencePath + "config.cfg") + ".",
			DialogOwner::Program);
}
