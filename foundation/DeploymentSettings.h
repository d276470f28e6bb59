#pragma once

#include <cstdint>
#include <string>

// What belongs to whoever runs the servers rather than to the code: the servers' RSA modulus, the
// default login host and port, the default client version and the operator's web addresses. Each
// has a compiled-in default; an optional "deployment.cfg" in the preference folder ("key = value"
// lines, spaces around "=" and around the line as the writer likes, "#" comment lines) overrides
// them. The client only ever reads that file.
struct DeploymentSettings
{
	std::string m_rsaModulus;
	// The file gave the modulus. Only a chosen key serves servers beyond this machine, even when it
	// is the built-in one.
	bool m_rsaModulusChosen;
	std::string m_loginHost;
	std::uint16_t m_loginPort;
	std::uint32_t m_clientVersion;
	std::string m_homePage;
	std::string m_serverListHost;
};

// The public half of this project's own 1024-bit key pair, as 309 decimal digits.
extern const char DEFAULT_RSA_MODULUS[];

// The settings in force: the defaults until loadDeploymentSettings has read a file.
const DeploymentSettings& getDeploymentSettings();
DeploymentSettings defaultDeploymentSettings();

// A page of the operator's web site: the home page's address joined with the path.
std::string operatorPage(const std::string& path);

// Reads the file when it exists. A value that is unusable gets an "Error" line, also on standard
// error, and the default stays; so does a line that is not "key = value" or names an unknown key.
// The RSA modulus is checked by its user. A missing file changes nothing.
void loadDeploymentSettings(const std::string& path);
