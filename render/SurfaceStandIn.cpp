/*
 * Declines each device request, logging the stored engine name first.
 */
#include "render/SurfaceStandIn.h"

#include "foundation/DebugLog.h"

#include <string>

bool SurfaceStandIn::createDevice()
{
	DebugLog::addLogLine(DEBUG_LOG_INFORMATION, std::string(m_engineName) + ": not available in this build.");
	return false;
}
