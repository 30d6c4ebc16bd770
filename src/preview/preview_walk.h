#pragma once

#include <string_view>

#include "platform/result.h"
#include "tracks/track.h"

namespace sitewalk {

// The route name that walks the site table in use, as `sitewalk tour --sites` does.
inline constexpr std::string_view kSiteFileRoute = "sites";

// The track of a preview's route: a built-in route by name ("park", "town"), or kSiteFileRoute for
// the walk made from the site table in use, named `siteFileName` in messages. The error is one
// line: an unknown route, or a site table no walk can be made through.
Result<Track> PreviewTrack(std::string_view route, std::string_view siteFileName);

}  // namespace sitewalk
