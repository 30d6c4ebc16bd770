/*
 * Feeds GPX text to the track reader, from fixture files through ReadTrackFile and from inline
 * strings through MustParse, and compares the resulting points and warnings. Each expected point
 * carries the line its element starts on, so inline documents must keep their line breaks where
 * they are. A document that is readable apart from one bad fix must still give a track, with the
 * fault told in the warnings.
 */
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tracks/track.h"

namespace sitewalk {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr double kMay4th8h = 1714809600;  // 2024-05-04T08:00:00Z

std::string Fixture(const char* name) {
  return std::string(SITEWALK_TRACK_FIXTURES "/") + name;
}

// One row of an expected track, in the order the tests fill it in. An empty optional, written {}
// or std::nullopt, demands that the point has no such value, so a stray zero fails the test.
struct ExpectedPoint {
  int line;
  double latitude;
  double longitude;
  std::optional<double> elevation;
  std::optional<double> time;
  std::optional<double> hdop;
  std::optional<double> verticalAccuracy;
};

// Compares a whole track with its expected rows. A wrong number of points ends this helper at
// once, which keeps the loop from indexing past the shorter list, but the calling test goes on.
// Coordinates may differ by a few units in the last place, as EXPECT_DOUBLE_EQ allows; the
// optional fields must be equal exactly.
void ExpectPoints(const std::deque<TrackPoint>& points,
                  const std::vector<ExpectedPoint>& expected) {
  ASSERT_EQ(points.size(), expected.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "point " << i);
    EXPECT_EQ(points[i].line, expected[i].line);
    EXPECT_DOUBLE_EQ(points[i].latitude, expected[i].latitude);
    EXPECT_DOUBLE_EQ(points[i].longitude, expected[i].longitude);
    EXPECT_EQ(points[i].elevation, expected[i].elevation);
    EXPECT_EQ(points[i].time, expected[i].time);
    EXPECT_EQ(points[i].hdop, expected[i].hdop);
    EXPECT_EQ(points[i].verticalAccuracy, expected[i].verticalAccuracy);
  }
}

// Parses text that the test expects to be readable. A parse error is recorded as a failure and an
// empty Track is returned, so the caller's own checks still run and fail without touching a
// missing value.
Track MustParse(const std::string& content, const char* source = "t.gpx") {
  Result<Track> track = ParseTrack(content, source);
  EXPECT_TRUE(track.ok()) << track.error();
  return track.ok() ? track.value() : Track{};
}

TEST(GpxTest, ReadsGpx11TrackSegmentsInOrder) {
  Result<Track> track = ReadTrackFile(Fixture("walk_gpx11.gpx"));
  ASSERT_TRUE(track.ok()) << track.error();
  EXPECT_EQ(track->name, "Colle dell'Osservanza");
  EXPECT_EQ(track->source, Fixture("walk_gpx11.gpx"));
  EXPECT_THAT(track->warnings, IsEmpty());
  // The half second in the second point's time must survive. The fifth point has a time but no
  // elevation, and a point without dilution values gets no accuracy instead of a default.
  ExpectPoints(track->points, {
                                  {13, 44.5, 11.285, 182.4, kMay4th8h, 0.9, std::nullopt},
                                  {18, 44.50009, 11.28505, 182.6, kMay4th8h + 7.5, 1.1, 1.6 * 5},
                                  {24, 44.50018, 11.2851, 183.1, kMay4th8h + 15, {}, {}},
                                  {30, 44.50027, 11.28516, 183.5, kMay4th8h + 22, {}, {}},
                                  {31, 44.50036, 11.28522, {}, kMay4th8h + 30, {}, {}},
                              });
}

TEST(GpxTest, ReadsGpx10WithItsTopLevelName) {
  Result<Track> track = ReadTrackFile(Fixture("walk_gpx10.gpx"));
  ASSERT_TRUE(track.ok()) << track.error();
  EXPECT_EQ(track->name, "Villa Aldini loop");
  // 117000 seconds, or 32 hours 30 minutes, after kMay4th8h: 2024-05-05T16:30:00Z.
  constexpr double kMay5th1630 = 1714926600;
  ExpectPoints(track->points, {
                                  {7, 44.4992, 11.2841, 171.0, kMay5th1630, {}, {}},
                                  {13, 44.4993, 11.2842, 171.8, kMay5th1630 + 10, {}, {}},
                                  {17, 44.4994, 11.2843, 172.5, kMay5th1630 + 20, {}, {}},
                              });
}

// A file where no fix has a time is accepted as it is. A missing time is a fault just when other
// fixes have one, as a row of kBadPointCases shows.
TEST(GpxTest, ReadsATrackWithoutTimes) {
  Result<Track> track = ReadTrackFile(Fixture("planned_gpx11.gpx"));
  ASSERT_TRUE(track.ok()) << track.error();
  EXPECT_EQ(track->name, "Planned hill path");
  ExpectPoints(track->points, {
                                  {6, 44.501, 11.286, 190, {}, {}, {}},
                                  {7, 44.5015, 11.2868, 194, {}, {}, {}},
                                  {8, 44.5021, 11.2874, {}, {}, {}, {}},
                              });
}

TEST(GpxTest, ReadsARouteAsATrack) {
  Result<Track> track = ReadTrackFile(Fixture("route.gpx"));
  ASSERT_TRUE(track.ok()) << track.error();
  EXPECT_EQ(track->name, "Sculpture route");
  ExpectPoints(track->points, {
                                  {6, 44.4995, 11.284, {}, {}, {}, {}},
                                  {7, 44.5003, 11.2851, {}, {}, {}, {}},
                                  {8, 44.5011, 11.2862, {}, {}, {}, {}},
                              });
}

