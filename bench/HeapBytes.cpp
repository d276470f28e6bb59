/*
 * Adds the bytes in use in malloc's arenas to those in blocks it mapped separately.
 */
#include "HeapBytes.h"

#include <malloc.h>

double heapBytes()
{
	const struct mallinfo2 info = mallinfo2();
	return double(info.uordblks) + double(info.hblkhd);
}
