#pragma once

#include "gui/GUI_DynamicLabel.h"
#include "gui/GUI_Element.h"

#include <cstdint>
#include <string>

// One entry of the VIP list: its icon and its name, coloured by its online state; a long name is
// shortened and shown whole as the tooltip.
class GUI_VipPlayer : public GUI_Element
{
public:
	GUI_VipPlayer(const Rect& rect, const std::string& name, std::uint32_t playerId, std::uint32_t icon,
		std::uint8_t status, std::int32_t elementId);

	std::uint32_t getPlayerId() const { return m_playerId; }
	const GUI_DynamicLabel& getLabel() const { return m_label; }

	void setRect(const Rect& rect) override;
	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void render() override;

private:
	GUI_DynamicLabel m_label;
	std::uint32_t m_playerId;
	std::uint32_t m_icon;
};

// A group's header in the grouped view.
class GUI_VipGroup : public GUI_Element
{
public:
	GUI_VipGroup(const Rect& rect, const std::string& name, std::uint8_t groupId, std::int32_t elementId);

	std::uint8_t getGroupId() const { return m_groupId; }

	void setRect(const Rect& rect) override;
	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void render() override;

private:
	GUI_DynamicLabel m_label;
	std::uint8_t m_groupId;
};
