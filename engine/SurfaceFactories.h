#pragma once

#include "render/Surface.h"

#include <array>
#include <cstdint>
#include <memory>

// The rendering back ends by renderer id: one row per back end, null for the ids that only a
// switch names. A new back end needs its row here and nothing else outside its own folder.
typedef std::unique_ptr<Surface> (*SurfaceFactory)();
const size_t RENDERER_ID_COUNT = 9;
typedef std::array<SurfaceFactory, RENDERER_ID_COUNT> SurfaceFactoryTable;

// The table the selector uses. Tests replace it with recording fakes and restore it afterwards.
SurfaceFactoryTable& getSurfaceFactories();
// Whether the system libraries the back end needs can be loaded; back ends that load none of
// their own (or reach them through their window) always count as present.
bool hasBackEndLibraries(std::uint8_t rendererId);
