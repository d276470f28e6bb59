#include "engine/Globals.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

// The benchmark program's entry. Whatever the benchmarks save (the settings file when the engine
// shuts down, automap areas, the asset sets they write) goes to a temporary folder that goes away
// with the program, not into the folder it runs in or the user's own preference folder. Error boxes
// go to standard error: a benchmark must not wait for someone to close them.
int main(int argc, char** argv)
{
	TempFolder folder;
	setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
	setenv("QUELLMARK_HEADLESS", "1", 1);
	g_preferencePath = folder.path();
	g_automapFolder = folder.path();
	benchmark::Initialize(&argc, argv);
	if(benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
