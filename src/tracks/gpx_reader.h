#pragma once

#include <string_view>

#include "platform/result.h"
#include "tracks/track.h"

namespace sitewalk {

class TrackMessages;

// Reads a GPX 1.0 or 1.1 document: the points of every trk/trkseg in order or, when there is no
// track point, of every rte; waypoints are not a walk. Bad fixes are skipped with a warning; when
// some points have a time, those without one are skipped too. Refuses content that the XML parser
// would misread, be slow over or need too much memory for: NUL bytes, a DTD, an element with more
// than 64 attributes, more than 2,000,000 elements and attributes in all. Leaves time order and
// the file's name to the caller.
Result<Track> ReadGpx(std::string_view content, TrackMessages& messages);

}  // namespace sitewalk
