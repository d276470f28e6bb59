#pragma once

#include <cstdint>
#include <map>

// The protocol options (dialog type 2): login host and port, proxy and its credentials, and the
// client version; the RSA modulus in force is shown. The options menu opens it.
void openProtocolOptions();
void onProtocolOptions(std::uint32_t eventId, std::int32_t value);

// Row of the version list -> client version; filled while the dialog is open.
const std::map<std::int32_t, std::uint32_t>& getVersionTable();
