#pragma once

#include <sys/types.h>

// A busy machine gives the id of a gone process to a new one, soon where many processes are made
// (test programs run side by side, each making thousands). A test that relies on an id staying gone
// checks noProcessHas(id) once its case is over, and takes the case again with a new id where a
// process has it, up to MOST_TAKES times in all.

// The id of a process that was made here and has ended.
pid_t goneProcessId();

// Whether no process has the id, as far as this process can tell: one of another user's counts.
bool noProcessHas(pid_t id);

// The most times a test takes a case with a gone process's id: an id taken again that often tells of
// something else than a busy machine.
const int MOST_TAKES = 5;
