#pragma once

// Ends the program after a failure a surface cannot go on from (video memory ran out, a cache broke
// its invariant): the box "<engine name>: <reason>", then the program's end (endProgramNow) with
// status -1. The box has the fatal
// caption unless fatalCaption is false, as some back ends' failures in Init show it.
void failSurface(const char* engineName, const char* reason, bool fatalCaption = true);

// The non-fatal box "<engine name>: <reason>" of a back end whose device cannot start; the engine
// then tries the next back end. Returns false, for the caller to pass on.
bool refuseDevice(const char* engineName, const char* reason);

// Replaces the exit that follows the box, so that a test can watch the failure; the replacement
// returns, and the caller then gives up the operation. Null restores the program's end. Returns the
// previous one.
typedef void (*SurfaceFailureExit)(int status);
SurfaceFailureExit setSurfaceFailureExit(SurfaceFailureExit exitFunction);
