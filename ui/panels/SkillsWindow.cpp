/*
 * Fills the skills window with rows of text and optional progress bars, and keeps them current.
 * buildSkillsContent lays out the whole list from g_game's values and g_engine's bar settings,
 * while the two update functions change single rows in place, finding them by id. The context menu
 * and the frame both report to onSkillsWindow, which flips the bar settings and builds the list
 * again. The row ids, bar ids and menu events of the skills run in parallel, each being a first id
 * plus the skill's index, so they must be changed together.
 */
#include "ui/panels/SkillsWindow.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/GameFeature.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_PanelWindow.h"
#include "ui/panels/GUI_SkillWidgets.h"
#include "ui/panels/SidebarWindowFrame.h"
#include "ui/panels/SidebarWindows.h"
#include "ui/panels/SkillTexts.h"
#include "ui/panels/StatusRefresh.h"

namespace
{
const std::int32_t CONFIGURE_BUTTON_ID = 1002;
const std::int32_t LEVEL_BAR = 1200;
const std::int32_t STAMINA_BAR = 1201;
const std::int32_t OFFLINE_TRAINING_BAR = 1202;
const std::int32_t MAGIC_LEVEL_BAR = 1203;
// The skills' bars take the ids 1204 to 1210, this one plus the skill's index.
const std::int32_t FIRST_SKILL_BAR = 1204;
// Sizes SKILL_NAMES, ends the loops over the skills and bounds the range of their menu events.
const std::size_t FIGHTING_SKILLS = 7;

enum SkillsMenuEvent : std::uint32_t
{
	EVENT_RESET_EXPERIENCE = 2000,
	EVENT_LEVEL_BAR = 2001,
	EVENT_STAMINA_BAR = 2002,
	EVENT_OFFLINE_TRAINING_BAR = 2003,
	EVENT_MAGIC_LEVEL_BAR = 2004,
	// Seven events from here, 2005 to 2011, one for each skill. EVENT_SHOW_ALL_BARS follows
	// directly, so another skill would run into it.
	EVENT_FIRST_SKILL_BAR = 2005,
	EVENT_SHOW_ALL_BARS = 2012,
	EVENT_HIDE_ALL_BARS = 2013
};

const char* const SKILL_NAMES[FIGHTING_SKILLS] = {"Fist Fighting", "Club Fighting", "Sword Fighting", "Axe Fighting",
	"Distance Fighting", "Shielding", "Fishing"};

// The frame's own events must stay below EVENT_RESET_EXPERIENCE, because onSkillsWindow tells them
// from the menu's events by that bound.
const FrameLook SKILLS = {PANEL_WINDOW_SKILLS, "Skills", 301, 60, "Click here to configure the skills window", 1000,
	onSkillsWindow};

// Set from the result of the toggle and cleared by the frame's closed event. The refreshes do not
// read it; they look for the window's content instead.
bool g_skillsWindowOpen = false;

const BarColor LEVEL_COLOR = {192, 0, 0};
const BarColor SKILL_COLOR = {0, 192, 0};

// Lays the rows out from the top, each below the last.
class RowBuilder
{
public:
	explicit RowBuilder(GUI_Container& content) : m_content(content) {}

	// The box is 12 high and the next row starts 14 further down, which leaves a gap of 2.
	GUI_SkillDescription* row(std::int32_t id, const char* label)
	{
		return add(id, label, Rect(10, m_y, 135, 12), 14);
	}
	// A row with its bar under it when the bar is shown, else a plain row.
	GUI_SkillDescription* rowWithBar(std::int32_t id, const char* label, bool shown, std::int32_t barId,
		std::uint8_t percent, BarColor color)
	{
		if(!shown)
			return row(id, label);
		// The bar starts right under the 12 high text line and ends at m_y + 17. The description
		// added after it is 20 high, so its tooltip area takes in the bar too, and the next row
		// starts 22 further down.
		auto* bar = new GUI_SkillBar(Rect(10, m_y + 12, 135, 5), barId);
		bar->setPercent(percent);
		bar->setColor(color.red, color.green, color.blue);
		m_content.addChild(bar, false);
		return add(id, label, Rect(10, m_y, 135, 20), 22);
	}
	// Takes 14 in all, as much as a plain row: from 100, the line is drawn at 103 and the next row
	// starts at 114.
	void separator()
	{
		m_y += 3;
		m_content.addChild(new GUI_SkillSeparator(Rect(10, m_y, 135, 1), 0), false);
		m_y += 11;
	}
	// A title with two value rows below it, 42 high in all. One description without text of its
	// own, 40 high, lies over the three lines under zoneId. The value rows must have the ids
	// zoneId + 1 and zoneId + 2, as updateSkillsWindowSkills finds them that way.
	void block(std::int32_t zoneId, const char* title, const char* second)
	{
		m_content.addChild(new GUI_Label(Rect(10, m_y, 0, 12), title, 0, 175, 175, 175), false);
		m_content.addChild(new GUI_SkillDescription(Rect(10, m_y, 135, 40), zoneId, skillTooltip), false);
		m_y += 14;
		row(zoneId + 1, "Chance");
		row(zoneId + 2, second);
	}

private:
	// Text 0 is the label and text 1 the value. The value is looked up by the row's id, so a new
	// row needs an id that skillValueText knows.
	GUI_SkillDescription* add(std::int32_t id, const char* label, const Rect& rect, std::int32_t advance)
	{
		auto* description = new GUI_SkillDescription(rect, id, skillTooltip);
		m_content.addChild(description, false);
		description->setText(0, label);
		description->setText(1, skillValueText(id));
		m_y += advance;
		return description;
	}

