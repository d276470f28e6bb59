#pragma once

#include "foundation/TickStamp.h"

#include <cstdint>
#include <string>

class Connection;

// State of the main module shared by every subsystem.
extern TickStamp g_tickStamp;               // taken once per frame
extern bool g_running;                      // ends the outer main loop
extern bool g_surfaceLoopActive;            // ends the inner loop so the surface is made again
extern std::string g_programFolder;
extern std::string g_preferencePath;
// The preference folder could not be had (no home, one that cannot be written): g_preferencePath is
// empty, and the player's files go to the working folder.
extern bool g_withoutPreferenceFolder;
extern std::string g_automapFolder;
extern std::string g_pictureFile;
// The sprite file and the thing-type file; the login dialog sets them when it loads the assets.
extern std::string g_spriteFile;
extern std::string g_thingTypeFile;
extern std::uint32_t g_pictureSignature;
extern std::uint16_t g_pictureCount;
extern Connection* g_connection;
extern std::uint32_t g_pingMs;
extern std::uint32_t g_clientVersion;        // selects the protocol; never kept in the settings

// The shared buffer into which messages and paths are formatted before they are copied.
const size_t FORMAT_BUFFER_SIZE = 4096;
extern char g_formatBuffer[FORMAT_BUFFER_SIZE];
