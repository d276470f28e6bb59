#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// The one kind of screenshot file: a bitmap.
const std::uint32_t SCREENSHOT_KIND_BITMAP = 1;

// The folder "Screenshots/" beside a program folder named "Data" (the usual installation), and
// inside any other program folder. Paths end with "/"; an empty program folder (none known) gives a
// folder relative to the working folder.
std::string screenshotFolder(const std::string& programFolder);

// The folder, then day_Mon_year__hour_minute_second.bmp in decimal without leading zeros; a month
// outside the calendar gives an empty month name. Two screenshots of one second share the name: the
// second is written as day_Mon_year__hour_minute_second-2.bmp, for a screenshot never replaces a
// file.
std::string screenshotFileName(const std::string& folder, const std::tm& time);
