#pragma once

#include <cstdint>
#include <string>

// The login over HTTP(S) when the login host is a web address: the account and password go as a
// JSON body, and the JSON reply becomes the character list and the session key. The reply is kept
// in memory only, never written to disk.

// Whether the login host names a web login: it starts with "http://" or "https://", in any case.
bool isWebLoginHost(const std::string& host);
void startWebLogin();
void onWebLoginDone(std::uint32_t argument, std::int32_t id);
// Hands the reply over as the login protocol does, or shows why it cannot.
void parseWebLoginReply(const std::string& reply);
// Cancels a pending web login and discards its reply.
void cleanupWebLogin();
// The id of the current request; 0 when there is none.
std::uint32_t getWebLoginRequestId();
