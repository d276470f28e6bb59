/*
 * Fills the table of GL entry points by name, through one replaceable lookup that every table
 * shares.
 */
#include "render/OpenglCoreFunctions.h"

#include <SDL.h>

namespace
{
OpenglCoreProcLookup g_lookup = SDL_GL_GetProcAddress;
}

const char* OpenglCoreFunctions::load()
{
// The return leaves load() itself, so entries after a missing one keep their earlier values.
#define OPENGL_CORE_FETCH(name) \
	name = reinterpret_cast<decltype(name)>(g_lookup(#name)); \
	if(!name) \
		return #name;
	OPENGL_CORE_FUNCTIONS(OPENGL_CORE_FETCH)
#undef OPENGL_CORE_FETCH
	return nullptr;
}

OpenglCoreProcLookup setOpenglCoreProcLookup(OpenglCoreProcLookup lookup)
{
	OpenglCoreProcLookup previous = g_lookup;
	g_lookup = lookup ? lookup : SDL_GL_GetProcAddress;
	return previous;
}
