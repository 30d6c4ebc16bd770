/*
 * Feeds NMEA logs to the track reader and checks how sentences become points: which ones merge
 * into one fix, which date a time of day gets, and which faults lead to a warning. Sentence and
 * Log build lines with a correct checksum, so a test can break one field without tripping the
 * checksum test first. Times and Lines then reduce a track to plain lists for comparison. Lines
 * are counted from 1 and include those that give no point.
 */
#include <optional>
#include <string>
#include <string_view>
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

// "$body*hh" for a body written without its checksum.
std::string Sentence(std::string_view body) {
  // The checksum is the XOR of the characters between the dollar sign and the asterisk, written as
  // two hex digits: for the body AB, 41 XOR 42 is 03, giving $AB*03. The cast keeps a negative
  // char from setting high bits, which would make sum >> 4 run past the end of kHex.
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  constexpr char kHex[] = "0123456789ABCDEF";
  return "$" + std::string(body) + "*" + kHex[sum >> 4] + kHex[sum & 15];
}

std::string Log(std::initializer_list<std::string_view> bodies) {
  std::string log;
  for (std::string_view body : bodies) log += Sentence(body) + "\n";
  return log;
}

// As a parse error gives an empty Track here, the checks of the caller fail on their own but do
// not crash. The source name t.nmea is the prefix that the expected warnings start with.
Track MustParse(const std::string& content) {
  Result<Track> track = ParseTrack(content, "t.nmea");
  EXPECT_TRUE(track.ok()) << track.error();
  return track.ok() ? track.value() : Track{};
}

std::vector<double> Times(const Track& track) {
  std::vector<double> times;
  // A point without a time shows up as -1, a value that no expected list contains.
  for (const TrackPoint& point : track.points) times.push_back(point.time.value_or(-1));
  return times;
}

std::vector<int> Lines(const Track& track) {
  std::vector<int> lines;
  for (const TrackPoint& point : track.points) lines.push_back(point.line);
  return lines;
}

TEST(NmeaTest, MergesRmcAndGgaOfOneMomentAndTakesGsaAccuracy) {
  Result<Track> track = ReadTrackFile(Fixture("walk.nmea"));
  ASSERT_TRUE(track.ok()) << track.error();
  EXPECT_EQ(track->name, "");
  EXPECT_THAT(track->warnings, IsEmpty());
  ASSERT_EQ(track->points.size(), 4u);
  // A merged point keeps the line of the first sentence of its moment, so the gaps are sentences
  // that completed a fix or gave its accuracy.
  EXPECT_THAT(Lines(*track), ElementsAre(1, 5, 8, 12));
  EXPECT_THAT(Times(*track), ElementsAre(kMay4th8h, kMay4th8h + 1, kMay4th8h + 2, kMay4th8h + 3));

  const TrackPoint& first = track->points[0];
  EXPECT_DOUBLE_EQ(first.latitude, 44.5);
  EXPECT_DOUBLE_EQ(first.longitude, 11.285);
  EXPECT_EQ(first.elevation, 182.4);
  EXPECT_EQ(first.hdop, 0.9);
  EXPECT_EQ(first.verticalAccuracy, 1.3 * kUereMeters);

  // GGA before RMC: the point is the GGA's, completed by the RMC.
  const TrackPoint& third = track->points[2];
  // NMEA writes degrees and minutes together: 4430.0012 is 44 degrees and 30.0012 minutes, that is
  // 44.5 + 0.0012 / 60 degrees.
  EXPECT_DOUBLE_EQ(third.latitude, 44.5 + 0.0012 / 60);
  EXPECT_DOUBLE_EQ(third.longitude, 11.285 + 0.0008 / 60);
  EXPECT_EQ(third.elevation, 182.7);
  EXPECT_EQ(third.hdop, 0.8);
  EXPECT_EQ(third.verticalAccuracy, 1.1 * kUereMeters);

  const TrackPoint& last = track->points[3];
  // The last fix has none of these values, so those of an earlier moment must not be carried over
  // to it.
  EXPECT_EQ(last.elevation, std::nullopt);
  EXPECT_EQ(last.hdop, std::nullopt);
  EXPECT_EQ(last.verticalAccuracy, std::nullopt);
}

