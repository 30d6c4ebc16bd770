/*
 * Parses five contents under three file names each, showing that the name has no say in the
 * format. Both samples hold one fix at the same instant, so a single set of expectations serves
 * every combination.
 */
#include <string>

#include <gtest/gtest.h>

#include "tracks/track.h"

namespace sitewalk {
namespace {

constexpr char kGpx[] =
    "<gpx version=\"1.1\"><trk><trkseg>"
    "<trkpt lat=\"44.5\" lon=\"11.285\"><time>2024-05-04T08:00:00Z</time></trkpt>"
    "</trkseg></trk></gpx>\n";
constexpr char kNmea[] = "$GPRMC,080000.00,A,4430.0000,N,01117.1000,E,2.7,45.0,040524,,,A*61\r\n";

TEST(TrackReaderTest, RecognisesTheFormatByContentNotByName) {
  const std::string kUtf8Bom = "\xEF\xBB\xBF";
  // A byte order mark or leading blank space must not hide the start of either format.
  const std::string kContents[] = {kGpx, kNmea, kUtf8Bom + kGpx, kUtf8Bom + kNmea,
                                   "\n\n  " + std::string(kNmea)};
  for (const std::string& content : kContents) {
    SCOPED_TRACE(content);
    for (const char* name : {"walk.gpx", "walk.nmea", "walk"}) {
      Result<Track> track = ParseTrack(content, name);
      ASSERT_TRUE(track.ok()) << track.error();
      ASSERT_EQ(track->points.size(), 1u);
      EXPECT_EQ(track->points[0].time, 1714809600);
      EXPECT_EQ(track->source, name);
    }
  }
}

}  // namespace
}  // namespace sitewalk
