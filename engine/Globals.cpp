/*
 * Defines the shared state with its starting values: both loop flags begin true, so the loops can
 * be entered, and the connection begins null.
 */
#include "engine/Globals.h"

TickStamp g_tickStamp = 0;
bool g_running = true;
bool g_surfaceLoopActive = true;
std::string g_programFolder;
std::string g_preferencePath;
bool g_withoutPreferenceFolder = false;
std::string g_automapFolder;
std::string g_pictureFile;
std::string g_spriteFile;
std::string g_thingTypeFile;
std::uint32_t g_pictureSignature = 0;
std::uint16_t g_pictureCount = 0;
Connection* g_connection = nullptr;
std::uint32_t g_pingMs = 0;
std::uint32_t g_clientVersion = 772;
char g_formatBuffer[FORMAT_BUFFER_SIZE];
