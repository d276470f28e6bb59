#include "fuzz/FuzzInputFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>

// A fuzz target's loader reads the whole file at the path it is given: each input must be all the
// file holds, whatever inputs came before it, a longer one included.
TEST(FuzzInputFile, ThePathReadsEachInputAloneWhateverCameBefore)
{
	FuzzInputFile file("test_tools");
	const std::string inputs[] = {"a long input, far longer than the next", "short", "", std::string("\0\1\2", 3),
		std::string(70000, 'x'), "after a large one"};
	for(const std::string& input : inputs)
	{
		SCOPED_TRACE(input.substr(0, 40));
		const std::string& path = file.hold(input.data(), input.size());
		EXPECT_EQ(readWholeFile(path), input);
	}
}
