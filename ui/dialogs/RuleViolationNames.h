#pragma once

#include <cstdint>

// The display texts of a rule violation's action and reason codes for the current client version;
// "Unknown action" and "Unknown reason" for codes past the version's table.
const char* ruleViolationActionName(std::uint8_t action);
const char* ruleViolationReasonName(std::uint8_t reason);
