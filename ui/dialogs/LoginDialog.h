#pragma once

#include <cstdint>

// The login dialog (dialog type 1): the account box (e-mail, name or number by the client
// version) and the masked password box. "Ok" stores both in the engine (in memory only), shows the
// "Connecting" message and starts the web login or the login protocol by the login host.
void openLoginDialog();
void onLoginDialog(std::uint32_t eventId, std::int32_t value);
