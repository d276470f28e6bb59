#pragma once

#include <string>

// Whether a host from the user or a server may become part of a URL: a bare host name, an IPv4
// address or a bracketed IPv6 address, with nothing that could change the URL's meaning (no
// scheme, path, user part, query, fragment, white space or control bytes).
bool isPlainHost(const std::string& host);

// Whether a host names this machine without asking anyone: "localhost" in any letter case (libcurl
// answers that name itself, with the loopback addresses), an IPv4 address of 127.0.0.0/8 in four
// decimal parts, or the IPv6 loopback address in brackets. Any other name counts as another
// machine, also one that resolves to a loopback address: what a resolver says can change.
bool isThisMachine(const std::string& host);
