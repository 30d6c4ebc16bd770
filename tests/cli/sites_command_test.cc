/*
 * Runs the sitewalk program with site files: exported from the built-in table, made from GPX
 * waypoints, or written by hand. Most tests form a chain, in which the output of one command is
 * saved with WriteFile and given to the next, so writer and reader are checked against each other.
 * What counts is the log of the tour or walk, the printed zones, and the single error line for a
 * file that is refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_command.h"

namespace sitewalk {
namespace {

using testing::CommandResult;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::RunSitewalk;
using testing::ScratchDirectory;

const std::string kSiteFixtures = SITEWALK_SITE_FIXTURES;

// Returns the full path, ready to be used as an argument. The stream is a temporary that closes at
// the end of its statement, so the text is on disk before a program reads it.
std::string WriteFile(const ScratchDirectory& scratch, const std::string& name,
                      const std::string& text) {
  const std::string path = scratch.path() + "/" + name;
  std::ofstream(path) << text;
  return path;
}

// Covers both routes with both controllers, four pairs of tours, and compares their complete logs.
// A field lost or rounded in the export would show as a different line.
TEST(SitesCommand, TheExportedTableToursExactlyAsTheBuiltInOne) {
  ScratchDirectory scratch;
  const CommandResult exported = RunSitewalk({"sites", "export"});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  const std::string sites = WriteFile(scratch, "park.geojson", exported.out);
  for (const char* route : {"park", "town"}) {
    for (const char* controller : {"plane", "coordinates"}) {
      SCOPED_TRACE(std::string(route) + " " + controller);
      const CommandResult builtIn =
          RunSitewalk({"tour", "--route", route, "--controller", controller});
      const CommandResult fromFile =
          RunSitewalk({"tour", "--route", route, "--controller", controller, "--sites", sites});
      ASSERT_EQ(builtIn.exitCode, 0) << builtIn.err;
      ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err;
      // Without this, two logs that both placed nothing would count as equal.
      EXPECT_THAT(builtIn.out, HasSubstr(" placed at "));
      EXPECT_EQ(fromFile.out, builtIn.out);
    }
  }
}

TEST(SitesCommand, AStartingFileFromWaypointsStatesItsDefaultsAndReadsBack) {
  ScratchDirectory scratch;
  const CommandResult made = RunSitewalk({"sites", "from-gpx", kSiteFixtures + "/waypoints.gpx"});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  const nlohmann::json file = nlohmann::json::parse(made.out);
  std::vector<std::string> names;
  for (const auto& feature : file["features"]) names.push_back(feature["properties"]["name"]);
  EXPECT_THAT(names, ElementsAre("Fountain", "Bench", "Oak/Old"));
  // The third waypoint is the telling one: its name, "Oak/Old", has a slash, which a model file
  // name may not contain, so the model becomes "Oak_Old.glb" while the name stays as it was.
  const nlohmann::json& oak = file["features"][2]["properties"];
  EXPECT_EQ(oak["zones"], nlohmann::json({"477fd41c1c"}));
  EXPECT_EQ(oak["plane"]["distance"], 5);
  EXPECT_EQ(oak["coordinates"],
            nlohmann::json({{"height", 0}, {"turned", false}, {"scaleIncrement", nullptr}}));
  EXPECT_EQ(oak["model"], "Oak_Old.glb");
  EXPECT_TRUE(oak["sound"].is_null());

  const std::string sites = WriteFile(scratch, "walk.geojson", made.out);
  const CommandResult zones = RunSitewalk({"zones", "--sites", sites});
  ASSERT_EQ(zones.exitCode, 0) << zones.err;
  // Three sites give four lines, so index 3 is the last site, the oak, and it is safe to index
  // only after this check.
  ASSERT_EQ(zones.OutLines().size(), 4u) << zones.out;
  EXPECT_THAT(zones.OutLines()[3], HasSubstr("477fd41c1c  inside"));
  EXPECT_THAT(zones.out, ::testing::Not(HasSubstr("differs")));
}

// The walker stands for a minute at 44.5000 and again at 44.5020, then walks on to 44.5040. The
// legs between are about 111 m a minute, a walking pace. The third site of the file, the bench,
// must not show up on this path.
TEST(SitesCommand, AHandMadeParkToursAlongARecordedWalk) {
  ScratchDirectory scratch;
  const std::string track = WriteFile(scratch, "walk.gpx", R"(<?xml version="1.0"?>
<gpx version="1.1" xmlns="http://www.topografix.com/GPX/1/1"><trk><trkseg>
<trkpt lat="44.4990" lon="11.2800"><time>2026-05-16T09:00:00Z</time></trkpt>
<trkpt lat="44.5000" lon="11.2800"><time>2026-05-16T09:01:00Z</time></trkpt>
<trkpt lat="44.5000" lon="11.2800"><time>2026-05-16T09:02:00Z</time></trkpt>
<trkpt lat="44.5020" lon="11.2810"><time>2026-05-16T09:04:00Z</time></trkpt>
<trkpt lat="44.5020" lon="11.2810"><time>2026-05-16T09:05:00Z</time></trkpt>
<trkpt lat="44.5040" lon="11.2810"><time>2026-05-16T09:07:00Z</time></trkpt>
</trkseg></trk></gpx>)");
  const CommandResult run = RunSitewalk({"run", "--track", track, "--fresh-settings", "--sites",
                                         kSiteFixtures + "/three_sites.geojson"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> shown;
  for (const std::string& line : run.OutLines()) {
    if (line.starts_with("ARobjPlacement: Obj ") || line.ends_with(" destroyed")) {
      // Cuts the position off a placement line. A "destroyed" line has no " placed at ", so find
      // gives npos and substr keeps the line whole.
      shown.push_back(line.substr(0, line.find(" placed at ")));
    }
  }
  EXPECT_THAT(shown, ElementsAre("ARobjPlacement: Obj Fountain", "ARobjPlacement: Obj Oak",
                                 "ARobjPlacement: obj Fountain (clone) destroyed",
                                 "ARobjPlacement: obj Oak (clone) destroyed"));
}

TEST(SitesCommand, ATourOfAHandMadeParkWithoutARouteShowsEachSiteOnceInWalkOrder) {
  const CommandResult tour =
      RunSitewalk({"tour", "--sites", kSiteFixtures + "/three_sites.geojson"});
  ASSERT_EQ(tour.exitCode, 0) << tour.err;
  // A vector and not a set, because order and repeats matter here: a site placed twice would add
  // an element and fail the match.
  std::vector<std::string> placed;
  for (const std::string& line : tour.OutLines()) {
    if (line.starts_with("ARobjPlacement: Obj ") && line.find(" placed at ") != std::string::npos)
      placed.push_back(line.substr(0, line.find(" placed at ")));
  }
  EXPECT_THAT(placed, ElementsAre("ARobjPlacement: Obj Fountain", "ARobjPlacement: Obj Bench",
                                  "ARobjPlacement: Obj Oak"));
}

// The model climbs out of the site file's folder with "..", which is refused while the file is
// read. The message names the feature by index and name, and must be the same whichever command
// reads the file.
TEST(SitesCommand, ABadSiteFileIsOneLineAndStatusTwoForEveryCommand) {
  ScratchDirectory scratch;
  const std::string bad = WriteFile(scratch, "bad.geojson", R"({"type": "FeatureCollection",
    "features": [{"type": "Feature", "geometry": {"type": "Point", "coordinates": [11.28, 44.5]},
                  "properties": {"name": "Fountain", "model": "../../x.glb"}}]})");
  const std::string expected = "sitewalk: " + bad +
                               ": feature 0 (Fountain): property model: expected a plain file "
                               "name in the site file's folder (no '/', '\\', ':', '?', '#', '%' "
                               "or '..')\n";
  // The run command also needs a track and gets the bad site file itself. The expected error is
  // still the one about the site, so the site file has to be reported before the track.
  for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
           {"tour"}, {"zones"}, {"study", "--runs", "1"}, {"run", "--track", bad}, {"live"}}) {
    SCOPED_TRACE(command[0]);
    std::vector<std::string> arguments = command;
    arguments.insert(arguments.end(), {"--sites", bad});
    const CommandResult result = RunSitewalk(arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, expected);
    EXPECT_EQ(result.out, "");
  }
}

TEST(SitesCommand, ARadiusInMetresBecomesTheCellsItTouchesAndTheZoneCheckAcceptsThem) {
  ScratchDirectory scratch;
  const std::string gpx = kSiteFixtures + "/waypoints.gpx";
  const CommandResult made = RunSitewalk({"sites", "from-gpx", gpx, "--radius", "25"});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  const std::string sites = WriteFile(scratch, "walk.geojson", made.out);
  const nlohmann::json written = nlohmann::json::parse(made.out);
  size_t cells = 0;
  for (const auto& feature : written["features"]) {
    cells += feature["properties"]["zones"].size();
  }
  // There are three sites, so more than three cells means that the radius gave at least one of
  // them several.
  EXPECT_GT(cells, 3u);
  EXPECT_EQ(written["features"][0]["properties"]["radius"], 25);

  // The same cells from the radius of a file written by hand.
  nlohmann::json byHand = written;
  // Takes the cells out and leaves the radius, so the command below has to work the zones out
  // anew. They must match the first list in order as well, since JSON arrays compare element by
  // element.
  for (auto& feature : byHand["features"]) {
    feature["properties"].erase("zones");
    feature["properties"]["radius"] = 25;
  }
  const std::string handMade = WriteFile(scratch, "hand.geojson", byHand.dump());
  const CommandResult rewritten = RunSitewalk({"sites", "zones", handMade});
  ASSERT_EQ(rewritten.exitCode, 0) << rewritten.err;
  const nlohmann::json again = nlohmann::json::parse(rewritten.out);
  for (size_t i = 0; i < again["features"].size(); ++i) {
    EXPECT_EQ(again["features"][i]["properties"]["zones"],
              written["features"][i]["properties"]["zones"]);
    // The radius stays in the file next to the cells made from it.
    EXPECT_EQ(again["features"][i]["properties"]["radius"], 25);
  }

  const CommandResult zones = RunSitewalk({"zones", "--sites", sites});
  ASSERT_EQ(zones.exitCode, 0) << zones.err;
  EXPECT_THAT(zones.out, HasSubstr("  around, "));
  EXPECT_THAT(zones.out, Not(HasSubstr("outside")));

  // 5000 m is beyond the limit of 1000 and is refused, though the file's own radius of 25 would
  // do.
  const CommandResult tooBig = RunSitewalk({"sites", "zones", handMade, "--radius", "5000"});
  EXPECT_EQ(tooBig.exitCode, 2);
  EXPECT_EQ(tooBig.err, "sitewalk: --radius must be from 0 to 1000 metres\n");
}

TEST(SitesCommand, TheFilesZoneHoldHoldsTheObjectUnlessTheCommandLineSaysOtherwise) {
  ScratchDirectory scratch;
  nlohmann::json file = nlohmann::json::parse(RunSitewalk({"sites", "export"}).out);
  // Written before the two settings are added, so the plain and the held file differ in nothing
  // else.
  const std::string plain = WriteFile(scratch, "plain.geojson", file.dump());
  file["zoneHold"] = 30;
  file["maxAccuracy"] = 10;
  const std::string held = WriteFile(scratch, "held.geojson", file.dump());
  const auto tour = [](std::vector<std::string> arguments) {
    // The noise makes the fixes stray, which gives the hold and the accuracy limit something to
    // act on. The fixed seed repeats the same noise in each tour, so the logs can be compared as
    // text.
    arguments.insert(arguments.begin(), {"tour", "--gps-noise", "4", "--seed", "3"});
    const CommandResult result = RunSitewalk(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.out;
  };
  const std::string withoutHold = tour({"--sites", plain});
  // Shows that the settings have an effect at all; otherwise the comparison below would also pass
  // if file and options were both ignored.
  EXPECT_NE(tour({"--sites", held}), withoutHold);
  EXPECT_EQ(tour({"--sites", held}),
            tour({"--sites", plain, "--zone-hold", "30", "--max-accuracy", "10"}));
  // The options win over the file: a hold of 0 and a limit of 1000 bring back the log of the plain
  // file.
  EXPECT_EQ(tour({"--sites", held, "--zone-hold", "0", "--max-accuracy", "1000"}), withoutHold);
}

// The points are 0.00001 degrees apart in each direction, about a metre, so both fall in cell
// 477fd41ed4. A zone can belong to one site only, so no file is printed and the error names both
// waypoints.
TEST(SitesCommand, TwoWaypointsInOneZoneAreRefused) {
  ScratchDirectory scratch;
  const std::string gpx = WriteFile(scratch, "same.gpx", R"(<gpx version="1.1">
<wpt lat="44.5000" lon="11.2800"><name>Left</name></wpt>
<wpt lat="44.50001" lon="11.28001"><name>Right</name></wpt></gpx>)");
  const CommandResult made = RunSitewalk({"sites", "from-gpx", gpx});
  EXPECT_EQ(made.exitCode, 2);
  EXPECT_EQ(made.err, "sitewalk: " + gpx +
                          ": zone 477fd41ed4 is claimed by both Left and Right (move one of the "
                          "waypoints)\n");
  EXPECT_EQ(made.out, "");
}

}  // namespace
}  // namespace sitewalk
