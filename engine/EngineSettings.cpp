#include "engine/Engine.h"

// The settings file "%sconfig.cfg" in the preference folder: read once at start-up, written once
// at shut-down. Until its keys are in place every start uses the defaults and nothing is written.

void Engine::loadConfig()
{
}

void Engine::saveConfig()
{
}
