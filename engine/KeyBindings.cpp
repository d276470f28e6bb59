#include "engine/Engine.h"

// The default key table in the arrow or W/A/S/D layout; its bindings come with the key actions.
void Engine::setupKeyBindings(bool)
{
}
