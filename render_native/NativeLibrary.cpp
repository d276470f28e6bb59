#include "render_native/NativeLibrary.h"

#include <SDL.h>

NativeLibraryLoader& nativeLibraryLoader()
{
	static NativeLibraryLoader loader = {SDL_LoadObject, SDL_LoadFunction, SDL_UnloadObject};
	return loader;
}
