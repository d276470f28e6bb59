#include "ui/dialogs/ServerListPage.h"

#include "foundation/HostName.h"
#include "foundation/Utf8.h"
#include "ui/dialogs/ClientVersions.h"
#include "ui/dialogs/LeadingNumber.h"

#include <algorithm>
#include <cctype>

namespace
{
const std::string_view ROW_START = "<th class=\"pl-15\"><a href";
const std::string_view LINK_END = "\">";
const std::string_view ADDRESS_END = "</a></th>";
const std::string_view CELL_BREAK = "</th><th>";
const std::string_view PLAYERS_BREAK = " / ";
const std::string_view VERSION_CELL = "</th><th>[ ";

// A cursor through the page: every step either finds its literal from the cursor on, or fails
// and leaves the row unread.
class PageCursor
{
public:
	PageCursor(std::string_view page, bool utf8) : m_page(page), m_utf8(utf8) {}

	bool find(std::string_view literal, size_t& at) const
	{
		at = m_page.find(literal, m_position);
		return at != std::string_view::npos;
	}
	bool skip(std::string_view literal)
	{
		size_t at = 0;
		if(!find(literal, at))
			return false;
		m_position = at + literal.size();
		return true;
	}
	// The text from the cursor up to the literal, at most SERVER_LIST_CELL_BYTES of it, on a page in
	// UTF-8 whole characters; the cursor moves past the literal.
	bool takeUntil(std::string_view literal, std::string& text)
	{
		size_t at = 0;
		if(!find(literal, at))
			return false;
		const std::string_view cell = m_page.substr(m_position, at - m_position);
		text.assign(cell.substr(0,
			m_utf8 ? utf8CutLength(cell, SERVER_LIST_CELL_BYTES) : std::min(cell.size(), SERVER_LIST_CELL_BYTES)));
		m_position = at + literal.size();
		return true;
	}
	std::uint32_t numberAt(size_t offset)
	{
		size_t digits = 0;
		return numberAt(offset, digits);
	}
	// As above, also telling how many digits the number was written with.
	std::uint32_t numberAt(size_t offset, size_t& digits)
	{
		m_position = std::min(m_page.size(), m_position + offset);
		const size_t start = m_position;
		const std::uint32_t number = readLeadingNumber(m_page, m_position);
		const std::string_view read = m_page.substr(start, m_position - start);
		digits = size_t(std::count_if(read.begin(), read.end(), [](char c) { return c >= '0' && c <= '9'; }));
		return number;
	}

private:
	std::string_view m_page;
	bool m_utf8;
	size_t m_position = 0;
};

std::uint32_t versionOf(std::uint32_t major, std::uint32_t minor, size_t minorDigits)
{
	// The digits after the point are hundredths: "8.6" means 8.60, while "12.05" stays 12.05.
	if(minorDigits == 1)
		minor *= 10;
	const std::uint64_t version = std::uint64_t(major) * 100 + minor;
	return version > UINT32_MAX ? UINT32_MAX : std::uint32_t(version);
}

// Reads the next row; false when the page's layout ends before the row does.
bool readRow(PageCursor& cursor, ServerListEntry& entry)
{
	if(!cursor.skip(ROW_START) || !cursor.skip(LINK_END) || !cursor.takeUntil(ADDRESS_END, entry.m_ip) ||
		!cursor.skip(CELL_BREAK) || !cursor.takeUntil(CELL_BREAK, entry.m_name))
		return false;
	size_t at = 0;
	if(!cursor.find(PLAYERS_BREAK, at))
		return false;
	entry.m_players = cursor.numberAt(0);
	if(!cursor.skip(PLAYERS_BREAK))
		return false;
	entry.m_playersMax = cursor.numberAt(0);
	for(int cell = 0; cell < 3; ++cell)
	{
		if(!cursor.skip(CELL_BREAK))
			return false;
	}
	// The ratio cell starts with a letter such as "x".
	entry.m_expRatio = cursor.numberAt(1);
	if(!cursor.skip(CELL_BREAK) || !cursor.takeUntil(VERSION_CELL, entry.m_type))
		return false;
	const std::uint32_t major = cursor.numberAt(0);
	size_t minorDigits = 0;
	const std::uint32_t minor = cursor.numberAt(1, minorDigits);
	entry.m_version = versionOf(major, minor, minorDigits);
	return true;
}

bool isDigits(std::string_view text)
{
	return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number of at most `digits` digits, no larger than the maximum.
bool isNumberUpTo(std::string_view text, size_t digits, std::uint32_t maximum)
{
	size_t position = 0;
	return isDigits(text) && text.size() <= digits && readLeadingNumber(text, position) <= maximum;
}

bool isDottedQuad(std::string_view host)
{
	for(int part = 0; part < 4; ++part)
	{
		const size_t dot = host.find('.');
		if((dot == std::string_view::npos) != (part == 3) || !isNumberUpTo(host.substr(0, dot), 3, 255))
			return false;
		host = part < 3 ? host.substr(dot + 1) : std::string_view();
	}
	return true;
}

bool isHostName(std::string_view host)
{
	if(host.empty() || host.size() > 253)
		return false;
	size_t labelLength = 0;
	for(char c : host)
	{
		if(c == '.')
		{
			if(labelLength == 0)
				return false;
			labelLength = 0;
		}
		else if(std::isalnum(static_cast<unsigned char>(c)) || c == '-')
		{
			if(++labelLength > 63)
				return false;
		}
		else
			return false;
	}
	return labelLength > 0;
}

bool containsHttp(std::string_view text)
{
	std::string lower(text);
	std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
	return lower.find("http") != std::string::npos;
}
}

bool isServerListPage(std::string_view page, std::uint32_t pageNumber)
{
	const std::string mark = "class=\"b highlight\">" + std::to_string(pageNumber) + "</a>";
	return page.find(mark) != std::string_view::npos;
}

void readServerListRows(std::string_view page, std::vector<ServerListEntry>& servers)
{
	// The site's pages are written in UTF-8 today, older ones in Latin-1. Which one a page is, its
	// whole text tells: a Latin-1 cell may happen to be UTF-8 too, and a UTF-8 cell cut at its limit
	// may no longer be.
	const bool utf8 = classifyUtf8(page) != Utf8Content::NOT_UTF8;
	PageCursor cursor(page, utf8);
	while(servers.size() < SERVER_LIST_ROW_LIMIT)
	{
		ServerListEntry entry;
		if(!readRow(cursor, entry))
			return;
		if(!isServerAddress(entry.m_ip) || !isClientVersion(entry.m_version))
			continue;
		// The game's Latin-1 shows a character it lacks as '?'.
		if(utf8)
		{
			entry.m_name = latin1FromUtf8(entry.m_name, OutsideLatin1::QUESTION_MARK);
			entry.m_type = latin1FromUtf8(entry.m_type, OutsideLatin1::QUESTION_MARK);
		}
		servers.push_back(std::move(entry));
	}
}

bool isServerAddress(std::string_view address)
{
	std::string host;
	std::string port;
	if(containsHttp(address) || !splitHostAndPort(address, host, port))
		return false;
	size_t position = 0;
	if(!port.empty() && (!isNumberUpTo(port, 5, 65535) || readLeadingNumber(port, position) == 0))
		return false;
	if(isIpv6Address(host))
		return true;
	// Only digits and dots make an address, which must then be a full dotted quad.
	if(host.find_first_not_of("0123456789.") == std::string::npos)
		return isDottedQuad(host);
	// A name every connection takes, in labels of the list's own stricter form.
	return isPlainHost(host) && isHostName(host);
}

std::string serverHost(std::string_view address)
{
	std::string host;
	std::string port;
	return splitHostAndPort(address, host, port) ? host : std::string();
}

std::string serverPageAddress(std::string_view address)
{
	std::string host;
	std::string port;
	if(!splitHostAndPort(address, host, port))
		return std::string();
	return "http://" + urlHost(host) + (port.empty() ? "" : ":" + port) + "/";
}
