/*
 * Swaps the process's DISPLAY variable and puts it back.
 */
#include "support/DisplayInUse.h"

#include <cstdlib>

DisplayInUse::DisplayInUse(const std::string& display)
{
	// Copied, since setenv may overwrite what getenv points to.
	if(const char* before = std::getenv("DISPLAY"))
		m_before = before;
	setenv("DISPLAY", display.c_str(), 1);
}

DisplayInUse::~DisplayInUse()
{
	if(m_before)
		setenv("DISPLAY", m_before->c_str(), 1);
	else
		unsetenv("DISPLAY");
}
