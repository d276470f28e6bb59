#pragma once

// How the Direct3D back ends reach their system libraries: SDL's dynamic loading by default. A
// test swaps in its own functions to withhold a library or an entry point, which the system
// cannot be made to do on demand.
struct NativeLibraryLoader
{
	void* (*loadObject)(const char* name);
	void* (*loadFunction)(void* library, const char* name);
	void (*unloadObject)(void* library);
};

NativeLibraryLoader& nativeLibraryLoader();
// Whether the library can be loaded now; it is unloaded again at once.
bool canLoadNativeLibrary(const char* name);
