/*
 * Starts a Python server script through popen and reads its standard output: the first line gives
 * the port, later lines are searched on demand, and the destructor waits for the script to end.
 */
#include "support/ScriptedPeer.h"

#include "support/ShellWord.h"

#include <cstdio>
#include <cstdlib>

ScriptedPeer::ScriptedPeer(const std::string& script, const std::string& arguments)
{
	const char* tests = std::getenv("QUELLMARK_TEST_SOURCE_DIR");
	const std::string folder = tests ? tests : "tests";
	const std::string command = "python3 " + shellWord(folder + "/servers/" + script) + " --port 0 " + arguments;
	m_process = popen(command.c_str(), "r");
	char line[32] = {};
	if(m_process && std::fgets(line, sizeof(line), m_process))
		m_port = std::atoi(line);
}

std::string ScriptedPeer::lineStartingWith(const std::string& start)
{
	char* line = nullptr;
	std::size_t size = 0;
	std::string found;
	// Lines that do not match are used up, so a later call cannot find them; the wait lasts until
	// a match or the end of the output.
	while(m_process && getline(&line, &size, m_process) > 0)
	{
		const std::string text(line);
		if(text.compare(0, start.size(), start) == 0)
		{
			found = text.substr(0, text.find_last_not_of("\r\n") + 1);
			break;
		}
	}
	std::free(line);
	return found;
}

ScriptedPeer::~ScriptedPeer()
{
	if(m_process)
		pclose(m_process);
}
