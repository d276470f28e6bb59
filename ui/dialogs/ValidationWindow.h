#pragma once

#include <array>
#include <cstdint>
#include <string>

// The away-from-keyboard verification window: a code to type, or the penalty notice after a
// wrong one.

// The slot of the code shown and asked for.
extern std::uint8_t g_validationCodeIndex;
extern std::array<std::string, 10> g_validationCodes;
// The lower-case form of each one-letter code, shown beside it.
extern std::array<std::string, 10> g_validationCodeAlternates;

// With closeOnly only closes the window; otherwise shows it unless it is open. Either way the
// current dialog, when it is another one, is closed first.
void openValidationWindow(bool closeOnly);
void onValidationWindowButton(std::uint32_t eventId, std::int32_t value);
