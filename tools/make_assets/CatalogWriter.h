#pragma once

#include "DemoThings.h"

#include <string>
#include <utility>
#include <vector>

// The demo things as an asset catalog: "catalog-content.json", the appearances file it names and
// the LZMA sprite sheets, as (file name, bytes) pairs. Each look of a frame group becomes one
// catalog sprite of the group's size (1 x 1 to 2 x 2 squares) holding exactly the pixels the
// classic files give it, so both sets draw alike. Empty when a sheet cannot be encoded.
std::vector<std::pair<std::string, std::string>> writeAssetCatalog(const DemoThingSet& things);
