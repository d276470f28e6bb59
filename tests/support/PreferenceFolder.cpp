#include "support/PreferenceFolder.h"

#include "engine/Globals.h"
#include "foundation/PlayerFileWrites.h"

PreferenceFolder::PreferenceFolder() : m_previous(g_preferencePath)
{
	g_preferencePath = m_folder.path();
}

// What the test handed over to be written here (the settings its engine saved as it shut down, say)
// is written before the folder goes: written after, it would make the folder again, and leave it in
// the temporary folder.
PreferenceFolder::~PreferenceFolder()
{
	PlayerFileWrites::writeAll();
	g_preferencePath = m_previous;
}
