/*
 * Fixes the exact error text for tracks that cannot be used. A table drives the in-memory parser
 * through wrong formats, malformed XML, exceeded limits, missing fixes and reversed time. A
 * fixture with its own temporary directory covers what needs a real file: one that is missing, a
 * directory, one over the size limit, and one whose many tiny elements must not make memory grow.
 */
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tracks/track.h"

namespace sitewalk {
namespace {

using namespace std::string_literals;

// One row of the table: `what` labels a failure, `source` is the file name given to the parser,
// and `error` is the whole expected message. The content is a std::string because some rows hold
// NUL bytes, which the s suffix on their literals preserves.
struct ErrorCase {
  const char* what;
  std::string content;
  const char* source;
  const char* error;
};

// An element nested `depth` deep inside <gpx>.
std::string DeepGpx(int depth) {
  std::string gpx = "<gpx>";
  for (int i = 0; i < depth; ++i) gpx += "<x>";
  for (int i = 0; i < depth; ++i) gpx += "</x>";
  return gpx + "</gpx>";
}

std::string Repeated(std::string_view head, std::string_view part, int count) {
  std::string text(head);
  for (int i = 0; i < count; ++i) text += part;
  return text;
}

// The version attribute comes on top of `count`, so 65 gives 66 attributes against a limit of 64.
// Each value holds a '>' that must not be taken for the end of the tag, and the line break after
// the version shows that the error names the line where the element starts.
std::string ManyAttributes(int count) {
  std::string gpx = "<gpx version=\"1.1\"\n  ";
  for (int i = 0; i < count; ++i) gpx += "a" + std::to_string(i) + "='x>' ";
  return gpx + "/>";
}

const ErrorCase kErrorCases[] = {
    {"empty", "", "t.gpx", "t.gpx: empty file"},
    {"white space only", " \r\n\t\n", "t.gpx", "t.gpx: empty file"},
    {"plain text", "lat,lon\n44.5,11.285\n", "t.csv", "t.csv: neither GPX nor NMEA 0183"},
    {"binary", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, "t.png", "t.png: neither GPX nor NMEA 0183"},
    {"UTF-16 with a byte order mark", "\xFF\xFE<\0g\0p\0x\0>\0"s, "t.gpx",
     "t.gpx: UTF-16 (little-endian) text; tracks are read as UTF-8 or ASCII"},
    {"UTF-16 without one", "\0$\0G\0P\0R\0M\0C"s, "t.nmea",
     "t.nmea: UTF-16 (big-endian) text; tracks are read as UTF-8 or ASCII"},
    {"another XML", "<?xml version=\"1.0\"?>\n<kml><Document/></kml>\n", "t.kml",
     "t.kml:2: neither GPX nor NMEA 0183: XML whose root element is <kml>"},
    {"unclosed element", "<gpx version=\"1.1\">\n<trk>\n<trkseg>\n", "t.gpx",
     "t.gpx:3: malformed XML: unexpected content"},
    {"mismatched end tag", "<gpx>\n<trk>\n</trkseg>\n</gpx>\n", "t.gpx",
     "t.gpx:2: malformed XML: mismatched end tag"},
    {"bad attribute", "<gpx>\n<trk><trkseg><trkpt lat=44.5 lon=\"11.285\"/></trkseg></trk>\n</gpx>",
     "t.gpx", "t.gpx:2: malformed XML: bad or repeated attribute"},
    {"repeated attribute", "<gpx>\n<wpt lat=\"44.5\" lat=\"44.6\" lon=\"11.285\"/>\n</gpx>",
     "t.gpx", "t.gpx:2: malformed XML: bad or repeated attribute"},
    {"nested too deeply", DeepGpx(200), "t.gpx",
     "t.gpx:1: malformed XML: elements nested too deeply"},
    {"reference to a control character",
     "<gpx>\n<trk><trkseg><trkpt lat=\"44.5\" lon=\"11.285\">\n<name>&#1;</name>"
     "</trkpt></trkseg></trk></gpx>",
     "t.gpx", "t.gpx:3: malformed XML: character reference to a character XML does not allow"},
    {"NUL byte", "<gpx>\n<trk>\0</trk>\n</gpx>"s, "t.gpx", "t.gpx:2: malformed XML: NUL byte"},
    {"entity bomb",
     "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n"
     " <!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n]>\n"
     "<gpx version=\"1.1\"><trk><name>&lol2;</name></trk></gpx>\n",
     "t.gpx",
     "t.gpx:2: <!DOCTYPE> and other declarations are not allowed in GPX; entities are never "
     "expanded"},
    {"too many attributes, some values holding '>'", ManyAttributes(65), "t.gpx",
     "t.gpx:1: more than 64 attributes in one element"},
    {"too many elements", Repeated("<gpx>\n", "<trk/>", 2'000'000), "t.gpx",
     "t.gpx:2: more than 2000000 XML elements and attributes; a GPX file this large is not read"},
    {"no track or route", "<gpx version=\"1.1\" creator=\"x\"/>", "t.gpx",
     "t.gpx: no usable fix: no track or route points"},
    {"one waypoint", "<gpx version=\"1.1\"><wpt lat=\"44.5\" lon=\"11.285\"/></gpx>", "t.gpx",
     "t.gpx: no usable fix: 1 waypoint but no track or route points"},
    {"only bad points",
     "<gpx version=\"1.1\">\n<trk><trkseg>\n<trkpt lat=\"95.0\" lon=\"11.285\"/>\n"
     "<trkpt lat=\"44.5\" lon=\"11,285\"/>\n</trkseg></trk></gpx>\n",
     "t.gpx", "t.gpx: no usable fix: 2 skipped, the first at line 3: lat \"95.0\" is out of range"},
    {"GPX time backwards",
     "<gpx version=\"1.1\">\n<trk><trkseg>\n"
     "<trkpt lat=\"44.5\" lon=\"11.285\"><time>2024-05-04T08:00:10Z</time></trkpt>\n"
     "<trkpt lat=\"44.5\" lon=\"11.285\"><time>2024-05-04T10:00:05.5+02:00</time></trkpt>\n"
     "</trkseg></trk></gpx>\n",
     "t.gpx",
     "t.gpx:4: time goes backwards: 2024-05-04T08:00:05.500Z is before 2024-05-04T08:00:10Z at "
     "line 3"},
    {"NMEA with no valid sentence",
     "$GPRMC,080010,A,4430.0000,N,01117.1000,E,1.4,,040524,,,A*52\r\n$GPGGA,080010\r\n", "t.nmea",
     "t.nmea: malformed NMEA: no valid sentence; 2 skipped, the first at line 1: checksum 52 does "
     "not match the sentence's 51"},
    {"NMEA with void fixes only",
     "$GPRMC,080000,V,,,,,,,040524,,,N*5C\n$GPGGA,080000,,,,,0,00,99.9,,,,,,*79\n", "t.nmea",
     "t.nmea: no usable fix: 2 of 2 RMC and GGA sentences report no fix"},
    {"NMEA with void and bad fixes",
     "$GPRMC,080000,V,,,,,,,040524,,,N*5C\n"
     "$GPRMC,080000,A,9130.0000,N,01117.1000,E,1.4,,040524,,,A*58\n",
     "t.nmea",
     "t.nmea: no usable fix: 1 of 2 RMC and GGA sentences report no fix; 1 skipped, the first at "
     "line 2: latitude \"9130.0000\" is out of range"},
    {"NMEA without position sentences", "$GPGSV,1,1,01,02,45,110,40*4F\n", "t.nmea",
     "t.nmea: no usable fix: no RMC or GGA sentence"},
    {"NMEA time backwards",
     "$GPRMC,080010,A,4430.0000,N,01117.1000,E,1.4,,040524,,,A*51\n"
     "$GPRMC,080005,A,4430.0001,N,01117.1001,E,1.4,,040524,,,A*55\n",
     "t.nmea",
     "t.nmea:2: time goes backwards: 2024-05-04T08:00:05Z is before 2024-05-04T08:00:10Z at line "
     "1"},
};

TEST(TrackErrorsTest, EachBadInputGivesOneLineNamingFileAndLine) {
  for (const ErrorCase& row : kErrorCases) {
    SCOPED_TRACE(row.what);
    // The content goes in as a string with its length, so embedded NUL bytes reach the parser.
    Result<Track> track = ParseTrack(row.content, row.source);
    ASSERT_FALSE(track.ok());
    EXPECT_EQ(track.error(), row.error);
  }
}

class TrackFileErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of this fixture do not share a directory.
    directory_ =
        std::filesystem::temp_directory_path() /
        ("tracks_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::filesystem::path directory_;
};

TEST_F(TrackFileErrorsTest, MissingDirectoryAndOversizedFilesAreRefused) {
  std::string missing = (directory_ / "missing.gpx").string();
  EXPECT_EQ(ReadTrackFile(missing).error(), missing + ": cannot open: No such file or directory");

  // On Linux a directory can be opened for reading and only the read fails, hence "cannot read"
  // here but "cannot open" above.
  std::string folder = directory_.string();
  EXPECT_EQ(ReadTrackFile(folder).error(), folder + ": cannot read: Is a directory");

  std::filesystem::path huge = directory_ / "huge.nmea";
  std::fclose(std::fopen(huge.c_str(), "wb"));
  // One byte over the limit: 134217728 + 1. Resizing extends the empty file without writing its
  // content, so the test stays quick.
  std::filesystem::resize_file(huge, (std::uintmax_t{128} << 20) + 1);
  EXPECT_EQ(ReadTrackFile(huge.string()).error(),
            huge.string() + ": larger than 128 MiB, not read");
}

}  // namespace
}  // namespace sitewalk