	GUI_Container& m_content;
	// Top of the next row, relative to the content. It only grows, so rows appear in the order of
	// the calls.
	std::int32_t m_y = 0;
};

// Colours only text 1, the value; the label keeps its colour.
void setValueColor(GUI_SkillDescription& row, std::uint32_t current, std::uint32_t base)
{
	BarColor color = skillValueColor(current, base);
	row.setColor(1, color.red, color.green, color.blue);
}

// Passes the new container on directly, so that building the rows does not depend on finding it
// through the frame.
GUI_Container* makeContent(const Rect& rect, GUI_PanelWindow* window, std::int32_t elementId)
{
	auto* content = new GUI_SkillsContainer(rect, window, elementId, openSkillsMenu);
	buildSkillsContent(content);
	return content;
}

// Does nothing when the row is absent, as with a row whose feature is off. Callers therefore need
// not check the feature again.
void refreshText(GUI_Container& content, std::int32_t id)
{
	if(auto* row = content.findChildAs<GUI_SkillDescription>(id))
		row->setText(1, skillValueText(id));
}

// A bar that is switched off has no element, so its change is skipped here; the next build reads
// the percentage afresh.
void refreshBar(GUI_Container& content, std::int32_t id, std::uint8_t percent)
{
	if(auto* bar = content.findChildAs<GUI_SkillBar>(id))
		bar->setPercent(percent);
}

void refreshLevelled(GUI_Container& content, std::int32_t rowId, std::int32_t barId, std::uint16_t current,
	std::uint16_t base, std::uint8_t percent)
{
	// The colour is set even when both levels are equal. The row outlives the change, so it could
	// otherwise keep the colour of an earlier bonus or penalty, whereas buildSkillsContent starts
	// with new rows and can leave equal levels alone.
	if(auto* row = content.findChildAs<GUI_SkillDescription>(rowId))
	{
		row->setText(1, skillValueText(rowId));
		setValueColor(*row, current, base);
	}
	refreshBar(content, barId, percent);
}

// Settings of rows that the current features leave out keep their values, just as the menu offers
// no entry for them.
void setAllBars(bool on)
{
	g_engine.setLevelBar(on);
	if(hasFeature(FeatureStamina))
		g_engine.setStaminaBar(on);
	if(hasFeature(FeatureOfflineTraining))
		g_engine.setOfflineTrainingBar(on);
	g_engine.setMagLevelBar(on);
	for(std::uint8_t skill = 0; skill < FIGHTING_SKILLS; ++skill)
		g_engine.setSkillBar(skill, on);
}

std::uint8_t marked(bool on)
{
	return on ? CONTEXT_MENU_TICKED : CONTEXT_MENU_UNTICKED;
}
}

bool isSkillsWindowOpen()
{
	return g_skillsWindowOpen;
}

void toggleSkillsWindow()
{
	FrameParts parts;
	parts.makeContent = makeContent;
	// The toggle yields a null pointer when no window is open afterwards, so the flag follows the
	// outcome and not the request.
	g_skillsWindowOpen = toggleFramedWindow(SKILLS, parts) != nullptr;
}

