#include "foundation/DeploymentSettings.h"

#include "foundation/ConfigFile.h"
#include "foundation/DebugLog.h"

#include <cstdlib>

const char DEFAULT_RSA_MODULUS[] =
	"14288566850850861993027536228358464956769168876149449519165713414372271962946040853676885483784483802986011406"
	"82741290909156774094704796122311374565447867990893922630907511469883157375132119908752694215261639632723473469"
	"14794806231057144137525215477998859086465748714584058985474271539668839586980693098962717";

namespace
{
const std::uint32_t LOWEST_CLIENT_VERSION = 713;
const std::uint32_t HIGHEST_CLIENT_VERSION = 1250;

DeploymentSettings g_deploymentSettings = defaultDeploymentSettings();

void reportBadValue(const char* key, const std::string& value)
{
	DebugLog::addLogLine(DEBUG_LOG_ERROR, std::string("[DeploymentSettings] Invalid ") + key + " (" + value + ").");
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

void readText(const ConfigFile& file, const char* key, std::string& field, bool mustBeWebAddress)
{
	const std::string value = file.getValue(key);
	if(value.empty())
		return;
	if(mustBeWebAddress && !isWebAddress(value))
		reportBadValue(key, value);
	else
		field = value;
}
}

DeploymentSettings defaultDeploymentSettings()
{
	DeploymentSettings settings;
	settings.m_rsaModulus = DEFAULT_RSA_MODULUS;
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
	ConfigFile file;
	if(!file.load(path))
		return;
	readText(file, "RsaModulus", g_deploymentSettings.m_rsaModulus, false);
	readText(file, "LoginHost", g_deploymentSettings.m_loginHost, false);
	readText(file, "HomePage", g_deploymentSettings.m_homePage, true);
	readText(file, "ServerListHost", g_deploymentSettings.m_serverListHost, false);
	std::uint32_t number = 0;
	const std::string port = file.getValue("LoginPort");
	if(parseNumber(port, 1, 65535, number))
		g_deploymentSettings.m_loginPort = std::uint16_t(number);
	else if(!port.empty())
		reportBadValue("LoginPort", port);
	const std::string version = file.getValue("ClientVersion");
	if(parseNumber(version, LOWEST_CLIENT_VERSION, HIGHEST_CLIENT_VERSION, number))
		g_deploymentSettings.m_clientVersion = number;
	else if(!version.empty())
		reportBadValue("ClientVersion", version);
}

std::string operatorPage(const std::string& path)
{
	std::string address = g_deploymentSettings.m_homePage;
	while(!address.empty() && address.back() == '/')
		address.pop_back();
	return address + "/" + path;
}
