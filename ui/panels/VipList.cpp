#include "ui/panels/VipList.h"

#include "game/Game.h"

#include <algorithm>
#include <unordered_set>

namespace
{
const std::uint8_t VIP_ONLINE = 1;
const std::uint8_t VIP_UNANNOUNCED = 2;

struct VipList
{
	std::vector<VipPlayers> m_entries;
	std::vector<VipGroups> m_groups;
	std::unordered_set<std::string> m_names;
	std::uint8_t m_groupsLeft = 0;
};

VipList& vipList()
{
	static VipList list;
	return list;
}
}

void setVipEntry(std::uint32_t id, const std::string& name, const std::string& description, std::uint32_t icon,
	bool notify, std::uint8_t status, const std::vector<std::uint8_t>& groups)
{
	VipList& list = vipList();
	list.m_names.insert(name);
	VipPlayers entry;
	entry.m_groups = groups;
	entry.m_name = name;
	entry.m_description = description;
	entry.m_id = id;
	entry.m_icon = icon;
	entry.m_status = status;
	entry.m_notify = notify;
	list.m_entries.push_back(std::move(entry));
}

void setVipGroups(const std::vector<VipGroups>& groups, std::uint8_t groupsLeft)
{
	vipList().m_groups = groups;
	vipList().m_groupsLeft = groupsLeft;
}

void updateVipStatus(std::uint32_t id, std::uint8_t status)
{
	std::vector<VipPlayers>& entries = vipList().m_entries;
	auto entry = std::find_if(entries.begin(), entries.end(), [id](const VipPlayers& vip) { return vip.m_id == id; });
	if(entry == entries.end())
		return;
	entry->m_status = status;
	if(!entry->m_notify || status == VIP_UNANNOUNCED)
		return;
	// The server repeats a status as often as it likes; each one is told again.
	g_game.showTextMessage(MessageMode::Failure,
		entry->m_name + (status == VIP_ONLINE ? " has logged in." : " has logged out"));
}

void clearVipData()
{
	vipList().m_entries.clear();
	vipList().m_names.clear();
}

bool isVip(const std::string& name)
{
	return vipList().m_names.count(name) != 0;
}

const std::vector<VipPlayers>& getVipEntries()
{
	return vipList().m_entries;
}

const std::vector<VipGroups>& getVipGroups()
{
	return vipList().m_groups;
}

std::uint8_t getVipGroupsLeft()
{
	return vipList().m_groupsLeft;
}
