#pragma once

#include <string>

// A test whose work must run in a process of its own (it ends the program's writing thread, or the
// program itself) runs there as the test program started anew for that one test, not as a fork of
// the test program, since ThreadSanitizer forbids a child forked from a process with threads to
// start threads of its own. Unlike a death test, whose child runs the test's body again from its
// start, the new process is handed what the parent made (givenByParent()), and the parent checks
// what is left once the process has ended. The test calls runTestAnew(); in the new process
// isTestAnew() is true, and the test does the work there instead, telling the parent what it found
// with tellParent().
bool isTestAnew();
std::string givenByParent();
// Appends the text to what the parent hears.
void tellParent(const std::string& text);

struct TestAnewEnd
{
	// How the new process ended: its exit status, or -1 where it did not exit (killed).
	int m_status = -1;
	// What it told with tellParent, and what it printed.
	std::string m_told;
	std::string m_printed;
};

// Runs the current test anew, giving it the text, and returns once the new process has ended; one
// that has not ended within twice the tests' patience is killed.
TestAnewEnd runTestAnew(const std::string& given = std::string());
// Runs the tests the filter names in the test program started anew, whole and in written order
// whatever part, shuffle or repeat this process runs, in the same way.
TestAnewEnd runTestsAnew(const std::string& filter, const std::string& given = std::string());
