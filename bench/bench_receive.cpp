#include "support/GameInput.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// The parse time of the game protocol's receive path on every input of the game fuzz corpus: the
// slowest input, in milliseconds, against the 50 ms that any packet may take, and against the
// scripted server's whole catalogue at 772 parsed in the same run. QUELLMARK_GAME_CORPUS names the
// corpus folders (separated by ':'); the fuzz seeds by default.

namespace
{
const double BOUND_MS = 50.0;

std::vector<std::string> corpusFiles()
{
	const char* folders = std::getenv("QUELLMARK_GAME_CORPUS");
	std::stringstream list(folders ? folders : QUELLMARK_GAME_SEEDS);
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

double parseMilliseconds(const std::vector<std::uint8_t>& input)
{
	const auto start = std::chrono::steady_clock::now();
	parseGameInput(input.data(), input.size());
	const auto end = std::chrono::steady_clock::now();
	resetAfterGameInput();
	return std::chrono::duration<double, std::milli>(end - start).count();
}

void BM_SlowestGameCorpusInput(benchmark::State& state)
{
	prepareGameInputs();
	const std::vector<std::string> files = corpusFiles();
	const std::vector<std::uint8_t> reference = readFile(std::string(QUELLMARK_GAME_SEEDS) + "/catalogue_v772.bin");
	double slowest = 0;
	double referenceMs = 0;
	std::string slowestFile;
	for(auto _ : state)
	{
		referenceMs = parseMilliseconds(reference);
		for(const std::string& path : files)
		{
			const double ms = parseMilliseconds(readFile(path));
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
	state.counters["slowest_per_catalogue"] = referenceMs > 0 ? slowest / referenceMs : 0;
	state.SetLabel(slowestFile);
}
}

BENCHMARK(BM_SlowestGameCorpusInput)->Unit(benchmark::kMillisecond)->Iterations(1);
