#pragma once

#include <cstdint>
#include <string>

// One quest of the server's quest log.
struct QuestLogDetail
{
	std::string m_name;
	std::uint16_t m_questId = 0;
	bool m_completed = false;
};

// One mission of a quest line.
struct QuestLineDetail
{
	std::string m_name;
	std::string m_description;
	std::uint16_t m_missionId = 0;
};
