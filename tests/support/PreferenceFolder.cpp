/*
 * Swaps the engine's global preference path on construction and restores it on destruction.
 */
#include "support/PreferenceFolder.h"

#include "engine/Globals.h"

PreferenceFolder::PreferenceFolder() : m_previous(g_preferencePath)
{
	g_preferencePath = m_folder.path();
}

PreferenceFolder::~PreferenceFolder()
{
	g_preferencePath = m_previous;
}
