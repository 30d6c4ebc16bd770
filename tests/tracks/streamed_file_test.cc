/*
 * Checks that a track read from disk in blocks comes out the same as one parsed from a single
 * string. Two builders make long NMEA and GPX texts with deliberate defects; the test writes each
 * to a temporary directory, reads it both ways and compares the warnings and the points.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "tracks/track.h"

namespace sitewalk {
namespace {

// The checksum is the XOR of the characters between '$' and '*', written as two hex digits; the
// cast keeps a negative char from setting bits above the low eight.
std::string NmeaSentence(const std::string& body) {
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  return fmt::format("${}*{:02X}\r\n", body, sum);
}

// Far more than one block of the file reader, with lines, elements and bad fixes across the
// boundaries of its blocks, and one line far too long for a sentence.
std::string LongNmea() {
  std::string log;
  for (int second = 0; second < 3000; ++second) {
    log +=
        NmeaSentence(fmt::format("GPRMC,08{:02d}{:02d}.00,A,4430.{:04d},N,01117.1000,E,1.4,,"
                                 "040524,,,A",
                                 second / 60 % 60, second % 60, second % 10000));
    // True at seconds 0, 700, 1400, 2100 and 2800, so a broken sentence and a line of 70001
    // characters interrupt the log five times.
    if (second % 700 == 0) log += "$GPGGA,garbage\r\n" + std::string(70000, ' ') + "x\n";
  }
  return log;
}

// The two leading newlines shift the line numbers, and the six points at multiples of 500 carry
// the longitude "x".
std::string LongGpx() {
  std::string gpx =
      "\n\n<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><trk><name>Long</name><trkseg>\n";
  for (int second = 0; second < 3000; ++second) {
    gpx += fmt::format(
        "<trkpt lat=\"44.5{:04d}\" lon=\"{}\"><time>2024-05-04T08:{:02d}:{:02d}Z</time></trkpt>\n",
        second, second % 500 == 0 ? "x" : "11.285", second / 60 % 60, second % 60);
  }
  return gpx + "</trkseg></trk></gpx>\n";
}

TEST(StreamedFileTest, AFileReadsAsTheSameContentInMemory) {
  std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("streamed_file_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(directory);
  for (const auto& [name, content] :
       {std::pair{"long.nmea", LongNmea()}, {"long.gpx", LongGpx()}}) {
    SCOPED_TRACE(name);
    std::string path = (directory / name).string();
    // The temporary stream dies at the end of this statement, which flushes and closes the file
    // before it is read back.
    std::ofstream(path, std::ios::binary) << content;
    Result<Track> fromFile = ReadTrackFile(path);
    // The path doubles as the source name, so warnings that quote it can match word for word.
    Result<Track> inMemory = ParseTrack(content, path);
    ASSERT_TRUE(fromFile.ok()) << fromFile.error();
    ASSERT_TRUE(inMemory.ok()) << inMemory.error();
    EXPECT_GT(content.size(), std::size_t{200} << 10);
    EXPECT_EQ(fromFile->warnings, inMemory->warnings);
    ASSERT_EQ(fromFile->points.size(), inMemory->points.size());
    for (std::size_t i = 0; i < fromFile->points.size(); ++i) {
      ASSERT_EQ(fromFile->points[i].line, inMemory->points[i].line) << "point " << i;
      ASSERT_EQ(fromFile->points[i].time, inMemory->points[i].time) << "point " << i;
      ASSERT_EQ(fromFile->points[i].latitude, inMemory->points[i].latitude) << "point " << i;
    }
    EXPECT_FALSE(fromFile->warnings.empty());
  }
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace sitewalk
