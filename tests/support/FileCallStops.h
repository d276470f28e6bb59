#pragma once

#include <functional>
#include <string>
#include <vector>

// What a piece of work did to files, seen from the system's side: the calls that open, make, lock,
// write, bring to the disk, link, rename or remove files, each as a line: "open <path>",
// "create <path>" (a new file made there), "tmpfile <folder>" (a file without a name made there),
// "lock <path>", "write <path>", "fsync <path>", "chmod <path> <mode in octal>" (the file or folder
// the descriptor names, a file without a name as the system names it), "link <from> <to>",
// "rename <from> <to>" ("rename <from> <to> replacing nothing" for a rename that fails where a file
// has the new name) or "unlink <path>".
struct FileCalls
{
	std::vector<std::string> m_calls;
	// What the work returned, when it ended.
	std::string m_result;
	bool m_ended = false;
	// Why the calls could not be stopped here; empty when they could.
	std::string m_unavailable;
};

// Runs `work` in a child process on a thread whose file calls each stop until `onCall` has seen
// them, so that a test can change the world between a program's look at a path and its use of it,
// or stop the child at a chosen call. The player's files that the work hands over are written before
// it counts as ended, as at the client's end, and the calls of the thread that writes them stop too.
// `onCall` runs in the child; it returns 0 to let the call go on, or an error number that the call
// then fails with. A child that has not ended after some seconds (a call that waits for ever) is
// killed: `m_ended` is then false. Several threads may each run a child at once, as clients of one
// player side by side.
FileCalls stopAtFileCalls(const std::function<int(const std::string& call)>& onCall,
	const std::function<std::string()>& work);
