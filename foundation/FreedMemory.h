#pragma once

// Gives the memory the program has freed back to the system where the allocator would keep it:
// glibc's keeps the free pages between its live blocks, and the program reuses them only for what it
// allocates later. Elsewhere nothing.
void releaseFreedMemory();
