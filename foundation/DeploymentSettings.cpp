#include "foundation/DeploymentSettings.h"

#include "foundation/ConfigFile.h"
#include "foundation/DebugLog.h"
#include "foundation/HostName.h"
#include "foundation/RegularFile.h"
#include "foundation/Utf8.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

const char DEFAULT_RSA_MODULUS[] =
	"14288566850850861993027536228358464956769168876149449519165713414372271962946040853676885483784483802986011406"
	"82741290909156774094704796122311374565447867990893922630907511469883157375132119908752694215261639632723473469"
	"14794806231057144137525215477998859086465748714584058985474271539668839586980693098962717";

namespace
{
const std::uint32_t LOWEST_CLIENT_VERSION = 713;
const std::uint32_t HIGHEST_CLIENT_VERSION = 1250;
const char* const KEYS[] = {"RsaModulus", "LoginHost", "LoginPort", "ClientVersion", "HomePage", "ServerListHost"};

DeploymentSettings g_deploymentSettings = defaultDeploymentSettings();

// Whoever runs the servers starts the client without the console open, so the lines also go to
// standard error.
void report(const std::string& text)
{
	DebugLog::addLogLineAndPrint(DEBUG_LOG_ERROR, "[DeploymentSettings] " + text);
}

// A line or a value of the file, escaped, and no more than ECHO_BYTES of a long one, so that one line
// of the file cannot fill the console or cut the report short. The cut keeps whole UTF-8 characters.
std::string shown(std::string_view text)
{
	const size_t ECHO_BYTES = 80;
	std::string result = escapedLine(text.substr(0, utf8CutLength(text, ECHO_BYTES)));
	if(text.size() > ECHO_BYTES)
		result += "... (" + std::to_string(text.size()) + " bytes)";
	return result;
}

void reportBadValue(const char* key, const std::string& value)
{
	report(std::string("Invalid ") + key + " (" + shown(value) + ").");
}

std::string_view trimmed(std::string_view text)
{
	const char* const blanks = " \t\r";
	const size_t first = text.find_first_not_of(blanks);
	if(first == std::string_view::npos)
		return std::string_view();
	return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// False, after a line in the log, when the file is there but cannot be read; a missing file is
// no fault, the file is optional.
bool readFile(const std::string& path, std::string& text)
{
	const FileRead result = readRegularFile(path, CONFIG_FILE_MAX_BYTES, text);
	if(result != FileRead::READ && result != FileRead::MISSING)
		report(describeUnreadFile(escapedLine(path), result, CONFIG_FILE_MAX_BYTES) + ".");
	return result == FileRead::READ;
}

// People write this file by hand, unlike "config.cfg": spaces around "=" and around the line do
// not count, and an editor's UTF-8 byte-order mark before the first line is skipped. A line that is
// neither empty, a comment nor "key = value" with a known key and a value is reported, and so is a
// key given again: its first line counts.
std::vector<ConfigKey> parseLines(std::string_view text)
{
	const std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
	if(text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK)
		text.remove_prefix(BYTE_ORDER_MARK.size());
	std::vector<ConfigKey> entries;
	std::int32_t number = 0;
	for(size_t start = 0; start <= text.size(); ++number)
	{
		size_t end = text.find('\n', start);
		if(end == std::string::npos)
			end = text.size();
		const std::string_view line = trimmed(text.substr(start, end - start));
		start = end + 1;
		if(line.empty() || line[0] == '#')
			continue;
		const size_t separator = line.find('=');
		const std::string key(trimmed(line.substr(0, separator == std::string_view::npos ? 0 : separator)));
		const std::string where = "Line " + std::to_string(number + 1);
		if(key.empty())
		{
			report(where + " is not \"key = value\": " + shown(line));
			continue;
		}
		const std::string value(trimmed(line.substr(separator + 1)));
		if(std::find(std::begin(KEYS), std::end(KEYS), key) == std::end(KEYS))
			report(where + " has an unknown key: " + shown(key));
		else if(value.empty())
			report(where + " gives " + key + " no value.");
		else if(std::any_of(entries.begin(), entries.end(), [&key](const ConfigKey& entry) { return entry.m_key == key; }))
			report(where + " gives " + key + " again; the first line counts.");
		else
			entries.push_back(ConfigKey{key, value});
	}
	return entries;
}

std::string valueOf(const std::vector<ConfigKey>& entries, const char* key)
{
	for(const ConfigKey& entry : entries)
		if(entry.m_key == key)
			return entry.m_value;
	return std::string();
}

// A decimal number from first to last inclusive, or false.
bool parseNumber(const std::string& text, std::uint32_t first, std::uint32_t last, std::uint32_t& number)
{
	if(text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
		return false;
	const unsigned long value = std::strtoul(text.c_str(), nullptr, 10);
	if(value < first || value > last)
		return false;
	number = std::uint32_t(value);
	return true;
}

bool isWebAddress(const std::string& text)
{
	return text.compare(0, 7, "http://") == 0 || text.compare(0, 8, "https://") == 0;
}

// The login server by name or address, or the web login's address.
bool isLoginHost(const std::string& text)
{
	if(!isWebAddress(text))
		return isPlainHost(text);
	const size_t hostStart = text.find("//") + 2;
	return hostStart < text.size() && text.find_first_of(" \t") == std::string::npos;
}

void readText(const std::vector<ConfigKey>& entries, const char* key, std::string& field, bool (*usable)(const std::string&))
{
	const std::string value = valueOf(entries, key);
	if(value.empty())
		return;
	if(usable && !usable(value))
		reportBadValue(key, value);
	else
		field = value;
}

void readNumber(const std::vector<ConfigKey>& entries, const char* key, std::uint32_t first, std::uint32_t last,
	std::uint32_t& field)
{
	const std::string value = valueOf(entries, key);
	if(!parseNumber(value, first, last, field) && !value.empty())
		reportBadValue(key, value);
}
}

DeploymentSettings defaultDeploymentSettings()
{
	DeploymentSettings settings;
	settings.m_rsaModulus = DEFAULT_RSA_MODULUS;
	settings.m_rsaModulusChosen = false;
	settings.m_loginHost = "127.0.0.1";
	settings.m_loginPort = 7171;
	settings.m_clientVersion = 772;
	settings.m_homePage = "https://www.example.invalid/";
	settings.m_serverListHost = "servers.example.invalid";
	return settings;
}

const DeploymentSettings& getDeploymentSettings()
{
	return g_deploymentSettings;
}

void loadDeploymentSettings(const std::string& path)
{
	g_deploymentSettings = defaultDeploymentSettings();
	std::string text;
	if(!readFile(path, text))
		return;
	const std::vector<ConfigKey> entries = parseLines(text);
	readText(entries, "RsaModulus", g_deploymentSettings.m_rsaModulus, nullptr);
	g_deploymentSettings.m_rsaModulusChosen = !valueOf(entries, "RsaModulus").empty();
	readText(entries, "LoginHost", g_deploymentSettings.m_loginHost, isLoginHost);
	readText(entries, "HomePage", g_deploymentSettings.m_homePage, isWebAddress);
	readText(entries, "ServerListHost", g_deploymentSettings.m_serverListHost, nullptr);
	std::uint32_t port = g_deploymentSettings.m_loginPort;
	readNumber(entries, "LoginPort", 1, 65535, port);
	g_deploymentSettings.m_loginPort = std::uint16_t(port);
	readNumber(entries, "ClientVersion", LOWEST_CLIENT_VERSION, HIGHEST_CLIENT_VERSION,
		g_deploymentSettings.m_clientVersion);
}

std::string operatorPage(const std::string& path)
{
	std::string address = g_deploymentSettings.m_homePage;
	while(!address.empty() && address.back() == '/')
		address.pop_back();
	return address + "/" + path;
}
