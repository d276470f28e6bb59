#include "support/GameInput.h"
#include "support/LoginInput.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// The parse time of a protocol's receive path on every input of its fuzz corpus: the slowest input,
// in milliseconds, against the 50 ms that any packet may take, and against a usual reply parsed in
// the same run (for the game protocol the scripted server's whole catalogue at 772, for the login
// protocol a message of the day, a session key and a character list). QUELLMARK_GAME_CORPUS and
// QUELLMARK_LOGIN_CORPUS name the corpus folders (separated by ':'); by default the fuzz seeds and
// the heaviest packets, which stay out of the seeds so that the fuzz targets' time goes to many small
// packets rather than a few full floods.

namespace
{
const double BOUND_MS = 50.0;

// A fuzz target's inputs: how one is parsed and forgotten, and where they are found.
struct Corpus
{
	const char* m_folderVariable;
	const char* m_defaultFolders;
	const char* m_seeds;
	const char* m_reference;
	bool (*m_parse)(const std::uint8_t* data, std::size_t size);
	void (*m_reset)();
};

std::vector<std::string> corpusFiles(const Corpus& corpus)
{
	const char* folders = std::getenv(corpus.m_folderVariable);
	std::stringstream list(folders ? folders : corpus.m_defaultFolders);
	std::vector<std::string> files;
	for(std::string folder; std::getline(list, folder, ':');)
	{
		DIR* directory = opendir(folder.c_str());
		if(!directory)
			continue;
		while(const dirent* entry = readdir(directory))
			if(entry->d_name[0] != '.')
				files.push_back(folder + "/" + entry->d_name);
		closedir(directory);
	}
	return files;
}

std::vector<std::uint8_t> readFile(const std::string& path)
{
	std::ifstream file(path, std::ios::binary);
	return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

double parseMilliseconds(const Corpus& corpus, const std::vector<std::uint8_t>& input)
{
	const auto start = std::chrono::steady_clock::now();
	corpus.m_parse(input.data(), input.size());
	const auto end = std::chrono::steady_clock::now();
	corpus.m_reset();
	return std::chrono::duration<double, std::milli>(end - start).count();
}

void measureSlowestInput(benchmark::State& state, const Corpus& corpus)
{
	const std::vector<std::string> files = corpusFiles(corpus);
	const std::vector<std::uint8_t> reference = readFile(std::string(corpus.m_seeds) + "/" + corpus.m_reference);
	double slowest = 0;
	double referenceMs = 0;
	std::string slowestFile;
	for(auto _ : state)
	{
		referenceMs = parseMilliseconds(corpus, reference);
		for(const std::string& path : files)
		{
			const double ms = parseMilliseconds(corpus, readFile(path));
			if(ms > slowest)
			{
				slowest = ms;
				slowestFile = path;
			}
		}
	}
	state.counters["inputs"] = double(files.size());
	state.counters["slowest_ms"] = slowest;
	state.counters["slowest_per_bound"] = slowest / BOUND_MS;
	state.counters["slowest_per_reference"] = referenceMs > 0 ? slowest / referenceMs : 0;
	state.SetLabel(slowestFile);
}

void BM_SlowestGameCorpusInput(benchmark::State& state)
{
	prepareGameInputs();
	measureSlowestInput(state,
		{"QUELLMARK_GAME_CORPUS", QUELLMARK_GAME_SEEDS ":" QUELLMARK_GAME_HEAVY, QUELLMARK_GAME_SEEDS,
			"catalogue_v772.bin", parseGameInput, resetAfterGameInput});
}

void BM_SlowestLoginCorpusInput(benchmark::State& state)
{
	prepareLoginInputs();
	measureSlowestInput(state, {"QUELLMARK_LOGIN_CORPUS", QUELLMARK_LOGIN_SEEDS ":" QUELLMARK_LOGIN_HEAVY, QUELLMARK_LOGIN_SEEDS,
								   "v772_motd_key_list.bin",
								   parseLoginInput, resetAfterLoginInput});
}
}

BENCHMARK(BM_SlowestGameCorpusInput)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SlowestLoginCorpusInput)->Unit(benchmark::kMillisecond)->Iterations(1);
