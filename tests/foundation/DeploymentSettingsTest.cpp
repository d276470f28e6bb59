#include "foundation/DeploymentSettings.h"

#include "gui/GUI_Console.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
const char HEADER[] = "# Deployment of the test servers\n# read by the client only\n";
}

class DeploymentSettingsTest : public ::testing::Test
{
protected:
	void TearDown() override { loadDeploymentSettings(m_folder.file("missing.cfg")); }

	void load(const std::string& lines)
	{
		writeWholeFile(m_folder.file("deployment.cfg"), HEADER + lines);
		m_log.clear();
		loadDeploymentSettings(m_folder.file("deployment.cfg"));
	}

	TempFolder m_folder;
	LogCapture m_log;
};

TEST_F(DeploymentSettingsTest, WithoutAFileTheCompiledInDefaultsHold)
{
	loadDeploymentSettings(m_folder.file("deployment.cfg"));
	const DeploymentSettings& settings = getDeploymentSettings();
	EXPECT_EQ(settings.m_rsaModulus, DEFAULT_RSA_MODULUS);
	EXPECT_EQ(settings.m_loginHost, "127.0.0.1");
	EXPECT_EQ(settings.m_loginPort, 7171);
	EXPECT_EQ(settings.m_clientVersion, 772u);
	EXPECT_NE(settings.m_homePage.find("example.invalid"), std::string::npos);
	EXPECT_NE(settings.m_serverListHost.find("example.invalid"), std::string::npos);
}

TEST_F(DeploymentSettingsTest, TheFileOverridesEachKey)
{
	load("RsaModulus = 123\nLoginHost = login.example.test\nLoginPort = 7272\nClientVersion = 1098\n"
		 "HomePage = https://www.example.test/\nServerListHost = list.example.test\n");
	const DeploymentSettings& settings = getDeploymentSettings();
	// The modulus is checked where it is used, by the RSA key.
	EXPECT_EQ(settings.m_rsaModulus, "123");
	EXPECT_EQ(settings.m_loginHost, "login.example.test");
	EXPECT_EQ(settings.m_loginPort, 7272);
	EXPECT_EQ(settings.m_clientVersion, 1098u);
	EXPECT_EQ(settings.m_homePage, "https://www.example.test/");
	EXPECT_EQ(settings.m_serverListHost, "list.example.test");
	EXPECT_TRUE(m_log.getLines().empty());
}

TEST_F(DeploymentSettingsTest, UnusableValuesAreReportedAndTheDefaultsStay)
{
	struct Case
	{
		const char* m_line;
	};
	const Case cases[] = {
		{"LoginPort = 0"},
		{"LoginPort = 65536"},
		{"LoginPort = 71x"},
		{"LoginPort = -1"},
		{"ClientVersion = 712"},
		{"ClientVersion = 1251"},
		{"ClientVersion = 99999999999999999999"},
		{"HomePage = file:///etc/passwd"},
		{"HomePage = javascript:alert(1)"},
	};
	const DeploymentSettings defaults = defaultDeploymentSettings();
	for(const Case& test : cases)
	{
		load(std::string(test.m_line) + "\n");
		const DeploymentSettings& settings = getDeploymentSettings();
		EXPECT_EQ(settings.m_loginPort, defaults.m_loginPort) << test.m_line;
		EXPECT_EQ(settings.m_clientVersion, defaults.m_clientVersion) << test.m_line;
		EXPECT_EQ(settings.m_homePage, defaults.m_homePage) << test.m_line;
		EXPECT_EQ(m_log.getLines().size(), 1u) << test.m_line;
	}
}