void buildSkillsContent(GUI_Container* content)
{
	// A null content means the open window's. If that is not found either, there is nothing to
	// fill.
	if(!content)
		content = findFrameContent(SKILLS);
	if(!content)
		return;
	// The old rows must go first, since the new RowBuilder starts again at the top and uses the
	// same ids.
	content->clearChildren(false);
	RowBuilder rows(*content);
	rows.row(SKILL_ROW_EXPERIENCE, "Experience");
	rows.rowWithBar(SKILL_ROW_LEVEL, "Level", g_engine.getLevelBar(), LEVEL_BAR, g_game.getLevelPercent(), LEVEL_COLOR);
	if(hasFeature(FeatureXpGainRate))
	{
		GUI_SkillDescription* rate = rows.row(SKILL_ROW_XP_GAIN_RATE, "XP Gain Rate");
		// An ordinary rate keeps the row's default colour; only a rate that differs from the
		// reference is coloured.
		if(currentXpGainRate() != referenceXpGainRate())
			setValueColor(*rate, currentXpGainRate(), referenceXpGainRate());
	}
	rows.row(SKILL_ROW_HITPOINTS, "Hitpoints");
	rows.row(SKILL_ROW_MANA, "Mana");
	rows.row(SKILL_ROW_SOUL, "Soul Points");
	rows.row(SKILL_ROW_CAPACITY, "Capacity");
	if(hasFeature(FeatureBaseSkills))
		rows.row(SKILL_ROW_SPEED, "Speed");
	if(hasFeature(FeatureRegenerationTime))
		rows.row(SKILL_ROW_FOOD, "Food");
	if(hasFeature(FeatureStamina))
	{
		// Read once, so that the bar's length and colour come from the same value.
		std::uint16_t stamina = g_game.getStamina();
		rows.rowWithBar(SKILL_ROW_STAMINA, "Stamina", g_engine.getStaminaBar(), STAMINA_BAR,
			staminaBarPercent(stamina), staminaBarColor(stamina));
	}
	if(hasFeature(FeatureOfflineTraining))
		rows.rowWithBar(SKILL_ROW_OFFLINE_TRAINING, "Offline Training", g_engine.getOfflineTrainingBar(),
			OFFLINE_TRAINING_BAR, offlineTrainingBarPercent(g_game.getOfflineTrainingTime()), LEVEL_COLOR);
	GUI_SkillDescription* magic = rows.rowWithBar(SKILL_ROW_MAGIC_LEVEL, "Magic Level", g_engine.getMagLevelBar(),
		MAGIC_LEVEL_BAR, g_game.getMagicLevelPercent(), SKILL_COLOR);
	if(g_game.getMagicLevel() != g_game.getBaseMagicLevel())
		setValueColor(*magic, g_game.getMagicLevel(), g_game.getBaseMagicLevel());
	rows.separator();
	for(std::uint8_t skill = 0; skill < FIGHTING_SKILLS; ++skill)
	{
		// The index picks the name, row, setting and bar alike: skill 2 is "Sword Fighting" with
		// the bar id 1206 and the menu event 2007.
		GUI_SkillDescription* row = rows.rowWithBar(SKILL_ROW_FIRST_SKILL + skill, SKILL_NAMES[skill],
			g_engine.getSkillBar(skill), FIRST_SKILL_BAR + skill, g_game.getSkillPercent(skill), SKILL_COLOR);
		if(g_game.getSkillLevel(skill) != g_game.getSkillBaseLevel(skill))
			setValueColor(*row, g_game.getSkillLevel(skill), g_game.getSkillBaseLevel(skill));
	}
	if(hasFeature(FeatureExtraSkills))
	{
		rows.block(SKILL_ROW_CRITICAL_HIT, "Critical Hit:", "Extra Damage");
		rows.block(SKILL_ROW_LIFE_LEECH, "Life Leech:", "Amount");
		rows.block(SKILL_ROW_MANA_LEECH, "Mana Leech:", "Amount");
	}
	// The height of the list depends on the features and on the bars shown, so the panel's limit
	// and the scroll range are worked out again once all rows are in.
	content->updatePanelMaxHeight();
	content->updateScrollRange();
}

