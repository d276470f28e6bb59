#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One character on the player's VIP list.
struct VipPlayers
{
	std::vector<std::uint8_t> m_groups;
	std::string m_name;
	std::string m_description;
	std::uint32_t m_id = 0;
	std::uint32_t m_icon = 0;
	// 0 offline, 1 online, 2 a third state that is never announced.
	std::uint8_t m_status = 0;
	bool m_notify = false;
};

// One of the player's VIP groups.
struct VipGroups
{
	std::string m_name;
	std::uint8_t m_id = 0;
	bool m_editable = false;
};

// The VIP list's data as the server's VIP messages fill it: the entries in arrival order, the
// groups, and how many more groups the player may create. It lives for the whole run.
void setVipEntry(std::uint32_t id, const std::string& name, const std::string& description, std::uint32_t icon,
	bool notify, std::uint8_t status, const std::vector<std::uint8_t>& groups);
void setVipGroups(const std::vector<VipGroups>& groups, std::uint8_t groupsLeft);
// Stores the status of the first entry with the id and, when the entry asks for it, tells the
// player of the login or logout; nothing for an id not on the list.
void updateVipStatus(std::uint32_t id, std::uint8_t status);
// At each login: the entries go, the groups stay until the server replaces them.
void clearVipData();
// The exact name, letter case included.
bool isVip(const std::string& name);

const std::vector<VipPlayers>& getVipEntries();
const std::vector<VipGroups>& getVipGroups();
std::uint8_t getVipGroupsLeft();
