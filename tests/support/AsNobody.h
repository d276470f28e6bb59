#pragma once

#include <functional>
#include <string>

// Root reads every file, so a file without read permission meets EACCES only for another user.
// Runs `work` in a child process that, when this one runs as root, first becomes the user "nobody";
// returns the text `work` returned, or a text saying why the child gave none.
std::string runAsNobody(const std::function<std::string()>& work);
