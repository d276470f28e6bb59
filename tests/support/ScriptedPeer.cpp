#include "support/ScriptedPeer.h"

#include "support/ShellWord.h"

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

ScriptedPeer::~ScriptedPeer()
{
	if(m_process)
		pclose(m_process);
}