TEST(NmeaTest, SkipsVoidFixesSilentlyAndBadOnesWithAWarning) {
  std::string path = Fixture("faults.nmea");
  Result<Track> track = ReadTrackFile(path);
  ASSERT_TRUE(track.ok()) << track.error();
  EXPECT_THAT(Lines(*track), ElementsAre(4, 6, 8));
  EXPECT_THAT(Times(*track), ElementsAre(kMay4th8h - 1, kMay4th8h, kMay4th8h + 2));
  EXPECT_EQ(track->points[1].elevation, 182.5);
  EXPECT_EQ(track->points[1].hdop, 1.2);
  EXPECT_THAT(
      track->warnings,
      ElementsAre(path + ":5: warning: checksum 00 does not match the sentence's 63; "
                         "sentence skipped",
                  path + ":7: warning: latitude \"9130.0012\" is out of range; fix skipped"));
}

// The sentence bodies of one log, without checksums, and the time expected for each resulting
// point. Fewer times than bodies means that some sentences merge.
struct DatingCase {
  const char* what;
  std::vector<std::string> bodies;
  std::vector<double> times;
};

TEST(NmeaTest, DatesEachFixFromTheRmcSentences) {
  // Midnight UTC at the start of 2024-05-04; kMay4th8h is 28800 seconds later.
  constexpr double kMay4th = 1714780800;
  // A GGA sentence carries a time of day but no date, so its date has to come from the RMC
  // sentences around it. In the second row the clock falls from 235959 to 000000, which puts the
  // GGA at 86400 seconds, on the next day, before any RMC says so. In the last row 080000.25 and
  // 080000.250 are one moment, so three sentences give two points.
  const DatingCase kCases[] = {
      {"a GGA before the first RMC takes its date",
       {"GPGGA,075959,4430.0000,N,01117.1000,E,1,08,1.0,182.0,M,,,,",
        "GPRMC,080000,A,4430.0001,N,01117.1001,E,1.4,,040524,,,A"},
       {kMay4th8h - 1, kMay4th8h}},
      {"a GGA past midnight without its RMC is on the next day",
       {"GPRMC,235959,A,4430.0000,N,01117.1000,E,1.4,,040524,,,A",
        "GPGGA,000000,4430.0001,N,01117.1001,E,1,08,1.0,182.0,M,,,,",
        "GPRMC,000001,A,4430.0002,N,01117.1002,E,1.4,,050524,,,A"},
       {kMay4th + 86399, kMay4th + 86400, kMay4th + 86401}},
      {"an RMC with the same time of day on another day is another fix",
       {"GPRMC,080000,A,4430.0000,N,01117.1000,E,1.4,,040524,,,A",
        "GPRMC,080000,A,4430.0001,N,01117.1001,E,1.4,,050524,,,A"},
       {kMay4th8h, kMay4th8h + 86400}},
      {"fractions of a second",
       {"GNRMC,080000.25,A,4430.0000,N,01117.1000,E,1.4,,040524,,,A",
        "GNGGA,080000.250,4430.0000,N,01117.1000,E,1,08,1.0,182.0,M,,,,",
        "GNRMC,080000.75,A,4430.0001,N,01117.1001,E,1.4,,040524,,,A"},
       {kMay4th8h + 0.25, kMay4th8h + 0.75}},
  };
  for (const DatingCase& row : kCases) {
    SCOPED_TRACE(row.what);
    std::string log;
    // These logs end their lines with CR LF while Log uses a bare LF, so both endings are covered.
    for (const std::string& body : row.bodies) log += Sentence(body) + "\r\n";
    Track track = MustParse(log);
    EXPECT_THAT(Times(track), ::testing::ElementsAreArray(row.times));
    EXPECT_THAT(track.warnings, IsEmpty());
  }
}

