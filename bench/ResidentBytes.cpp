#include "ResidentBytes.h"

#include <fstream>
#include <string>

namespace
{
// A line "Name:   1234 kB" of /proc/self/status or another file of its form, in bytes.
double statusBytes(const std::string& name, const char* file = "/proc/self/status")
{
	std::ifstream status(file);
	for(std::string line; std::getline(status, line);)
		if(line.compare(0, name.size() + 1, name + ":") == 0)
			return std::stod(line.substr(name.size() + 1)) * 1024.0;
	return 0;
}
}

double residentBytes()
{
	return statusBytes("VmRSS");
}

double peakResidentBytes()
{
	return statusBytes("VmHWM");
}

double ownResidentBytes()
{
	return statusBytes("Anonymous", "/proc/self/smaps_rollup");
}
