#include "ui/panels/GUI_VipRows.h"

#include "ui/panels/VipList.h"

namespace
{
struct Color
{
	std::uint8_t red, green, blue;
};

Color statusColor(std::uint8_t status)
{
	if(status == 1)
		return {96, 248, 96};
	if(status == 2)
		return {255, 152, 84};
	return {248, 96, 96};
}
}

GUI_VipPlayer::GUI_VipPlayer(const Rect& rect, const std::string& name, std::uint32_t playerId, std::uint32_t icon,
	std::uint8_t status, std::int32_t elementId) :
	m_label(Rect(0, 0, 0, 0), name, 0, statusColor(status).red, statusColor(status).green, statusColor(status).blue),
	m_playerId(playerId), m_icon(icon)
{
	m_id = elementId;
	GUI_VipPlayer::setRect(rect);
}

void GUI_VipPlayer::setRect(const Rect& rect)
{
	m_rect = rect;
	m_label.setRect(Rect(rect.x + 17, rect.y + 3, rect.w - 20, rect.h));
}

void GUI_VipPlayer::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	m_label.onMouseMove(x, y, inside);
}

void GUI_VipPlayer::render()
{
	drawVipIcon(m_icon, m_rect.x, m_rect.y + 1);
	m_label.render();
}

GUI_VipGroup::GUI_VipGroup(const Rect& rect, const std::string& name, std::uint8_t groupId, std::int32_t elementId) :
	m_label(Rect(0, 0, 0, 0), name, 0, 255, 255, 255), m_groupId(groupId)
{
	m_id = elementId;
	GUI_VipGroup::setRect(rect);
}

void GUI_VipGroup::setRect(const Rect& rect)
{
	m_rect = rect;
	m_label.setRect(rect);
}

void GUI_VipGroup::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	m_label.onMouseMove(x, y, inside);
}

void GUI_VipGroup::render()
{
	m_label.render();
}
