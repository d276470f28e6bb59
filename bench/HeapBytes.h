#pragma once

// What the heap holds, large blocks (which malloc maps on their own) included, in bytes.
double heapBytes();
