#include "support/LoadedLibraries.h"

#include <dlfcn.h>
#include <link.h>

namespace
{
int keepLibrary(dl_phdr_info* info, size_t, void*)
{
	// RTLD_NOLOAD only finds a library already there; RTLD_NODELETE then keeps it past dlclose.
	if(info->dlpi_name && info->dlpi_name[0])
		dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
	return 0;
}
}

void keepLoadedLibraries()
{
	dl_iterate_phdr(keepLibrary, nullptr);
}