TEST(NmeaTest, WithoutAnyRmcTimesAreTimesOfDayFrom1970) {
  Track track = MustParse(Log({"GPGGA,235959,4430.0000,N,01117.1000,E,1,08,1.0,182.0,M,,,,",
                               "GPGGA,000001,4430.0001,N,01117.1001,E,1,08,1.0,182.0,M,,,,"}));
  // 235959 is second 86399 of the day. The next time, 000001, is earlier in the day and so counts
  // as the following one: 86400 + 1 = 86401.
  EXPECT_THAT(Times(track), ElementsAre(86399, 86401));
  EXPECT_THAT(track.warnings,
              ElementsAre("t.nmea: warning: no RMC sentence gives the date; times are taken as "
                          "times of day from 1970-01-01"));
}

TEST(NmeaTest, RecognisesALogThatStartsInTheMiddleOfASentence) {
  // The first line has lost its opening $G. It costs one warning and no point, and the log is
  // still recognised by the whole sentence after it.
  std::string log = "PRMC,080000,A,4430.0000,N,01117.1000,E,1.4,,040524,,,A*61\n" +
                    Log({"GPRMC,080001,A,4430.0001,N,01117.1001,E,1.4,,040524,,,A"});
  Track track = MustParse(log);
  EXPECT_THAT(Lines(track), ElementsAre(2));
  EXPECT_THAT(track.warnings, ElementsAre("t.nmea:1: warning: not an NMEA sentence; line skipped"));
}

TEST(NmeaTest, AcceptsALowerCaseChecksumAndIgnoresOtherSentences) {
  Track track = MustParse(
      "$GPRMC,080000.00,A,4430.0000,N,01117.1000,E,2.7,45.0,040524,,,A*61\n"
      "$GPGSV,3,1,10,02,45,110,40,05,30,200,38,12,60,300,42,15,15,045,30*70\n"
      "$PGRME,15.0,M,45.0,M,25.0,M*1c\n"
      "$GPGGA,080001.00,4430.0006,N,01117.1004,E,1,09,1.0,182.5,M,45.1,M,,*65\n"
      "$GPVTG,45.0,T,,M,2.7,N,5.0,K,A*3c\n");
  EXPECT_THAT(Lines(track), ElementsAre(1, 4));
  EXPECT_THAT(track.warnings, IsEmpty());
}

struct BadSentenceCase {
  std::string line;  // on line 2, between two good fixes
  const char* warning;
};

