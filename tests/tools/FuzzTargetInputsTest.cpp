#include "support/TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// The fuzz targets whose loaders read only from a path hold each input where no other user reaches
// it, and leave nothing behind. They once wrote it to a name made of the target's name and its
// process id in /tmp, and kept the file: another local user's link at that name had a target write
// its inputs over a file of the user running the tests, and anything else there (a folder, a file
// that user may not write) left the target reading nothing, run after run, and passing.
namespace
{
struct Target
{
	const char* m_name;
	// The names the inputs went to, "%d" standing for the target's process id.
	std::vector<const char*> m_oldNames;
};

const Target TARGETS[] = {
	{"fuzz_sprites", {"/tmp/fuzz_sprites_%d.bin"}},
	{"fuzz_thing_types", {"/tmp/fuzz_thing_types_%d.bin"}},
	{"fuzz_appearances", {"/tmp/fuzz_appearances_%d_catalog.json", "/tmp/fuzz_appearances_%d_appearances.dat"}},
	{"fuzz_picture", {"/tmp/quellmark-fuzz-picture-%d.bin"}},
};

std::string oldName(const char* pattern, pid_t process)
{
	char name[256];
	std::snprintf(name, sizeof(name), pattern, int(process));
	return name;
}

struct TargetRun
{
	bool m_passed = false;
	// The code the target reached over its seeds, as libFuzzer counts it.
	std::string m_coverage;
	std::string m_output;
};

// Runs the target once over every seed in `corpus`, with TMPDIR set to `temporary`. `plant` is
// given the process id the target will run as before the target starts; where it finds that id's
// names taken (by another run on this machine) it plants nothing and returns false, and the target
// starts again as another process.
TargetRun runOverSeeds(const std::string& program, const std::string& corpus, const std::string& temporary,
	const std::function<bool(pid_t)>& plant)
{
	std::vector<std::string> texts;
	for(char** entry = environ; *entry; ++entry)
	{
		if(std::string(*entry).rfind("TMPDIR=", 0) != 0)
			texts.push_back(*entry);
	}
	texts.push_back("TMPDIR=" + temporary);
	std::vector<char*> environment;
	for(std::string& text : texts)
		environment.push_back(text.data());
	environment.push_back(nullptr);
	std::string programText = program, runs = "-runs=0", corpusText = corpus;
	char* arguments[] = {programText.data(), runs.data(), corpusText.data(), nullptr};
	const std::string outputFile = corpus + ".log";
	TargetRun run;
	for(int attempt = 0; attempt < 10; ++attempt)
	{
		const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
		int go[2];
		if(output < 0 || pipe(go) != 0)
			break;
		const pid_t child = fork();
		if(child == 0)
		{
			char byte = 0;
			if(read(go[0], &byte, 1) == 1 && dup2(output, 1) == 1 && dup2(output, 2) == 2)
				execve(program.c_str(), arguments, environment.data());
			_exit(127);
		}
		close(go[0]);
		close(output);
		const bool planted = child > 0 && plant(child);
		const char byte = 1;
		const bool started = planted && write(go[1], &byte, 1) == 1;
		close(go[1]);
		int status = 0;
		if(child < 0 || waitpid(child, &status, 0) != child)
			break;
		if(!started)
			continue;
		run.m_passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
		run.m_output = readWholeFile(outputFile);
		const size_t inited = run.m_output.find("INITED cov: ");
		if(inited != std::string::npos)
			run.m_coverage = run.m_output.substr(inited, run.m_output.find(' ', inited + 12) - inited);
		return run;
	}
	ADD_FAILURE() << "the target did not start";
	return run;
}
}

TEST(FuzzTargetInputs, ALinkOrAFolderAtTheOldNameNeitherHarmsNorFoolsATargetAndNothingStays)
{
	const char* binaryFolder = std::getenv("QUELLMARK_TEST_BINARY_DIR");
	const char* sourceFolder = std::getenv("QUELLMARK_TEST_SOURCE_DIR");
	if(!binaryFolder || !sourceFolder)
		GTEST_SKIP() << "QUELLMARK_TEST_BINARY_DIR and QUELLMARK_TEST_SOURCE_DIR name the folders; ctest sets them";
	TempFolder scratch;
	const std::string victim = scratch.file("notes");
	const struct
	{
		const char* m_what;
		void (*m_plant)(const std::string& name, const std::string& victim);
	} plants[] = {
		{"nothing", [](const std::string&, const std::string&) {}},
		{"a link to a private file of the user's",
			[](const std::string& name, const std::string& victim) { std::filesystem::create_symlink(victim, name); }},
		{"a folder", [](const std::string& name, const std::string&) { std::filesystem::create_directory(name); }},
	};
	for(const Target& target : TARGETS)
	{
		const std::string program = std::string(binaryFolder) + "/tests/fuzz/" + target.m_name;
		if(access(program.c_str(), X_OK) != 0)
			GTEST_SKIP() << program << " is not there: the fuzz targets are built with QUELLMARK_FUZZ";
		// libFuzzer writes what it finds into its first corpus folder: a copy of the seeds.
		const std::string corpus = scratch.file(target.m_name);
		const std::string seeds = std::string(target.m_name).substr(sizeof("fuzz_") - 1);
		std::filesystem::copy(std::string(sourceFolder) + "/fuzz/seeds/" + seeds, corpus);
		const std::string temporary = scratch.file(std::string(target.m_name) + "-tmp");
		std::filesystem::create_directory(temporary);
		std::string coverage;
		for(const auto& plant : plants)
		{
			SCOPED_TRACE(std::string(target.m_name) + ", " + plant.m_what);
			writeWholeFile(victim, "the user's private notes\n");
			std::filesystem::permissions(victim, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
			const std::string victimSeen = lookAt(victim);
			std::vector<std::string> planted;
			const TargetRun run = runOverSeeds(program, corpus, temporary, [&](pid_t process) {
				planted.clear();
				for(const char* pattern : target.m_oldNames)
				{
					planted.push_back(oldName(pattern, process));
					if(std::filesystem::exists(std::filesystem::symlink_status(planted.back())))
						return false;
				}
				for(const std::string& name : planted)
					plant.m_plant(name, victim);
				return true;
			});
			EXPECT_TRUE(run.m_passed) << run.m_output;
			EXPECT_FALSE(run.m_coverage.empty()) << run.m_output;
			// The first run reads its inputs with nothing planted.
			if(coverage.empty())
				coverage = run.m_coverage;
			EXPECT_EQ(run.m_coverage, coverage);
			EXPECT_EQ(lookAt(victim), victimSeen);
			EXPECT_TRUE(std::filesystem::is_empty(temporary));
			for(const std::string& name : planted)
			{
				// A run with nothing planted leaves nothing.
				EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(name)), &plant != &plants[0]) << name;
				std::error_code ignored;
				std::filesystem::remove_all(name, ignored);
			}
		}
	}
}
