#pragma once

#include <cstdint>

// Tells the player about a death and any reduction of its penalty (dialog type 17). "Ok" puts the
// same character back into the game; "Cancel" logs out.
void openDeathDialog(std::uint8_t deathType, std::uint8_t penaltyPercent);
void onDeathDialog(std::uint32_t eventId, std::int32_t value);
