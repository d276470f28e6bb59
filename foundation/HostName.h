#pragma once

#include <string>

// Whether a host from the user or a server may become part of a URL: a bare host name, an IPv4
// address or a bracketed IPv6 address, with nothing that could change the URL's meaning (no
// scheme, path, user part, query, fragment, white space or control bytes).
bool isPlainHost(const std::string& host);
