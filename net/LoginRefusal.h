#pragma once

#include <cstdint>

// Why a login message did not go out.
enum class LoginRefusal : std::uint8_t
{
	None,
	NoRandomKey,
	TooLong
};

// Tells the player why the login did not go out and closes the connection, which leaves the server
// without a login. Nothing happens for None.
void reportLoginRefusal(LoginRefusal refusal);
