#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One game server as a public server-list page shows it.
struct ServerListEntry
{
	// The checked address: a host name or IPv4 address, perhaps with ":port".
	std::string m_ip;
	// The name and the PvP type in the game's Latin-1, read from a page in UTF-8 or in Latin-1.
	std::string m_name;
	std::string m_type;
	std::uint32_t m_players = 0;
	std::uint32_t m_playersMax = 0;
	std::uint32_t m_expRatio = 0;
	std::uint32_t m_version = 0;
};

// The most rows kept over all pages of one browsing.
const size_t SERVER_LIST_ROW_LIMIT = 50000;
// The most bytes of a cell kept: more than any address with its port, and more than a column and
// its tooltip can show. The rest of a longer cell is passed over; a page in UTF-8 keeps whole
// characters, which may leave a few bytes fewer.
const size_t SERVER_LIST_CELL_BYTES = 512;

// Whether the page marks the number as its own in its pagination; a page that does not is past
// the last one.
bool isServerListPage(std::string_view page, std::uint32_t pageNumber);
// Appends the page's table rows to the list, up to SERVER_LIST_ROW_LIMIT in all. Reading ends
// where the page stops following the table's layout; a row whose address is not a plain host or
// whose version is not one the client speaks is left out. The page is read as UTF-8 when its whole
// text is, else as Latin-1.
void readServerListRows(std::string_view page, std::vector<ServerListEntry>& servers);

// An IPv4 dotted quad or a host name (labels of letters, digits and hyphens, 253 bytes at most),
// with an optional ":port", or an IPv6 address (with a port only in brackets); never anything
// containing "http".
bool isServerAddress(std::string_view address);
// The address without its port.
std::string serverHost(std::string_view address);
// The server's web page: the address as an http address, an IPv6 host in brackets.
std::string serverPageAddress(std::string_view address);
