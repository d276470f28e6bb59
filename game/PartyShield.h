#pragma once

#include <cstdint>

// Party shields as the server numbers them; the context menus choose their party entries by them.
bool isPartyLeaderShield(std::uint8_t shield);
bool isPartyMemberShield(std::uint8_t shield);
bool isSharedExpShield(std::uint8_t shield);
