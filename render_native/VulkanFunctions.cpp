/*
 * Fills the table of Vulkan entry points at run time, through a lookup function that a
 * replaceable, process-wide source hands out.
 */
#include "render_native/VulkanFunctions.h"

#include <SDL_vulkan.h>

namespace
{
PFN_vkGetInstanceProcAddr sdlProcAddr()
{
	return reinterpret_cast<PFN_vkGetInstanceProcAddr>(SDL_Vulkan_GetVkGetInstanceProcAddr());
}

VulkanProcAddrSource g_source = sdlProcAddr;
}

const char* VulkanFunctions::loadInstanceFunctions(PFN_vkGetInstanceProcAddr getProcAddr, VkInstance instance)
{
// Returns at the first missing name, so the pointers after it in the list keep what they held.
#define VULKAN_FETCH(name) \
	name = reinterpret_cast<PFN_##name>(getProcAddr(instance, #name)); \
	if(!name) \
		return #name;
	VULKAN_INSTANCE_FUNCTIONS(VULKAN_FETCH)
#undef VULKAN_FETCH
	return nullptr;
}

VulkanProcAddrSource setVulkanProcAddrSource(VulkanProcAddrSource source)
{
	VulkanProcAddrSource previous = g_source;
	g_source = source ? source : sdlProcAddr;
	return previous;
}

PFN_vkGetInstanceProcAddr getVulkanProcAddr()
{
	return g_source();
}
