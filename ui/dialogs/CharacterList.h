#pragma once

#include <cstdint>

// The character list (dialog type 14, "Select Character") from the engine's last login reply:
// the characters with their worlds, the account status and, with the details flag, the selected
// character's outfit and statistics. "Ok" connects to the chosen character's world; in the game it
// logs out first and enters the new character by itself once the game connection has closed.
void openCharacterList();
void onCharacterList(std::uint32_t eventId, std::int32_t value);

// Arms the automatic "Ok" of the next character list for 5 seconds (also the death dialog's way
// back to the character selection).
void setCharacterListReconnect();
// Disarms it: a logout the player asks for ends at the character list.
void clearCharacterListReconnect();
