#pragma once

#include "gui/GUI_Container.h"
#include "gui/GUI_DynamicLabel.h"
#include "gui/GUI_Element.h"
#include "ui/panels/VipLines.h"

#include <cstdint>
#include <string>
#include <vector>

// A left or right press that began on the VIP list, off its scroll bar, and is not released yet.
struct VipPresses
{
	bool left = false;
	bool right = false;
};

// The VIP window's list: a right click that no row or header takes opens the window's menu. The
// presses on the list live here, where the rows and headers read them, so a cancel reaches them
// and they go with the window. It holds widgets only for the lines near the part in view
// (buildVipList), and has them built anew when a scroll or a new size shows a part beyond them.
class GUI_VipContainer : public GUI_Container
{
public:
	using GUI_Container::GUI_Container;

	VipPresses& presses() { return m_presses; }
	// The lines the widgets stand for and the part of the content they cover, found in the view
	// and layout that these name.
	struct BuiltLines
	{
		std::vector<VipLine> lines;
		std::int32_t top = 0;
		std::int32_t bottom = 0;
		std::int32_t height = 0;
		std::uint32_t layoutVersion = 0;
		bool grouped = false;
		bool hideOffline = false;
		bool found = false;
	};
	BuiltLines& getBuiltLines() { return m_built; }
	// Whether the lines found cover the part in view.
	bool coversView() const;
	// The height of all lines, built or not, for the scroll range.
	void setContentHeight(std::int32_t height);

	void onLButtonDown(std::int32_t x, std::int32_t y) override;
	void onLButtonUp(std::int32_t x, std::int32_t y) override;
	void onRButtonDown(std::int32_t x, std::int32_t y) override;
	void onRButtonUp(std::int32_t x, std::int32_t y) override;
	void cancelPress() override;
	void render() override;

private:
	VipPresses m_presses;
	BuiltLines m_built;
};

// One entry of the VIP list: its icon and its name, coloured by its online state; a long name is
// shortened and shown whole as the tooltip. A double click without moving the pointer between the
// clicks opens a private chat; a right click opens the entry's menu.
class GUI_VipPlayer : public GUI_Element
{
public:
	GUI_VipPlayer(GUI_VipContainer& list, const Rect& rect, const std::string& name, std::uint32_t playerId,
		std::uint32_t icon, std::uint8_t status, std::int32_t elementId);

	std::uint32_t getPlayerId() const { return m_playerId; }
	const GUI_DynamicLabel& getLabel() const { return m_label; }

	void setRect(const Rect& rect) override;
	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void onLButtonDown(std::int32_t x, std::int32_t y) override;
	void onLButtonUp(std::int32_t x, std::int32_t y) override;
	void onRButtonDown(std::int32_t x, std::int32_t y) override;
	void onRButtonUp(std::int32_t x, std::int32_t y) override;
	void cancelPress() override { m_armed = false; }
	void render() override;

private:
	GUI_VipContainer& m_list;
	GUI_DynamicLabel m_label;
	std::uint32_t m_playerId;
	std::uint32_t m_icon;
	bool m_armed = false;
	bool m_clickedOnce = false;
};

// A group's header in the grouped view; a right click opens the group's menu.
class GUI_VipGroup : public GUI_Element
{
public:
	GUI_VipGroup(GUI_VipContainer& list, const Rect& rect, const std::string& name, std::uint8_t groupId,
		std::int32_t elementId);

	std::uint8_t getGroupId() const { return m_groupId; }

	void setRect(const Rect& rect) override;
	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void onRButtonDown(std::int32_t x, std::int32_t y) override;
	void onRButtonUp(std::int32_t x, std::int32_t y) override;
	void cancelPress() override { m_armed = false; }
	void render() override;

private:
	GUI_VipContainer& m_list;
	GUI_DynamicLabel m_label;
	std::uint8_t m_groupId;
	bool m_armed = false;
};
