#include <dlfcn.h>

// Every test program keeps each library it loads until it ends, whatever its tests do. SDL unloads
// the OpenGL library with its video, and the driver goes with it; the leak check at the program's
// end would then find what the driver keeps for the whole process under no library's name, which
// no suppression can match. Linked into every test program, this takes the place of the system's
// dlclose for every library that calls it: SDL, the GL and Vulkan loaders and their drivers.
extern "C" int dlclose(void*) noexcept
{
	return 0;
}
