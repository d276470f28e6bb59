#pragma once

// What the process holds in memory now (resident) and at most so far (its high-water mark), in
// bytes; 0 where the system does not tell.
double residentBytes();
double peakResidentBytes();
