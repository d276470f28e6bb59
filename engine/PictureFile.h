#pragma once

#include <cstdint>

// The interface pictures in "Data2.bin" (g_pictureFile). The header is read once at start-up;
// pictures are decoded on demand, each time from the file.

// Reads the signature and picture count into g_pictureSignature and g_pictureCount.
// False when the file is missing or too short.
bool openPictureFile();
