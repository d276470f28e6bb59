#pragma once

// The pieces of the skills and statistics windows: a row with a label and a right-aligned value,
// a thin percent bar, a separator line, and the content area whose right click opens the window's
// configure menu.

#include "gui/GUI_Container.h"
#include "gui/GUI_Element.h"

#include <cstdint>
#include <string>

class GUI_PanelWindow;

// A row: the label at its left edge, the value ending at its right edge. While the pointer rests
// on it the row shows the tooltip its window gives for its id (none for an empty text).
class GUI_SkillDescription : public GUI_Element
{
public:
	using TooltipText = std::string (*)(std::int32_t elementId);

	GUI_SkillDescription(const Rect& rect, std::int32_t elementId, TooltipText tooltip);

	// Text 0 is the label, text 1 the value.
	void setText(std::uint8_t part, const std::string& text);
	void setColor(std::uint8_t part, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
	const std::string& getText(std::uint8_t part) const { return m_parts[part & 1].text; }
	const std::uint8_t* getColor(std::uint8_t part) const { return m_parts[part & 1].color; }

	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void render() override;

private:
	struct Part
	{
		std::string text;
		std::uint8_t color[3] = {175, 175, 175};
	};
	Part m_parts[2];
	std::int32_t m_valueWidth = 0;
	TooltipText m_tooltip;
};

// A bar filled to a percent of its inner width, outlined in black.
class GUI_SkillBar : public GUI_Element
{
public:
	GUI_SkillBar(const Rect& rect, std::int32_t elementId);

	// Above 100 fills the whole inner width.
	void setPercent(std::uint8_t percent);
	void setColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
	std::int32_t getFill() const { return m_fill; }
	const std::uint8_t* getColor() const { return m_color; }

	void render() override;

private:
	std::int32_t m_fill = 0;
	std::uint8_t m_color[3] = {0, 192, 0};
};

class GUI_SkillSeparator : public GUI_Element
{
public:
	GUI_SkillSeparator(const Rect& rect, std::int32_t elementId);

	void render() override;
};

// The content area: a right press and release inside it open the window's menu at the pointer.
class GUI_SkillsContainer : public GUI_Container
{
public:
	using MenuOpener = void (*)(std::int32_t x, std::int32_t y);

	GUI_SkillsContainer(const Rect& rect, GUI_PanelWindow* owner, std::int32_t elementId, MenuOpener openMenu);

	void onRButtonDown(std::int32_t x, std::int32_t y) override;
	void onRButtonUp(std::int32_t x, std::int32_t y) override;
	void cancelPress() override
	{
		GUI_Container::cancelPress();
		m_rightPressed = false;
	}

private:
	MenuOpener m_openMenu;
	bool m_rightPressed = false;
};
