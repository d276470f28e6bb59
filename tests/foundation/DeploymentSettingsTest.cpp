#include "foundation/DeploymentSettings.h"

#include "gui/GUI_Console.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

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
	EXPECT_FALSE(settings.m_rsaModulusChosen);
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
	EXPECT_TRUE(settings.m_rsaModulusChosen);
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

TEST_F(DeploymentSettingsTest, SpacesAroundTheSeparatorAndTheLineDoNotCount)
{
	const char* const lines[] = {
		"LoginPort=7999\n",
		"    LoginPort = 7999\n",
		"\tLoginPort\t=\t7999   \r\n",
		"LoginPort  =7999",
		"LoginPort= 7999\r\n",
	};
	for(const char* line : lines)
	{
		load(line);
		EXPECT_EQ(getDeploymentSettings().m_loginPort, 7999) << line;
		EXPECT_TRUE(m_log.getLines().empty()) << line;
	}
}

TEST_F(DeploymentSettingsTest, LinesThatAreNotKeyAndValueAndUnknownKeysAreReported)
{
	struct Case
	{
		const char* m_line;
		const char* m_report;
	};
	// The header takes lines 1 and 2; comment lines, indented ones too, and blank lines say nothing.
	const Case cases[] = {
		{"  # a comment\n\n   \nLoginPort 7999\n", "[DeploymentSettings] Line 6 is not \"key = value\": LoginPort 7999"},
		{"= 7999\n", "[DeploymentSettings] Line 3 is not \"key = value\": = 7999"},
		{"LoginPrt = 7999\n", "[DeploymentSettings] Line 3 has an unknown key: LoginPrt"},
		{"loginport = 7999\n", "[DeploymentSettings] Line 3 has an unknown key: loginport"},
	};
	for(const Case& test : cases)
	{
		load(test.m_line);
		EXPECT_EQ(getDeploymentSettings().m_loginPort, 7171) << test.m_line;
		EXPECT_EQ(m_log.getLines(), std::vector<std::string>{test.m_report}) << test.m_line;
	}
}

// What editors and hands leave in a file: a byte-order mark is skipped; a key without a value, a
// key given twice, a huge value and bytes that are no text are reported, each in one readable line.
TEST_F(DeploymentSettingsTest, EditorTracesAreSkippedAndHandMadeSlipsReportedReadably)
{
	const std::string megabyte(1024 * 1024, '9');
	const struct
	{
		const char* m_what;
		std::string m_file;
		std::uint16_t m_port;
		// As standard error shows them, and the console too unless it is told apart: the console holds
		// the game's Latin-1, a letter it lacks as '?'.
		std::vector<std::string> m_reports;
		std::vector<std::string> m_console = {};
	} cases[] = {
		{"byte-order mark", "\xEF\xBB\xBFLoginPort = 7999\n", 7999, {}},
		{"byte-order mark before a comment", "\xEF\xBB\xBF# comment\nLoginPort = 7999\n", 7999, {}},
		{"no value", "LoginPort =\n", 7171, {"[DeploymentSettings] Line 1 gives LoginPort no value."}},
		{"a key given twice", "LoginPort = 7999\nLoginPort = 7888\n", 7999,
			{"[DeploymentSettings] Line 2 gives LoginPort again; the first line counts."}},
		{"a huge value", "LoginPort = " + megabyte + "\n", 7171,
			{"[DeploymentSettings] Invalid LoginPort (" + megabyte.substr(0, 80) + "... (1048576 bytes))."}},
		// The file is UTF-8 (RFC 3629: "\xC3\xBC" is one letter): a cut between its bytes would leave
		// the report a byte that is no text.
		{"a huge value with a letter across the cut", "LoginPort = " + std::string(79, '7') + "\xC3\xBC" "7\n", 7171,
			{"[DeploymentSettings] Invalid LoginPort (" + std::string(79, '7') + "... (82 bytes))."}},
		{"a NUL byte in a value", std::string("LoginPort = 7\0\x01" "1\n", 17), 7171,
			{"[DeploymentSettings] Invalid LoginPort (7\\x00\\x01" "1)."}},
		{"a NUL byte in a key", std::string("Login\0Port = 1\n", 15), 7171,
			{"[DeploymentSettings] Line 1 has an unknown key: Login\\x00Port"}},
		// Standard error and the log carry UTF-8: a file saved in Latin-1 ("\xF6" is its o umlaut) shows
		// the bytes that start no UTF-8 character as numbers, and so does a character cut short by the
		// line's end, one written with more bytes than it needs, and a surrogate. A letter written in
		// UTF-8 stays as it is; a control character beyond ASCII, U+009B (C2 9B), which a terminal may
		// take for the start of a command, is shown as its bytes.
		{"a key saved in Latin-1", "H\xF6mePage = https://www.example.test/\n", 7171,
			{"[DeploymentSettings] Line 1 has an unknown key: H\\xF6mePage"}},
		{"a value saved in Latin-1", "LoginPort = 7\xE9\xE9" "7\n", 7171,
			{"[DeploymentSettings] Invalid LoginPort (7\\xE9\\xE9" "7)."}},
		{"a letter cut short, overlong, a surrogate", "LoginPort = 7\xE2\x82 \xC0\xAF \xED\xA0\x80\n", 7171,
			{"[DeploymentSettings] Invalid LoginPort (7\\xE2\\x82 \\xC0\\xAF \\xED\\xA0\\x80)."}},
		{"UTF-8 letters and a control beyond ASCII", "LoginPort = 7\xC3\xB6\xC5\x82\xC2\x9B" "1\n", 7171,
			{"[DeploymentSettings] Invalid LoginPort (7\xC3\xB6\xC5\x82\\xC2\\x9B" "1)."},
			{"[DeploymentSettings] Invalid LoginPort (7\xF6?\\xC2\\x9B" "1)."}},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.m_what);
		writeWholeFile(m_folder.file("deployment.cfg"), c.m_file);
		m_log.clear();
		testing::internal::CaptureStderr();
		loadDeploymentSettings(m_folder.file("deployment.cfg"));
		const std::string errors = testing::internal::GetCapturedStderr();
		EXPECT_EQ(getDeploymentSettings().m_loginPort, c.m_port);
		EXPECT_EQ(m_log.getLines(), c.m_console.empty() ? c.m_reports : c.m_console);
		std::string printed;
		for(const std::string& line : c.m_reports)
			printed += "Error: " + line + "\n";
		EXPECT_EQ(errors, printed);
	}
}

