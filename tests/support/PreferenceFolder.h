#pragma once

#include "support/TempFolder.h"

#include <string>

// A fresh, empty preference folder for the engine while the object lives, so a test starts without
// a settings file and leaves none behind for the next one; the previous folder comes back after.
class PreferenceFolder
{
public:
	PreferenceFolder();
	~PreferenceFolder();
	PreferenceFolder(const PreferenceFolder&) = delete;
	PreferenceFolder& operator=(const PreferenceFolder&) = delete;

	std::string file(const std::string& name) const { return m_folder.file(name); }

private:
	TempFolder m_folder;
	std::string m_previous;
};