TEST(GpxTest, PrefersTheTrackToARouteAndSaysSo) {
  // The track itself has no name, so the one in the metadata is used. The route comes first in the
  // document and has more points, yet the track wins, and the warning counts the two route points
  // that are dropped.
  Track track = MustParse(
      "<gpx version=\"1.1\">\n"
      "<metadata><name>Export</name></metadata>\n"
      "<rte><rtept lat=\"44.49\" lon=\"11.28\"/><rtept lat=\"44.491\" lon=\"11.281\"/></rte>\n"
      "<trk><trkseg><trkpt lat=\"44.5\" lon=\"11.285\"/></trkseg></trk>\n"
      "</gpx>\n");
  EXPECT_EQ(track.name, "Export");
  ExpectPoints(track.points, {{4, 44.5, 11.285, {}, {}, {}, {}}});
  EXPECT_THAT(
      track.warnings,
      ElementsAre("t.gpx: warning: the route (2 points) is ignored; the track is replayed"));
}

TEST(GpxTest, MatchesElementsWithANamespacePrefixAndTrimsValues) {
  Track track = MustParse(
      "<?xml version=\"1.0\"?>\n"
      "<g:gpx xmlns:g=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\">\n"
      " <g:trk><g:trkseg>\n"
      "  <g:trkpt lat=\" 44.5 \" lon=\"\n11.285\"><g:ele>\n  182\n</g:ele></g:trkpt>\n"
      " </g:trkseg></g:trk>\n"
      "</g:gpx>\n");
  ExpectPoints(track.points, {{4, 44.5, 11.285, 182, {}, {}, {}}});
}

struct BadPointCase {
  const char* point;  // an element on line 4, after a good timed point on line 3
  const char* warning;
};

// Each row breaks one fix and gives the full text of its warning. An empty vdop element is a
// fault, not the same as having none. The last two rows also lack a time, yet expect just the ele
// warning, so a fix is reported once, for its bad value first. They show how a quoted value is
// made printable too: a line break turns into a question mark, and a text of 42 characters is cut
// to 32 with three dots after it.
constexpr BadPointCase kBadPointCases[] = {
    {R"(<trkpt lat="44,5" lon="11.285"><time>2024-05-04T08:00:01Z</time></trkpt>)",
     R"(t.gpx:4: warning: lat "44,5" is not a decimal number; fix skipped)"},
    {R"(<trkpt lat="95.0" lon="11.285"><time>2024-05-04T08:00:01Z</time></trkpt>)",
     R"(t.gpx:4: warning: lat "95.0" is out of range; fix skipped)"},
    {R"(<trkpt lat="44.5" lon="-180.5"><time>2024-05-04T08:00:01Z</time></trkpt>)",
     R"(t.gpx:4: warning: lon "-180.5" is out of range; fix skipped)"},
    {R"(<trkpt lat="nan" lon="11.285"><time>2024-05-04T08:00:01Z</time></trkpt>)",
     R"(t.gpx:4: warning: lat "nan" is not a decimal number; fix skipped)"},
    {R"(<trkpt lat="44.5"><time>2024-05-04T08:00:01Z</time></trkpt>)",
     R"(t.gpx:4: warning: no lon attribute; fix skipped)"},
    {R"(<trkpt lat="44.5" lon="11.285"><ele>12,5</ele><time>2024-05-04T08:00:01Z</time></trkpt>)",
     R"(t.gpx:4: warning: ele "12,5" is not a decimal number; fix skipped)"},
    {R"(<trkpt lat="44.5" lon="11.285"><time>2024-05-04 08:00:01</time></trkpt>)",
     R"(t.gpx:4: warning: time "2024-05-04 08:00:01" is not an ISO 8601 time; fix skipped)"},
    {R"(<trkpt lat="44.5" lon="11.285"><time>2024-05-04T08:00:01Z</time><hdop>-1</hdop></trkpt>)",
     R"(t.gpx:4: warning: hdop "-1" is not a number of 0 or more; fix skipped)"},
    {R"(<trkpt lat="44.5" lon="11.285"><time>2024-05-04T08:00:01Z</time><vdop/></trkpt>)",
     R"(t.gpx:4: warning: vdop "" is not a number of 0 or more; fix skipped)"},
    {R"(<trkpt lat="44.5" lon="11.285"><ele>1</ele></trkpt>)",
     R"(t.gpx:4: warning: no time, while other fixes have one; fix skipped)"},
    {R"(<trkpt lat="44.5" lon="11.285"><name>&#x7f;&#x80;)"
     R"(0123456789012345678901234567890123456789</name><ele>x&#10;y</ele></trkpt>)",
     R"(t.gpx:4: warning: ele "x?y" is not a decimal number; fix skipped)"},
    {R"(<trkpt lat="44.5" lon="11.285"><ele>0123456789012345678901234567890123456789 m</ele></trkpt>)",
     R"(t.gpx:4: warning: ele "01234567890123456789012345678901..." is not a decimal number; fix skipped)"},
};

TEST(GpxTest, SkipsABadFixWithAWarningNamingItsLine) {
  for (const BadPointCase& row : kBadPointCases) {
    SCOPED_TRACE(row.point);
    Track track = MustParse(std::string("<gpx version=\"1.1\">\n<trk><trkseg>\n"
                                        "<trkpt lat=\"44.5\" lon=\"11.285\">"
                                        "<time>2024-05-04T08:00:00Z</time></trkpt>\n") +
                            row.point + "\n</trkseg></trk></gpx>\n");
    ExpectPoints(track.points, {{3, 44.5, 11.285, {}, kMay4th8h, {}, {}}});
    EXPECT_THAT(track.warnings, ElementsAre(row.warning));
  }
}

}  // namespace
}  // namespace sitewalk
