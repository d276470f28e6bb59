#pragma once

#include "foundation/Position.h"

#include <string>
#include <type_traits>
#include <vector>

// Subsystems that are not built yet answer their callers through stand-ins. Each stand-in writes
// the call it received here as one line, the name and its arguments separated by spaces, a
// position as "x,y,z" ("sendUseItem 100,200,7 3031 2 15"), so tests read what was asked and in
// which order across all of them.
std::vector<std::string>& standInCalls();

inline void appendStandInArgument(std::string& line, const std::string& text)
{
	line += text;
}

inline void appendStandInArgument(std::string& line, const char* text)
{
	line += text;
}

inline void appendStandInArgument(std::string& line, const Position& position)
{
	line += std::to_string(position.x) + "," + std::to_string(position.y) + "," + std::to_string(position.z);
}

template<typename Number, typename = std::enable_if_t<std::is_arithmetic_v<Number> || std::is_enum_v<Number>>>
void appendStandInArgument(std::string& line, Number value)
{
	if constexpr(std::is_signed_v<Number>)
		line += std::to_string(static_cast<long long>(value));
	else
		line += std::to_string(static_cast<unsigned long long>(value));
}

template<typename... Arguments>
void recordStandInCall(const char* name, const Arguments&... arguments)
{
	std::string line = name;
	((line += ' ', appendStandInArgument(line, arguments)), ...);
	standInCalls().push_back(std::move(line));
}
