#include "support/Patience.h"
#include "support/TestAnew.h"

#include "support/TempFolder.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
// Names the file the new process tells its parent through, and holds what the parent gives it.
const char TOLD_FILE[] = "QUELLMARK_TEST_ANEW";
const char GIVEN[] = "QUELLMARK_TEST_ANEW_GIVEN";
// The new process waits for what must come with the tests' patience itself: it has that and as long
// again, so that a wait of its own that runs out fails there by its assertion, which the parent reads,
// instead of being cut short with the process.
const std::chrono::milliseconds PATIENCE(2 * PATIENCE_MS);

// A new empty file of this process's own among the temporary files. Not in a TempFolder, whose going
// waits for the player's files to be written: a test that holds the writing thread at a call
// (stopAtFileCalls) starts a process anew while it is held.
std::string newTemporaryFile()
{
	std::string pattern = (std::filesystem::temp_directory_path() / "quellmark-test-XXXXXX").string();
	const int descriptor = mkstemp(pattern.data());
	if(descriptor >= 0)
		close(descriptor);
	return pattern;
}
}

bool isTestAnew()
{
	return std::getenv(TOLD_FILE) != nullptr;
}

std::string givenByParent()
{
	const char* given = std::getenv(GIVEN);
	return given ? given : "";
}

void tellParent(const std::string& text)
{
	std::ofstream(std::getenv(TOLD_FILE), std::ios::app) << text;
}

TestAnewEnd runTestAnew(const std::string& given)
{
	const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
	if(!test)
	{
		ADD_FAILURE() << "no test to start anew";
		return TestAnewEnd();
	}
	return runTestsAnew(std::string(test->test_suite_name()) + "." + test->name(), given);
}

TestAnewEnd runTestsAnew(const std::string& filter, const std::string& given)
{
	TestAnewEnd end;
	char program[PATH_MAX];
	const ssize_t length = readlink("/proc/self/exe", program, sizeof(program) - 1);
	if(length <= 0)
	{
		ADD_FAILURE() << "no program to start anew";
		return end;
	}
	program[length] = '\0';
	const std::string told = newTemporaryFile();
	const std::string printed = newTemporaryFile();
	// The tests named, whatever part of the tests this process runs.
	std::vector<std::string> environment;
	for(char** entry = environ; *entry; ++entry)
	{
		const std::string text = *entry;
		if(text.rfind("GTEST_", 0) != 0 && text.rfind("QUELLMARK_TEST_ANEW", 0) != 0)
			environment.push_back(text);
	}
	environment.push_back(std::string(TOLD_FILE) + "=" + told);
	environment.push_back(std::string(GIVEN) + "=" + given);
	std::vector<std::string> arguments = {program, "--gtest_filter=" + filter};
	std::vector<char*> envp;
	for(std::string& text : environment)
		envp.push_back(text.data());
	envp.push_back(nullptr);
	std::vector<char*> argv;
	for(std::string& text : arguments)
		argv.push_back(text.data());
	argv.push_back(nullptr);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, 1, printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
	posix_spawn_file_actions_adddup2(&actions, 1, 2);
	pid_t child = 0;
	const int spawned = posix_spawn(&child, program, &actions, nullptr, argv.data(), envp.data());
	posix_spawn_file_actions_destroy(&actions);
	if(spawned != 0)
	{
		unlink(told.c_str());
		unlink(printed.c_str());
		ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
		return end;
	}
	const auto until = std::chrono::steady_clock::now() + PATIENCE;
	int status = 0;
	while(waitpid(child, &status, WNOHANG) == 0)
	{
		if(std::chrono::steady_clock::now() > until)
		{
			kill(child, SIGKILL);
			waitpid(child, &status, 0);
			ADD_FAILURE() << "the test run anew did not end";
			break;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	end.m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	end.m_told = readWholeFile(told);
	end.m_printed = readWholeFile(printed);
	unlink(told.c_str());
	unlink(printed.c_str());
	return end;
}