// Changes only rows whose bit is set among the changed stats, without building the list again. It
// relies on those bits still being set when it is called.
void updateSkillsWindowStats()
{
	GUI_Container* content = findFrameContent(SKILLS);
	if(!content)
		return;
	if(g_game.isStatChanged(STAT_CHANGE_LEVEL))
	{
		refreshText(*content, SKILL_ROW_LEVEL);
		refreshBar(*content, LEVEL_BAR, g_game.getLevelPercent());
	}
	// Rows that need nothing but a new text. Speed and food may be missing from the list, which
	// refreshText allows for.
	const struct
	{
		std::uint16_t bit;
		std::int32_t row;
	} plainRows[] = {{STAT_CHANGE_EXPERIENCE, SKILL_ROW_EXPERIENCE}, {STAT_CHANGE_HEALTH, SKILL_ROW_HITPOINTS},
		{STAT_CHANGE_MANA, SKILL_ROW_MANA}, {STAT_CHANGE_SOUL, SKILL_ROW_SOUL}, {STAT_CHANGE_CAPACITY, SKILL_ROW_CAPACITY},
		{STAT_CHANGE_BASE_SPEED, SKILL_ROW_SPEED}, {STAT_CHANGE_REGENERATION_TIME, SKILL_ROW_FOOD}};
	for(const auto& plain : plainRows)
		if(g_game.isStatChanged(plain.bit))
			refreshText(*content, plain.row);
	if(g_game.isStatChanged(STAT_CHANGE_XP_GAIN_RATE))
		if(auto* rate = content->findChildAs<GUI_SkillDescription>(SKILL_ROW_XP_GAIN_RATE))
		{
			rate->setText(1, skillValueText(SKILL_ROW_XP_GAIN_RATE));
			setValueColor(*rate, currentXpGainRate(), referenceXpGainRate());
		}
	if(g_game.isStatChanged(STAT_CHANGE_STAMINA))
	{
		std::uint16_t stamina = g_game.getStamina();
		refreshText(*content, SKILL_ROW_STAMINA);
		refreshBar(*content, STAMINA_BAR, staminaBarPercent(stamina));
		// The colour depends on the stamina as well, so a new length alone would leave the bar in
		// the colour of the old value.
		if(auto* bar = content->findChildAs<GUI_SkillBar>(STAMINA_BAR))
		{
			BarColor color = staminaBarColor(stamina);
			bar->setColor(color.red, color.green, color.blue);
		}
	}
	if(g_game.isStatChanged(STAT_CHANGE_OFFLINE_TRAINING_TIME))
	{
		refreshText(*content, SKILL_ROW_OFFLINE_TRAINING);
		refreshBar(*content, OFFLINE_TRAINING_BAR, offlineTrainingBarPercent(g_game.getOfflineTrainingTime()));
	}
	if(g_game.isStatChanged(STAT_CHANGE_MAGIC_LEVEL))
		refreshLevelled(*content, SKILL_ROW_MAGIC_LEVEL, MAGIC_LEVEL_BAR, g_game.getMagicLevel(),
			g_game.getBaseMagicLevel(), g_game.getMagicLevelPercent());
}

void updateSkillsWindowSkills()
{
	GUI_Container* content = findFrameContent(SKILLS);
	if(!content)
		return;
	// Skill n has the bit 1 << n, so the seven skills use 0x01 to 0x40; Shielding, index 5, has
	// 0x20.
	for(std::uint8_t skill = 0; skill < FIGHTING_SKILLS; ++skill)
		if(g_game.isSkillChanged(std::uint16_t(1u << skill)))
			refreshLevelled(*content, SKILL_ROW_FIRST_SKILL + skill, FIRST_SKILL_BAR + skill,
				g_game.getSkillLevel(skill), g_game.getSkillBaseLevel(skill), g_game.getSkillPercent(skill));
	// Each pair of extra skills has one bit; its rows follow the block's tooltip zone.
	const std::int32_t zones[] = {SKILL_ROW_CRITICAL_HIT, SKILL_ROW_LIFE_LEECH, SKILL_ROW_MANA_LEECH};
	// These bits follow the skills' bits: 0x80, 0x100 and 0x200. Pair 1, for example, renews the
	// two value rows of Life Leech. The title and the zone stay as they are.
	for(std::uint16_t pair = 0; pair < 3; ++pair)
		if(g_game.isSkillChanged(std::uint16_t(0x80u << pair)))
		{
			refreshText(*content, zones[pair] + 1);
			refreshText(*content, zones[pair] + 2);
		}
}