TEST(NmeaTest, SkipsABadSentenceWithAWarningNamingItsLine) {
  // Most rows go through Sentence so that their checksum is right and the fault in the field is
  // what gets reported; the rows about a missing or malformed checksum and the overlong line are
  // written out raw. Some faults lie in the value and not the form: 4460.0000 has 60 minutes,
  // 18030.0000 is 180 degrees and 30 minutes, and 290223 is 29 February of a year that is no leap
  // year. The end of each warning tells whether a fix, a sentence or a line was dropped.
  const BadSentenceCase kCases[] = {
      {Sentence("GPRMC,08000,A,4430.0000,N,01117.1000,E,1.4,,040524,,,A"),
       R"(t.nmea:2: warning: time "08000" is not hhmmss.ss; fix skipped)"},
      {Sentence("GPRMC,0800.5,A,4430.0000,N,01117.1000,E,1.4,,040524,,,A"),
       R"(t.nmea:2: warning: time "0800.5" is not hhmmss.ss; fix skipped)"},
      {Sentence("GPRMC,080000.5,X,4430.0000,N,01117.1000,E,1.4,,040524,,,A"),
       R"(t.nmea:2: warning: status "X" is neither A nor V; fix skipped)"},
      {Sentence("GPRMC,080000.5,A,4430.0000,N,01117.1000,E,1.4,,290223,,,A"),
       R"(t.nmea:2: warning: date "290223" is not a valid ddmmyy date; fix skipped)"},
      {Sentence("GPRMC,080000.5,A,4430.0000,X,01117.1000,E,1.4,,040524,,,A"),
       R"(t.nmea:2: warning: latitude hemisphere "X" is neither N nor S; fix skipped)"},
      {Sentence("GPRMC,080000.5,A,4460.0000,N,01117.1000,E,1.4,,040524,,,A"),
       R"(t.nmea:2: warning: latitude "4460.0000" is out of range; fix skipped)"},
      {Sentence("GPRMC,080000.5,A,4430.0000,N,18030.0000,W,1.4,,040524,,,A"),
       R"(t.nmea:2: warning: longitude "18030.0000" is out of range; fix skipped)"},
      {Sentence("GPRMC,080000.5,A,44.5,N,01117.1000,E,1.4,,040524,,,A"),
       R"(t.nmea:2: warning: latitude "44.5" is not degrees and minutes; fix skipped)"},
      {Sentence("GPRMC,080000.5,A,,,01117.1000,E,1.4,,040524,,,A"),
       R"(t.nmea:2: warning: no latitude; fix skipped)"},
      {Sentence("GPGGA,080000.5,4430.0000,N,01117.1000,E,x,08,1.0,182.0,M,,,,"),
       R"(t.nmea:2: warning: fix quality "x" is not a digit; fix skipped)"},
      {Sentence("GPGGA,080000.5,4430.0000,N,01117.1000,E,1,08,abc,182.0,M,,,,"),
       R"(t.nmea:2: warning: HDOP "abc" is not a number of 0 or more; fix skipped)"},
      {Sentence("GPGGA,080000.5,4430.0000,N,01117.1000,E,1,08,1.0,1e3,M,,,,"),
       R"(t.nmea:2: warning: altitude "1e3" is not a decimal number; fix skipped)"},
      {Sentence("GPRMC,080000.5,A"),
       R"(t.nmea:2: warning: GPRMC with 2 fields, at least 9 expected; sentence skipped)"},
      {Sentence("GPGSA,A,3,02,05,12,15,18,24,25,29,31,,,,1.6,0.9,-1.3"),
       R"(t.nmea:2: warning: VDOP "-1.3" is not a number of 0 or more; sentence skipped)"},
      {"$GPRMC,080000.5,A,4430.0000,N,01117.1000,E,1.4,,040524,,,A",
       R"(t.nmea:2: warning: no checksum; sentence skipped)"},
      {"$GPRMC,080000.5,A,4430.0000,N,01117.1000,E,1.4,,040524,,,A*G1",
       R"(t.nmea:2: warning: checksum "G1" is not two hex digits; sentence skipped)"},
      {Sentence("GPRMC,080000.5,A,4430.0000,N,01117.1000,E,1.4,,040524,,,A\x01"),
       R"(t.nmea:2: warning: character outside printable ASCII; sentence skipped)"},
      {std::string(300, 'x'),
       R"(t.nmea:2: warning: 300 characters, too long for a sentence; line skipped)"},
  };
  for (const BadSentenceCase& row : kCases) {
    SCOPED_TRACE(row.line);
    // The row stands between fixes at 08:00:00 and 08:00:01, and both must survive it. The last
    // sentence has no line end, so a final line without one must be read as well.
    Track track = MustParse(Sentence("GPRMC,080000,A,4430.0000,N,01117.1000,E,1.4,,040524,,,A") +
                            "\n" + row.line + "\n" +
                            Sentence("GPRMC,080001,A,4430.0001,N,01117.1001,E,1.4,,040524,,,A"));
    EXPECT_THAT(Lines(track), ElementsAre(1, 3));
    EXPECT_THAT(track.warnings, ElementsAre(row.warning));
  }
}

TEST(NmeaTest, CountsTheWarningsItLeavesOut) {
  std::string log = Log({"GPRMC,080000,A,4430.0000,N,01117.1000,E,1.4,,040524,,,A"});
  for (int i = 0; i < 25; ++i) log += "$GPRMC,080001*00\n";
  Track track = MustParse(log);
  ASSERT_EQ(track.warnings.size(), 21u);
  // The sentence also has too few fields for an RMC, yet the checksum is what gets reported, so it
  // is tested before the fields.
  EXPECT_EQ(track.warnings[0],
            "t.nmea:2: warning: checksum 00 does not match the sentence's 6E; sentence skipped");
  EXPECT_EQ(track.warnings[20], "t.nmea: warning: 5 more warnings not shown");
}

}  // namespace
}  // namespace sitewalk
