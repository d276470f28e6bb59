#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

// Permissions refuse root nothing, and only root can act as another user. Tests of what the client
// does where permissions refuse it, or where another user's file lies in its way, take that rule
// from here, so that they test the same behaviour as root and as any other user.

// The user a step runs as when it must be someone else than the caller: "nobody".
extern const uid_t ANOTHER_USER;

// Runs `work` in a child process as a user whom permissions bind: as root, ANOTHER_USER; as anyone
// else, the caller, who may own the test's files. So the permissions a test sets for such a step give
// the owner no more than the others (a folder the step must not write is 0555, not 0755). Returns the
// text `work` returned, or a text saying why the child gave none.
std::string runBoundByPermissions(const std::function<std::string()>& work);

// Runs `work` in a child process as ANOTHER_USER, who then owns what it makes; where
// anotherUserUnavailable() is empty.
std::string runAsAnotherUser(const std::function<std::string()>& work);

// Why this run cannot act as another user, for the skip message of a test that needs one; empty
// where it can.
std::string anotherUserUnavailable();
