/*
 * Turns mouse input on the VIP list into double-click chats and context menus, and draws its rows.
 * The container records a press in shared flags before passing it to its base class, the rows and
 * headers read and clear those flags, and the container acts on a right press still left over at
 * release. Before drawing, it asks for new widgets when the view has left the lines that were
 * built.
 */
#include "ui/panels/GUI_VipRows.h"

#include "game/Game.h"
#include "ui/panels/VipList.h"

namespace
{
struct Color
{
	std::uint8_t red, green, blue;
};

Color statusColor(std::uint8_t status)
{
	// Status 1 is green and 2 orange; every other value, 0 included, falls through to red.
	if(status == 1)
		return {96, 248, 96};
	if(status == 2)
		return {255, 152, 84};
	return {248, 96, 96};
}
}

bool GUI_VipContainer::coversView() const
{
	// With lines built for 0 to 300 and a 150-pixel view, top 100 ends at 250 and is covered,
	// while top 160 ends at 310 and is not.
	return m_built.found && getViewTop() >= m_built.top && getViewTop() + m_rect.h <= m_built.bottom;
}

void GUI_VipContainer::setContentHeight(std::int32_t height)
{
	m_contentHeight = height;
	updateScrollRange();
}

void GUI_VipContainer::render()
{
	if(isVisible() && !coversView())
		buildVipList(this);
	GUI_Container::render();
}

void GUI_VipContainer::onLButtonDown(std::int32_t x, std::int32_t y)
{
	if(isVisible() && !m_scrollBar.containsPoint(x, y))
		m_presses.left = true;
	GUI_Container::onLButtonDown(x, y);
}

void GUI_VipContainer::onLButtonUp(std::int32_t x, std::int32_t y)
{
	// The base runs first because a row's release handler still needs the left flag; clearing it
	// earlier would stop a double click from completing.
	GUI_Container::onLButtonUp(x, y);
	m_presses.left = false;
}

void GUI_VipContainer::onRButtonDown(std::int32_t x, std::int32_t y)
{
	if(isVisible() && !m_scrollBar.containsPoint(x, y))
		m_presses.right = true;
	GUI_Container::onRButtonDown(x, y);
}

void GUI_VipContainer::onRButtonUp(std::int32_t x, std::int32_t y)
{
	GUI_Container::onRButtonUp(x, y);
	// A row or header that opened its own menu has cleared the flag already.
	if(m_presses.right && containsPoint(x, y))
		openVipContextMenu(x, y, VipMenuContext());
	m_presses.right = false;
}

void GUI_VipContainer::cancelPress()
{
	GUI_Container::cancelPress();
	m_presses = VipPresses();
}

GUI_VipPlayer::GUI_VipPlayer(GUI_VipContainer& list, const Rect& rect, const std::string& name, std::uint32_t playerId,
	std::uint32_t icon, std::uint8_t status, std::int32_t elementId) :
	m_list(list),
	m_label(Rect(0, 0, 0, 0), name, 0, statusColor(status).red, statusColor(status).green, statusColor(status).blue),
	m_playerId(playerId), m_icon(icon)
{
	m_id = elementId;
	GUI_VipPlayer::setRect(rect);
}

void GUI_VipPlayer::setRect(const Rect& rect)
{
	m_rect = rect;
	// The name starts 17 pixels in, past the icon, and ends 3 pixels before the row's right edge:
	// 17 + (w - 20) = w - 3.
	m_label.setRect(Rect(rect.x + 17, rect.y + 3, rect.w - 20, rect.h));
}

void GUI_VipPlayer::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	m_label.onMouseMove(x, y, inside);
	// A double click must not move the pointer between its clicks.
	if(m_clickedOnce)
	{
		m_clickedOnce = false;
		markVipListDirty();
		m_list.presses().left = false;
	}
	// While the right button is held, arming follows the pointer, so a release away from the row
	// opens no menu.
	if(m_list.presses().right)
		m_armed = isPointerOver(x, y, inside);
}

void GUI_VipPlayer::onLButtonDown(std::int32_t, std::int32_t)
{
	m_armed = true;
}

void GUI_VipPlayer::onLButtonUp(std::int32_t, std::int32_t)
{
	if(!m_armed)
		return;
	m_armed = false;
	// The first release only records the click. The second opens the chat if no pointer move reset
	// m_clickedOnce in between and the list's left press still stands.
	if(!m_clickedOnce || !m_list.presses().left)
	{
		m_clickedOnce = true;
		return;
	}
	m_clickedOnce = false;
	m_list.presses().left = false;
	markVipListDirty();
	// The entry is looked up again by id, and nothing is sent if it is no longer found.
	if(const VipPlayers* entry = findVipEntry(m_playerId))
		g_game.sendOpenPrivateChannel(entry->name);
}

void GUI_VipPlayer::onRButtonDown(std::int32_t, std::int32_t)
{
	m_armed = true;
}

void GUI_VipPlayer::onRButtonUp(std::int32_t x, std::int32_t y)
{
	if(!m_armed)
		return;
	m_armed = false;
	if(!m_list.presses().right)
		return;
	m_list.presses().right = false;
	VipMenuContext context;
	context.kind = VIP_MENU_ENTRY;
	context.playerId = m_playerId;
	openVipContextMenu(x, y, context);
}

void GUI_VipPlayer::render()
{
	drawVipIcon(m_icon, m_rect.x, m_rect.y + 1);
	m_label.render();
}

GUI_VipGroup::GUI_VipGroup(GUI_VipContainer& list, const Rect& rect, const std::string& name, std::uint8_t groupId,
	std::int32_t elementId) :
	m_list(list), m_label(Rect(0, 0, 0, 0), name, 0, 255, 255, 255), m_groupId(groupId)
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
	if(m_list.presses().right || m_list.presses().left)
		m_armed = isPointerOver(x, y, inside);
}

void GUI_VipGroup::onRButtonDown(std::int32_t, std::int32_t)
{
	m_armed = true;
}

void GUI_VipGroup::onRButtonUp(std::int32_t x, std::int32_t y)
{
	if(!m_armed)
		return;
	m_armed = false;
	if(!m_list.presses().right)
		return;
	m_list.presses().right = false;
	VipMenuContext context;
	context.kind = VIP_MENU_GROUP;
	context.groupId = m_groupId;
	openVipContextMenu(x, y, context);
}

void GUI_VipGroup::render()
{
	m_label.render();
}
