#pragma once

#include <vector>

#include "placement/site_table.h"

namespace sitewalk {

// The compiled-in site table and both controllers' dispatch rows as run-time sites, in the
// clean-up's visiting order: a table that dispatches exactly as the compiled-in one does. Model
// and sound file names are the page's defaults for each site's name; Buddha, whose zone is no
// cell, has none.
std::vector<SiteEntry> BuiltInSites();

}  // namespace sitewalk
