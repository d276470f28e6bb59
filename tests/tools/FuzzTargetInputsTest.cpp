#include "support/Sandbox.h"
#include "support/TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/mount.h>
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
	// The code the target reached over its inputs, as libFuzzer counts it; 0 when it did not say.
	int m_coverage = 0;
	std::string m_output;
};

// Runs the target once over every input in `corpus`, with the environment's variables that
// `settings` names ("NAME=value") set so. `plant` is given the process id the target will run as
// before the target starts; where it finds that id's names taken (by another run on this machine) it
// plants nothing and returns false, and the target starts again as another process.
TargetRun runOverInputs(const std::string& program, const std::string& corpus,
	const std::vector<std::string>& settings, const std::function<bool(pid_t)>& plant)
{
	// A variable's name with its '=', as its text starts.
	const auto nameOf = [](const std::string& text) { return text.substr(0, text.find('=') + 1); };
	std::set<std::string> replaced;
	for(const std::string& setting : settings)
		replaced.insert(nameOf(setting));
	std::vector<std::string> texts = settings;
	for(char** entry = environ; *entry; ++entry)
		if(replaced.count(nameOf(*entry)) == 0)
			texts.push_back(*entry);
	std::vector<char*> environment;
	for(std::string& text : texts)
		environment.push_back(text.data());
	environment.push_back(nullptr);
	// A crash's input goes beside the corpus, not into the folder the test runs in.
	std::string programText = program, runs = "-runs=0", artifacts = "-artifact_prefix=" + corpus + "-",
				corpusText = corpus;
	char* arguments[] = {programText.data(), runs.data(), artifacts.data(), corpusText.data(), nullptr};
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
		const std::string INITED = "INITED cov: ";
		const size_t inited = run.m_output.find(INITED);
		if(inited != std::string::npos)
			run.m_coverage = std::atoi(run.m_output.c_str() + inited + INITED.size());
		return run;
	}
	ADD_FAILURE() << "the target did not start";
	return run;
}

bool plantNothing(pid_t)
{
	return true;
}

// A target's program and a copy of its seeds in `scratch`, for a run; empty program where the test
// cannot run (`skip` then says why).
struct TargetFiles
{
	std::string m_program;
	// libFuzzer writes what it finds into its first corpus folder: a copy of the seeds.
	std::string m_seeds;
	std::string m_temporary;
};

TargetFiles prepare(const Target& target, const TempFolder& scratch, std::string& skip)
{
	const char* binaryFolder = std::getenv("QUELLMARK_TEST_BINARY_DIR");
	const char* sourceFolder = std::getenv("QUELLMARK_TEST_SOURCE_DIR");
	if(!binaryFolder || !sourceFolder)
	{
		skip = "QUELLMARK_TEST_BINARY_DIR and QUELLMARK_TEST_SOURCE_DIR name the folders; ctest sets them";
		return TargetFiles();
	}
	TargetFiles files{std::string(binaryFolder) + "/tests/fuzz/" + target.m_name, scratch.file(target.m_name),
		scratch.file(std::string(target.m_name) + "-tmp")};
	if(access(files.m_program.c_str(), X_OK) != 0)
	{
		skip = files.m_program + " is not there: the fuzz targets are built with QUELLMARK_FUZZ";
		return TargetFiles();
	}
	const std::string seeds = std::string(target.m_name).substr(sizeof("fuzz_") - 1);
	std::filesystem::copy(std::string(sourceFolder) + "/fuzz/seeds/" + seeds, files.m_seeds);
	std::filesystem::create_directory(files.m_temporary);
	return files;
}
}

// A target that reads nothing passes as well as one that reads its inputs; what tells them apart is
// the code reached. Each target's seeds reach well beyond what one empty input reaches (1.8 to 5.7
// times as much when this was written, the sprites' few seeds the least): at least half again.
TEST(FuzzTargetInputs, ALinkOrAFolderAtTheOldNameNeitherHarmsNorFoolsATargetAndNothingStays)
{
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
		std::string skip;
		const TargetFiles files = prepare(target, scratch, skip);
		if(!skip.empty())
			GTEST_SKIP() << skip;
		const std::vector<std::string> settings = {"TMPDIR=" + files.m_temporary};
		const std::string emptyInput = scratch.file(std::string(target.m_name) + "-empty");
		std::filesystem::create_directory(emptyInput);
		writeWholeFile(emptyInput + "/empty", "");
		const TargetRun empty = runOverInputs(files.m_program, emptyInput, settings, plantNothing);
		EXPECT_TRUE(empty.m_passed) << empty.m_output;
		int coverage = 0;
		for(const auto& plant : plants)
		{
			SCOPED_TRACE(std::string(target.m_name) + ", " + plant.m_what);
			writeWholeFile(victim, "the user's private notes\n");
			std::filesystem::permissions(victim, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
			const std::string victimSeen = lookAt(victim);
			std::vector<std::string> planted;
			const TargetRun run = runOverInputs(files.m_program, files.m_seeds, settings, [&](pid_t process) {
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
			// The first run reads its inputs with nothing planted.
			if(coverage == 0)
			{
				coverage = run.m_coverage;
				EXPECT_GE(coverage, empty.m_coverage * 3 / 2)
					<< "one empty input reaches " << empty.m_coverage << "\n" << run.m_output;
			}
			EXPECT_EQ(run.m_coverage, coverage);
			EXPECT_EQ(lookAt(victim), victimSeen);
			EXPECT_TRUE(std::filesystem::is_empty(files.m_temporary));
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

// A sandbox may hide /proc, through which the loaders open a target's inputs: the target would read
// nothing and pass. It stops with a crash instead. Here only the target's own open files are hidden
// in /proc, by a mount over them before it starts, since the sanitizers read /proc themselves.
TEST(FuzzTargetInputs, ATargetThatCannotOpenItsInputsThroughProcStopsInsteadOfPassing)
{
	TempFolder scratch;
	for(const Target& target : TARGETS)
	{
		SCOPED_TRACE(target.m_name);
		std::string skip;
		const TargetFiles files = prepare(target, scratch, skip);
		if(!skip.empty())
			GTEST_SKIP() << skip;
		std::string unavailable;
		const std::string result = runInSandbox(Sandbox::OWN_MOUNTS,
			[&files] {
				bool hidden = false;
				const TargetRun run = runOverInputs(files.m_program, files.m_seeds, {"TMPDIR=" + files.m_temporary},
					[&hidden](pid_t process) {
						const std::string openFiles = "/proc/" + std::to_string(process) + "/fd";
						hidden = mount("hidden", openFiles.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, nullptr) == 0;
						return true;
					});
				if(!hidden)
					return std::string("unavailable: nothing can be mounted over /proc/<process>/fd");
				return std::string(run.m_passed ? "passed" : "stopped") + "\n" + run.m_output;
			},
			unavailable);
		if(!unavailable.empty())
			GTEST_SKIP() << unavailable;
		if(result.rfind("unavailable: ", 0) == 0)
			GTEST_SKIP() << result.substr(13);
		EXPECT_EQ(result.substr(0, result.find('\n')), "stopped") << result;
		EXPECT_NE(result.find("FuzzInputFile: the file cannot be read through its path"), std::string::npos) << result;
	}
}
