#pragma once

#include <memory>

#include "tracks/format_reader.h"

namespace sitewalk {

class TrackMessages;

// Reads a GPX 1.0 or 1.1 document as a stream: the points of every trk/trkseg in order or, when
// there is no track point, of every rte; waypoints are not a walk. Bad fixes are skipped with a
// warning; when some points have a time, those without one are skipped too. The bytes are taken as
// they are, whatever encoding the document declares; what follows the root element is not read.
// Refuses what is no XML and what it was never meant to read: NUL bytes, a DTD, elements nested 99
// deep, an element with more than 64 attributes, more than 2,000,000 elements and attributes in
// all. Reports through `messages`, which must outlive the reader.
std::unique_ptr<FormatReader> MakeGpxReader(TrackMessages& messages);

}  // namespace sitewalk
