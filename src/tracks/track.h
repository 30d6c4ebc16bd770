#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace sitewalk {

// The user equivalent range error assumed when a dilution of precision has to become metres:
// accuracy = DOP × kUereMeters. Readers store VDOP already converted (verticalAccuracy) and HDOP
// raw (hdop), so a consumer turns hdop into a horizontal accuracy with the same factor.
inline constexpr double kUereMeters = 5.0;

// One recorded fix.
struct TrackPoint {
  double latitude = 0;                     // degrees, [-90, 90]
  double longitude = 0;                    // degrees, [-180, 180]
  std::optional<double> elevation;         // metres above mean sea level
  std::optional<double> time;              // seconds since the Unix epoch, fractional
  std::optional<double> hdop;              // horizontal dilution of precision, as recorded
  std::optional<double> verticalAccuracy;  // metres: VDOP × kUereMeters
  int line = 0;                            // 1-based line in the file, 0 if unknown
};

// A recorded walk: its fixes in file order. Either every point has a time or none has; times never
// decrease.
struct Track {
  std::string name;    // from <trk><name>, <rte><name> or the GPX file's own name; may be empty
  std::string source;  // the file name the reader was given, for messages
  // Never empty in a track a reader returns. A deque, so that a long track grows without ever
  // holding two copies of its points.
  std::deque<TrackPoint> points;
  std::vector<std::string> warnings;  // one line each, naming the file and, where known, the line
};

// Reads a GPX 1.0/1.1 file or an NMEA 0183 log, recognised by content, as a stream: memory grows
// with the fixes kept, not with the file. Errors are one line, "FILE: what" or "FILE:LINE: what":
// missing or unreadable file, more than 128 MiB, UTF-16 text, malformed XML, NMEA without one
// valid sentence, no usable fix, neither GPX nor NMEA, a time earlier than the previous fix's. A
// bad fix, sentence or line inside a good file is skipped with a warning "FILE:LINE: warning: why;
// fix skipped" ("sentence skipped", "line skipped"); past 20 warnings one last line "FILE: warning:
// N more warnings not shown" counts the rest.
Result<Track> ReadTrackFile(const std::string& path);

// The same on content already in memory; sourceName names it in messages. Any bytes are accepted.
Result<Track> ParseTrack(std::string_view content, std::string_view sourceName);

// Shortens every gap between consecutive timed fixes longer than maxGapSeconds to exactly that,
// shifting every later time by the same amount, so that idle hours are not replayed. Adds one
// warning saying how many gaps were shortened, when there was any. A negative limit counts as 0;
// NaN leaves the track unchanged.
void ShortenTimeGaps(Track& track, double maxGapSeconds = 600);

}  // namespace sitewalk
