#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One entry of the ignore or white list while the dialog edits it.
struct Black_White_List
{
	Black_White_List(const std::string& name, bool permanent) : m_name(name), m_permanent(permanent) {}
	bool operator<(const Black_White_List& other) const { return m_name < other.m_name; }

	std::string m_name;
	bool m_permanent;
};

// The working copies of the two lists while the dialog is open; row i of a list shows entry i.
extern std::vector<Black_White_List> g_ignoreListCopy;
extern std::vector<Black_White_List> g_whiteListCopy;

// "Edit Ignore List and White List": both lists with their five switches, applied on "Ok".
void openIgnoreListDialog();
void onIgnoreListDialog(std::uint32_t eventId, std::int32_t value);
