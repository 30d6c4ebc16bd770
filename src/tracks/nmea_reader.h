#pragma once

#include <memory>
#include <string_view>

#include "tracks/format_reader.h"

namespace sitewalk {

class TrackMessages;

// Whether one of the first lines starts like an NMEA 0183 sentence ("$GPRMC,"). Only the first
// lines are looked at, and not only the very first, since a log cut from a serial stream often
// begins in the middle of a sentence.
bool LooksLikeNmea(std::string_view content);

// Reads an NMEA 0183 log: RMC and GGA fixes of any talker, GSA for dilutions of precision. Every
// sentence's checksum is verified; void fixes (RMC status V or mode N, GGA quality 0) are left out
// silently; an RMC and a GGA of the same time make one point. A GGA takes its date from the latest
// RMC (the next day when its time of day is more than 12 h before that RMC's); without any RMC the
// times are times of day from 1970-01-01, with a warning. A GSA's VDOP (× kUereMeters) and, when
// the point has none from a GGA, its HDOP go to the latest point, or to the first when no point
// came yet. Lines are read one at a time; a line longer than 256 characters is skipped unread.
// Reports through `messages`, which must outlive the reader.
std::unique_ptr<FormatReader> MakeNmeaReader(TrackMessages& messages);

}  // namespace sitewalk
