/*
 * Runs the sitewalk program from end to end and compares its exit status, output and error text.
 * LongNamedSites writes a two-waypoint GPX walk, has the program itself turn it into a site file,
 * and the tests then feed that file to the study and zones commands. The first site's name is long
 * and full of quotes, so column positions show whether the tables stay aligned, and repeated runs
 * show whether the job count changes anything.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "run_command.h"

namespace sitewalk {
namespace {

using testing::CommandResult;
using ::testing::HasSubstr;
using testing::RunSitewalk;
using testing::ScratchDirectory;

// A raw string keeps the double quotes without escapes. The name goes into the GPX text unescaped,
// so it must hold no "<" or "&".
constexpr const char* kLongName = R"(Bow Bridge over the "Long" Water, 'stone' {1})";

// A site file whose first site has a name with spaces, quotes and more than 16 characters.
std::string LongNamedSites(const ScratchDirectory& scratch) {
  const std::string gpx = scratch.path() + "/walk.gpx";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // command below opens it.
  std::ofstream(gpx) << R"(<gpx version="1.1">
<wpt lat="44.5000" lon="11.2800"><name>)"
                     << kLongName << R"(</name></wpt>
<wpt lat="44.5010" lon="11.2800"><name>Bench</name></wpt></gpx>)";
  const CommandResult made = RunSitewalk({"sites", "from-gpx", gpx});
  EXPECT_EQ(made.exitCode, 0) << made.err;
  const std::string sites = scratch.path() + "/walk.geojson";
  std::ofstream(sites) << made.out;
  return sites;
}

// Where `column` starts in `line`, counted in characters of the terminal.
size_t Column(const std::string& line, const std::string& column) {
  const std::string before = line.substr(0, line.find(column));
  size_t width = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: a two-byte letter such as
  // C3 A9 adds 1. If the column text is absent, the width is that of the whole line.
  for (unsigned char c : before) width += (c & 0xC0) != 0x80;
  return width;
}

TEST(StudyCommand, ASiteFileIsStudiedAlongItsOwnWalkAlikeForAnyNumberOfJobs) {
  ScratchDirectory scratch;
  const std::string sites = LongNamedSites(scratch);
  const CommandResult alone =
      RunSitewalk({"study", "--sites", sites, "--runs", "4", "--jobs", "1", "--no-progress"});
  ASSERT_EQ(alone.exitCode, 0) << alone.err;
  EXPECT_THAT(alone.out, HasSubstr(kLongName));
  EXPECT_THAT(alone.out, HasSubstr("Bench"));
  const std::vector<std::string> lines = alone.OutLines();
  ASSERT_GE(lines.size(), 4u);
  for (size_t i = 2; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_EQ(Column(lines[i], "%"), Column(lines[1], "shown") + 4);
  }
  for (const char* jobs : {"2", "3", "8"}) {
    const CommandResult parallel =
        RunSitewalk({"study", "--sites", sites, "--runs", "4", "--jobs", jobs, "--no-progress"});
    EXPECT_EQ(parallel.exitCode, 0) << jobs << ": " << parallel.err;
    EXPECT_EQ(parallel.out, alone.out) << jobs;
  }
}

TEST(StudyCommand, AWalkThatEntersNoZoneIsOneLineAndStatusTwo) {
  ScratchDirectory scratch;
  const std::string sites = LongNamedSites(scratch);
  for (const char* jobs : {"1", "4"}) {
    // Progress is left on here, so the exact match on the error text also shows that none is
    // printed before the walk is turned down.
    const CommandResult study =
        RunSitewalk({"study", "--sites", sites, "--route", "park", "--runs", "2", "--jobs", jobs});
    EXPECT_EQ(study.exitCode, 2) << jobs;
    EXPECT_EQ(study.err,
              "sitewalk: the walk enters no zone of the site table, so there is nothing to "
              "study\n");
    EXPECT_EQ(study.out, "");
  }
}

TEST(ZonesCommand, ASiteFileTableKeepsItsColumnsForLongNamesAndShowsNoDeclaredCells) {
  ScratchDirectory scratch;
  const CommandResult zones = RunSitewalk({"zones", "--sites", LongNamedSites(scratch)});
  ASSERT_EQ(zones.exitCode, 0) << zones.err;
  const std::vector<std::string> lines = zones.OutLines();
  ASSERT_EQ(lines.size(), 3u) << zones.out;
  EXPECT_THAT(lines[0], ::testing::EndsWith("coordinates               cell18 of coords"));
  for (size_t i = 1; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    // Both waypoints lie in zones whose tokens begin with 477fd41, so one search text finds the
    // zone column in either row.
    EXPECT_EQ(Column(lines[i], "477fd41"), Column(lines[0], "zone"));
    EXPECT_EQ(Column(lines[i], "inside"), Column(lines[0], "coordinates"));
  }
}

}  // namespace
}  // namespace sitewalk