TEST_F(DeploymentSettingsTest, AFileThatCannotBeReadSaysWhyAndTheDefaultsHold)
{
	const std::string path = m_folder.file("deployment.cfg");
	writeWholeFile(path, "LoginPort = 7999\n" + std::string(4 * 1024 * 1024, '#'));
	m_log.clear();
	loadDeploymentSettings(path);
	EXPECT_EQ(getDeploymentSettings().m_loginPort, 7171);
	EXPECT_EQ(m_log.getLines(), std::vector<std::string>{"[DeploymentSettings] " + path + " is larger than 4194304 bytes."});

	// A folder named in Latin-1: the system's bytes need not be UTF-8, and the path is shown as the
	// file's text is.
	const std::string latin1Folder = m_folder.file("H\xF6me");
	ASSERT_EQ(mkdir(latin1Folder.c_str(), 0700), 0);
	ASSERT_EQ(mkdir((latin1Folder + "/deployment.cfg").c_str(), 0700), 0);
	m_log.clear();
	loadDeploymentSettings(latin1Folder + "/deployment.cfg");
	EXPECT_EQ(m_log.getLines(),
		std::vector<std::string>{"[DeploymentSettings] " + m_folder.path() + "H\\xF6me/deployment.cfg is not a regular file."});
}

TEST_F(DeploymentSettingsTest, TheLoginHostIsAHostNameAnAddressOrAWebAddress)
{
	struct Case
	{
		const char* m_host;
		bool m_usable;
	};
	const Case cases[] = {
		{"login.example.test", true},
		{"10.0.0.7", true},
		{"[::1]", true},
		{"::1", true},
		{"2001:db8::7", true},
		{"http://127.0.0.1:7171/login", true},
		{"https://login.example.test/login", true},
		{"127.0.0.1        (a host name or address)", false},
		{"login.example.test/path", false},
		{"user@login.example.test", false},
		{"ftp://login.example.test", false},
		{"http://", false},
		{"http://login.example.test/a b", false},
	};
	for(const Case& test : cases)
	{
		load(std::string("LoginHost = ") + test.m_host + "\n");
		EXPECT_EQ(getDeploymentSettings().m_loginHost, test.m_usable ? test.m_host : "127.0.0.1") << test.m_host;
		EXPECT_EQ(m_log.getLines().size(), test.m_usable ? 0u : 1u) << test.m_host;
	}
}

TEST_F(DeploymentSettingsTest, ErrorsAlsoReachStandardError)
{
	testing::internal::CaptureStderr();
	load("LoginPort=99999\n");
	const std::string errors = testing::internal::GetCapturedStderr();
	EXPECT_EQ(errors, "Error: [DeploymentSettings] Invalid LoginPort (99999).\n");
}

// Whoever follows the README pastes its sample, indentation and all, as the file.
TEST_F(DeploymentSettingsTest, TheReadmeSampleWorksWhenPasted)
{
	const char* sourceFolder = std::getenv("QUELLMARK_TEST_SOURCE_DIR");
	ASSERT_TRUE(sourceFolder) << "QUELLMARK_TEST_SOURCE_DIR names the test folder";
	std::istringstream readme(readWholeFile(std::string(sourceFolder) + "/../README.md"));
	std::string line;
	while(std::getline(readme, line) && line != "## Pointing the client at your servers")
		;
	while(std::getline(readme, line) && line.rfind("    ", 0) != 0)
		;
	std::string sample;
	for(; readme && line.rfind("    ", 0) == 0; std::getline(readme, line))
		sample += line + "\n";
	ASSERT_NE(sample.find("LoginPort"), std::string::npos) << "no sample found";
	writeWholeFile(m_folder.file("deployment.cfg"), sample);
	m_log.clear();
	loadDeploymentSettings(m_folder.file("deployment.cfg"));
	EXPECT_TRUE(m_log.getLines().empty()) << m_log.getLines().front();
	const DeploymentSettings& settings = getDeploymentSettings();
	const DeploymentSettings defaults = defaultDeploymentSettings();
	EXPECT_EQ(settings.m_rsaModulus, defaults.m_rsaModulus);
	// Pasted with only the login host changed, the sample must not make the test servers' key serve
	// a real server.
	EXPECT_FALSE(settings.m_rsaModulusChosen);
	EXPECT_EQ(settings.m_loginHost, defaults.m_loginHost);
	EXPECT_EQ(settings.m_loginPort, defaults.m_loginPort);
	EXPECT_EQ(settings.m_clientVersion, defaults.m_clientVersion);
	EXPECT_EQ(settings.m_homePage, defaults.m_homePage);
	EXPECT_EQ(settings.m_serverListHost, defaults.m_serverListHost);
}
