/*
 * Asks the allocator for its count of bytes in use, with the allocator's interface chosen at
 * compile time.
 */
#include "support/HeapBytes.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SANITIZER_ALLOCATOR 1
#endif

#ifdef SANITIZER_ALLOCATOR
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

double heapBytes()
{
#ifdef SANITIZER_ALLOCATOR
	return double(__sanitizer_get_current_allocated_bytes());
#else
	const struct mallinfo2 info = mallinfo2();
	// uordblks leaves out the blocks malloc maps on their own, so hblkhd is added.
	return double(info.uordblks) + double(info.hblkhd);
#endif
}
