#pragma once

#include <string>
#include <string_view>

#include "placement/site_table.h"
#include "platform/result.h"
#include "tracks/track.h"

namespace sitewalk {

// A walk through the centre of every zone of `table` a walk can enter, as GPX text stamped as the
// built-in walks are: from the free cell beside the first such zone, on each time to the nearest
// zone not yet walked through, and back to the start. `sourceName` names the walk in messages.
// Fails when no zone can be entered or every cell beside the first one is a zone.
Result<std::string> SiteRouteGpx(const SiteTable& table, std::string_view sourceName);

// The same walk as a track.
Result<Track> SiteRoute(const SiteTable& table, std::string_view sourceName);

}  // namespace sitewalk
