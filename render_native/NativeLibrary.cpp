/*
 * Reaches system libraries through one replaceable set of functions, shared by reference, so a
 * swap reaches later callers too.
 */
#include "render_native/NativeLibrary.h"

#include <SDL.h>

NativeLibraryLoader& nativeLibraryLoader()
{
	static NativeLibraryLoader loader = {SDL_LoadObject, SDL_LoadFunction, SDL_UnloadObject};
	return loader;
}

bool canLoadNativeLibrary(const char* name)
{
	NativeLibraryLoader& loader = nativeLibraryLoader();
	void* library = loader.loadObject(name);
	if(library)
		loader.unloadObject(library);
	return library != nullptr;
}
