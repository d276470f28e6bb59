#pragma once

#include "support/ConformanceComparison.h"

#include <string>

// Stored pictures of the tests: 8-bit RGB PNG files read into and written from the images the
// back ends' screens are read into.

// False, with the image empty, when the file is missing or no PNG.
bool readPngFile(const std::string& path, ConformanceImage& image);
bool writePngFile(const std::string& path, const ConformanceImage& image);
