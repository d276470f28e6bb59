#pragma once

// What the process holds in memory now (resident) and at most so far (its high-water mark), in
// bytes; 0 where the system does not tell.
double residentBytes();
double peakResidentBytes();
// Of the resident memory, what is the process's own: not the pages of files (the program, its
// libraries and their drivers) it maps, which the system shares and can read again; 0 where the
// system does not tell.
double ownResidentBytes();