// The ticks show the settings at the moment of opening. Choosing an entry comes back to
// onSkillsWindow with the entry's event id.
void openSkillsMenu(std::int32_t x, std::int32_t y)
{
	auto* menu = new GUI_ContextMenu();
	menu->addEntry(CONTEXT_MENU_PLAIN | CONTEXT_MENU_SEPARATOR_AFTER, EVENT_RESET_EXPERIENCE, "Reset Experience Counter",
		"");
	menu->addEntry(marked(g_engine.getLevelBar()), EVENT_LEVEL_BAR, "Level", "");
	if(hasFeature(FeatureStamina))
		menu->addEntry(marked(g_engine.getStaminaBar()), EVENT_STAMINA_BAR, "Stamina", "");
	if(hasFeature(FeatureOfflineTraining))
		menu->addEntry(marked(g_engine.getOfflineTrainingBar()), EVENT_OFFLINE_TRAINING_BAR, "Offline Training", "");
	menu->addEntry(marked(g_engine.getMagLevelBar()), EVENT_MAGIC_LEVEL_BAR, "Magic Level", "");
	// The last skill, index 6, also gets the separator flag, which sets the two entries for all
	// bars apart from the single ones.
	for(std::uint8_t skill = 0; skill < FIGHTING_SKILLS; ++skill)
		menu->addEntry(std::uint8_t(marked(g_engine.getSkillBar(skill)) |
						   (skill + 1u == FIGHTING_SKILLS ? CONTEXT_MENU_SEPARATOR_AFTER : 0)),
			EVENT_FIRST_SKILL_BAR + skill, SKILL_NAMES[skill], "");
	menu->addEntry(CONTEXT_MENU_PLAIN, EVENT_SHOW_ALL_BARS, "Show all Skill Bars", "");
	menu->addEntry(CONTEXT_MENU_PLAIN, EVENT_HIDE_ALL_BARS, "Hide all Skill Bars", "");
	menu->setHandler(onSkillsWindow);
	g_engine.openContextMenu(menu, x, y);
}

void onSkillsWindow(std::uint32_t eventId, std::int32_t value)
{
	// Events below 2000 belong to the frame, those from 2000 on to the menu.
	if(eventId < EVENT_RESET_EXPERIENCE)
	{
		// Clearing the flag does not end the handling: the closed event still goes on to
		// onFrameEvent below.
		if(eventId == SKILLS.firstEvent + FRAME_EVENT_CLOSED)
			g_skillsWindowOpen = false;
		if(eventId != SKILLS.firstEvent + FRAME_EVENT_CONFIGURE)
		{
			onFrameEvent(SKILLS, eventId, value);
			return;
		}
		// The configure button is handled here and not passed to onFrameEvent. The menu opens 12
		// below the button's top edge, and not at all if the window or button is gone.
		GUI_PanelWindow* window = g_engine.findPanelWindow(PANEL_WINDOW_SKILLS);
		if(GUI_Element* button = window ? window->findChild(CONFIGURE_BUTTON_ID) : nullptr)
			openSkillsMenu(button->getRect().x, button->getRect().y + 12);
		return;
	}
	// Without the window's content a menu event is dropped before it can change a setting.
	GUI_Container* content = findFrameContent(SKILLS);
	if(!content)
		return;
	switch(eventId)
	{
		case EVENT_RESET_EXPERIENCE:
			// Returns without building the rows again, since no bar setting has changed.
			g_game.resetExpPerHour();
			return;
		case EVENT_LEVEL_BAR:
			g_engine.setLevelBar(!g_engine.getLevelBar());
			break;
		case EVENT_STAMINA_BAR:
			g_engine.setStaminaBar(!g_engine.getStaminaBar());
			break;
		case EVENT_OFFLINE_TRAINING_BAR:
			g_engine.setOfflineTrainingBar(!g_engine.getOfflineTrainingBar());
			break;
		case EVENT_MAGIC_LEVEL_BAR:
			g_engine.setMagLevelBar(!g_engine.getMagLevelBar());
			break;
		case EVENT_SHOW_ALL_BARS:
		case EVENT_HIDE_ALL_BARS:
			setAllBars(eventId == EVENT_SHOW_ALL_BARS);
			break;
		default:
			// Accepts 2005 to 2011 only, which keeps the index below FIGHTING_SKILLS: event 2008
			// gives skill 3, "Axe Fighting". Other ids are ignored.
			if(eventId < EVENT_FIRST_SKILL_BAR || eventId >= EVENT_FIRST_SKILL_BAR + FIGHTING_SKILLS)
				return;
			{
				auto skill = std::uint8_t(eventId - EVENT_FIRST_SKILL_BAR);
				g_engine.setSkillBar(skill, !g_engine.getSkillBar(skill));
			}
			break;
	}
	// Showing or hiding a bar changes its row's step between 14 and 22 and moves all rows below,
	// so the whole list is laid out again.
	buildSkillsContent(content);
}
