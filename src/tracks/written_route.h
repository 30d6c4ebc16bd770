#pragma once

#include <string_view>

#include "platform/result.h"
#include "tracks/track.h"

namespace sitewalk {

// Reads the GPX that the route writer makes (route_builder/gpx_writer.h), the built-in routes
// among them, without an XML parser: each <trkpt lat=".." lon=".."><ele>..</ele><time>..</time>
// </trkpt> in that exact form, read with the GPX reader's own number and time rules, so that the
// points are the ones ParseTrack gives for the same text. For builds that have no XML parser.
// The error is one line "SOURCE: why": a point in another form, or no point at all.
Result<Track> ReadWrittenRoute(std::string_view gpx, std::string_view sourceName);

}  // namespace sitewalk
