/*
 * Words a back end's failure for an error box, then leaves through a replaceable exit or hands
 * back false.
 */
#include "render/SurfaceFailure.h"

#include "engine/Globals.h"
#include "engine/ProgramEnd.h"
#include "foundation/MessageBox.h"

#include <cstdio>

namespace
{
SurfaceFailureExit g_exit = endProgramNow;
}

void failSurface(const char* engineName, const char* reason, bool fatalCaption)
{
	// Longer messages are cut to 255 characters.
	char message[256];
	std::snprintf(message, sizeof(message), "%s: %s", engineName, reason);
	showErrorMessageBox(fatalCaption, message);
	g_exit(-1);
}

bool refuseDevice(const char* engineName, const char* reason)
{
	// The reason must not lie in g_formatBuffer: snprintf's source and target may not overlap.
	std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "%s: %s", engineName, reason);
	showErrorMessageBox(false, g_formatBuffer);
	return false;
}

SurfaceFailureExit setSurfaceFailureExit(SurfaceFailureExit exitFunction)
{
	SurfaceFailureExit previous = g_exit;
	g_exit = exitFunction ? exitFunction : endProgramNow;
	return previous;
}
