#pragma once

#include <string>
#include <string_view>

// Whether a host from the user or a server may become part of a URL: a bare host name, an IPv4
// address or an IPv6 address with or without brackets, with nothing that could change the URL's
// meaning (no scheme, path, user part, query, fragment, white space or control bytes).
bool isPlainHost(const std::string& host);

// The plain host as a URL writes it, which is how every connection hands a host to the network
// library: an IPv6 address in brackets, whether it came with them or without (unbracketed, its
// colons would be read as a port), any other host as it is. Empty for a host that is not plain.
std::string urlHost(const std::string& host);

// Whether the host is an IPv6 address, with brackets or without, and nothing else (no zone, no port).
bool isIpv6Address(const std::string& host);

// An address as a list writes a server's, a host with or without a port: "name", "name:7171",
// "192.0.2.1:7171", "[2001:db8::1]:7171", or an IPv6 address alone, with brackets or without
// ("2001:db8::1", whose colons part no port: that takes the brackets). The host as written and the
// port's text, empty where none is given; false where a bracket is left open, text follows it that
// is no port, or a colon gives no port. Neither part is checked further.
bool splitHostAndPort(std::string_view address, std::string& host, std::string& port);

// Whether a host names this machine without asking anyone: "localhost" in any letter case (libcurl
// answers that name itself, with the loopback addresses), an IPv4 address of 127.0.0.0/8 in four
// decimal parts, or the IPv6 loopback address ::1, with or without brackets. Any other name counts
// as another machine, also one that resolves to a loopback address (what a resolver says can
// change), and so does an IPv4 loopback address written as IPv6 (::ffff:127.0.0.1), which reaches
// the loopback only where the system maps such addresses.
bool isThisMachine(const std::string& host);