namespace sitewalk {
namespace {

// On Linux ru_maxrss is in KiB. It is the highest value the process has reached and does not fall
// when memory is freed, so the difference of two readings shows growth beyond the earlier peak.
long PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Tiny elements once cost a few hundred bytes each while the file was read; read as a stream they
// cost nothing that stays.
TEST_F(TrackFileErrorsTest, ManyTinyElementsTakeNoMoreMemoryThanTheirFile) {
  std::filesystem::path file = directory_ / "tiny.gpx";
  {
    // Elements go straight to the stream, as a string of all 7.6 MB would raise the peak before
    // the first reading. The inner scope closes the file before it is read. The count stays below
    // the 2,000,000 element limit, so the expected error is the missing points.
    std::ofstream out(file, std::ios::binary);
    out << "<gpx>\n";
    for (int i = 0; i < 1'900'000; ++i) out << "<a/>";
    out << "\n</gpx>\n";
  }
  long before = PeakResidentKiB();
  Result<Track> track = ReadTrackFile(file.string());
  long grown = PeakResidentKiB() - before;
  EXPECT_EQ(track.error(), file.string() + ": no usable fix: no track or route points");
  // The bound is 32 MiB. Spread over 1.9 million elements that is under 18 bytes each, so keeping
  // even a small record per element would break it.
  EXPECT_LT(grown, 32 << 10) << "KiB more at the peak, for a file of "
                             << std::filesystem::file_size(file) / 1024 << " KiB";
}

}  // namespace
}  // namespace sitewalk
