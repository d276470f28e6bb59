/* The present counter of bench/idle_cost.py: counts the frames a client presents and when the first
 * came, and notes where its window is, in a record the script maps (PRESENT_RECORD names the file).
 *
 * Preloaded (LD_PRELOAD), it wraps the two SDL present calls: SDL_GL_SwapWindow (both OpenGL back
 * ends) and SDL_UpdateWindowSurface (the software back end, and the Direct3D layer, which shows its
 * images through the window's surface). The Vulkan back end presents with vkQueuePresentKHR, which
 * it fetches through the loader's vkGetDeviceProcAddr, so no preloaded symbol can catch it; the same
 * library is therefore also a Vulkan layer that the loader puts between the client and the driver
 * (the script writes its manifest and enables it by name). The layer's entry points have names of
 * their own, given in the manifest, so that preloading does not shadow the loader's. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <vulkan/vk_layer.h>
#include <vulkan/vulkan.h>

/* The monotonic time of the first present, the present count, and the window's place and size on
 * the screen at the last present. */
struct Record
{
	volatile int64_t firstNs;
	volatile int64_t count;
	volatile int32_t windowX, windowY, windowWidth, windowHeight;
};
static struct Record* record;

__attribute__((constructor)) static void openRecord(void)
{
	const char* path = getenv("PRESENT_RECORD");
	int file = path ? open(path, O_RDWR) : -1;
	if(file < 0)
		return;
	void* map = mmap(0, sizeof(struct Record), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
	close(file);
	if(map != MAP_FAILED)
		record = map;
}

static void countPresent(void)
{
	if(!record)
		return;
	if(record->count == 0)
	{
		struct timespec now;
		clock_gettime(CLOCK_MONOTONIC, &now);
		record->firstNs = (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
	}
	++record->count;
}

static void noteWindow(void* window)
{
	static void (*getPosition)(void*, int*, int*);
	static void (*getSize)(void*, int*, int*);
	if(!record || !window)
		return;
	if(!getPosition)
		getPosition = (void (*)(void*, int*, int*))dlsym(RTLD_NEXT, "SDL_GetWindowPosition");
	if(!getSize)
		getSize = (void (*)(void*, int*, int*))dlsym(RTLD_NEXT, "SDL_GetWindowSize");
	int x = 0, y = 0, width = 0, height = 0;
	getPosition(window, &x, &y);
	getSize(window, &width, &height);
	record->windowX = x;
	record->windowY = y;
	record->windowWidth = width;
	record->windowHeight = height;
}

void SDL_GL_SwapWindow(void* window)
{
	static void (*next)(void*);
	if(!next)
		next = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
	noteWindow(window);
	countPresent();
	next(window);
}

int SDL_UpdateWindowSurface(void* window)
{
	static int (*next)(void*);
	if(!next)
		next = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
	noteWindow(window);
	countPresent();
	return next(window);
}

/* The layer. It passes everything through and keeps only what it needs to reach the next link:
 * one client with one instance and one device at a time, as the client makes them. */
static PFN_vkGetInstanceProcAddr nextInstanceProcAddr;
static PFN_vkGetDeviceProcAddr nextDeviceProcAddr;
static PFN_vkQueuePresentKHR nextQueuePresent;
static VkInstance layerInstance;
/* vkQueuePresentKHR names no window: the one the client made its Vulkan surface on is noted. */
static void* vulkanWindow;

int SDL_Vulkan_CreateSurface(void* window, VkInstance instance, VkSurfaceKHR* surface)
{
	static int (*next)(void*, VkInstance, VkSurfaceKHR*);
	if(!next)
		next = (int (*)(void*, VkInstance, VkSurfaceKHR*))dlsym(RTLD_NEXT, "SDL_Vulkan_CreateSurface");
	vulkanWindow = window;
	return next(window, instance, surface);
}

static VKAPI_ATTR VkResult VKAPI_CALL counterQueuePresent(VkQueue queue, const VkPresentInfoKHR* info)
{
	noteWindow(vulkanWindow);
	countPresent();
	return nextQueuePresent(queue, info);
}

static VKAPI_ATTR VkResult VKAPI_CALL counterCreateInstance(const VkInstanceCreateInfo* info,
	const VkAllocationCallbacks* allocator, VkInstance* instance)
{
	VkLayerInstanceCreateInfo* link = (VkLayerInstanceCreateInfo*)info->pNext;
	while(link && !(link->sType == VK_STRUCTURE_TYPE_LOADER_INSTANCE_CREATE_INFO && link->function == VK_LAYER_LINK_INFO))
		link = (VkLayerInstanceCreateInfo*)link->pNext;
	if(!link)
		return VK_ERROR_INITIALIZATION_FAILED;
	nextInstanceProcAddr = link->u.pLayerInfo->pfnNextGetInstanceProcAddr;
	link->u.pLayerInfo = link->u.pLayerInfo->pNext;
	PFN_vkCreateInstance create = (PFN_vkCreateInstance)nextInstanceProcAddr(VK_NULL_HANDLE, "vkCreateInstance");
	VkResult result = create(info, allocator, instance);
	if(result == VK_SUCCESS)
		layerInstance = *instance;
	return result;
}

static VKAPI_ATTR VkResult VKAPI_CALL counterCreateDevice(VkPhysicalDevice physicalDevice,
	const VkDeviceCreateInfo* info, const VkAllocationCallbacks* allocator, VkDevice* device)
{
	VkLayerDeviceCreateInfo* link = (VkLayerDeviceCreateInfo*)info->pNext;
	while(link && !(link->sType == VK_STRUCTURE_TYPE_LOADER_DEVICE_CREATE_INFO && link->function == VK_LAYER_LINK_INFO))
		link = (VkLayerDeviceCreateInfo*)link->pNext;
	if(!link)
		return VK_ERROR_INITIALIZATION_FAILED;
	PFN_vkGetInstanceProcAddr instanceProcAddr = link->u.pLayerInfo->pfnNextGetInstanceProcAddr;
	PFN_vkGetDeviceProcAddr deviceProcAddr = link->u.pLayerInfo->pfnNextGetDeviceProcAddr;
	link->u.pLayerInfo = link->u.pLayerInfo->pNext;
	PFN_vkCreateDevice create = (PFN_vkCreateDevice)instanceProcAddr(layerInstance, "vkCreateDevice");
	VkResult result = create(physicalDevice, info, allocator, device);
	if(result == VK_SUCCESS)
	{
		nextDeviceProcAddr = deviceProcAddr;
		nextQueuePresent = (PFN_vkQueuePresentKHR)deviceProcAddr(*device, "vkQueuePresentKHR");
	}
	return result;
}

VKAPI_ATTR PFN_vkVoidFunction VKAPI_CALL counterGetDeviceProcAddr(VkDevice device, const char* name);

VKAPI_ATTR PFN_vkVoidFunction VKAPI_CALL counterGetInstanceProcAddr(VkInstance instance, const char* name)
{
	if(strcmp(name, "vkGetInstanceProcAddr") == 0)
		return (PFN_vkVoidFunction)counterGetInstanceProcAddr;
	if(strcmp(name, "vkGetDeviceProcAddr") == 0)
		return (PFN_vkVoidFunction)counterGetDeviceProcAddr;
	if(strcmp(name, "vkCreateInstance") == 0)
		return (PFN_vkVoidFunction)counterCreateInstance;
	if(strcmp(name, "vkCreateDevice") == 0)
		return (PFN_vkVoidFunction)counterCreateDevice;
	if(strcmp(name, "vkQueuePresentKHR") == 0)
		return (PFN_vkVoidFunction)counterQueuePresent;
	return nextInstanceProcAddr ? nextInstanceProcAddr(instance, name) : NULL;
}

VKAPI_ATTR PFN_vkVoidFunction VKAPI_CALL counterGetDeviceProcAddr(VkDevice device, const char* name)
{
	if(strcmp(name, "vkGetDeviceProcAddr") == 0)
		return (PFN_vkVoidFunction)counterGetDeviceProcAddr;
	if(strcmp(name, "vkQueuePresentKHR") == 0)
		return (PFN_vkVoidFunction)counterQueuePresent;
	return nextDeviceProcAddr ? nextDeviceProcAddr(device, name) : NULL;
}
