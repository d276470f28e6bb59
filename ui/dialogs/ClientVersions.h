#pragma once

#include <cstdint>
#include <vector>

// The protocol versions the player can choose, ascending, in hundredths (772 is 7.72).
const std::vector<std::uint32_t>& clientVersions();
bool isClientVersion(std::uint32_t version);
