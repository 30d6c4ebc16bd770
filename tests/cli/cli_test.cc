/*
 * Runs the built sitewalk program and holds it to its exact exit status, standard output and
 * standard error. Scratch directories keep settings, tracks and reports of one test away from the
 * others, and a second run in the same directory shows what the first one stored. The run and tour
 * tests read the log or the JSON events file, the cell tests read printed tokens, and the error
 * tests walk tables of arguments with the one line each must give. Refused arguments or input end
 * with status 2, and a settings store that takes no write ends with 3.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "run_command.h"

namespace sitewalk {
namespace {

using testing::CommandResult;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using testing::RunProgram;
using testing::RunSitewalk;
using testing::ScratchDirectory;

const std::string kFixtures = SITEWALK_FIXTURES;
const std::string kTrackFixtures = SITEWALK_TRACK_FIXTURES;

// The lines of a visit without the ones that repeat while walking (the fix every 2 s and the
// floating-origin follow), which have tests of their own.
std::vector<std::string> FlowLines(const CommandResult& result) {
  // A full fix carries " Alt: " and stays in the flow; only the short form, which has Lat but no
  // altitude, is dropped. So "LocationService: Location: Lat44.50518 Lon: 11.29194 Alt: 120 ..."
  // is kept, and the order of the remaining lines is unchanged.
  std::vector<std::string> flow;
  for (const std::string& line : result.OutLines()) {
    bool shortFix = line.starts_with("LocationService: Location: Lat") &&
                    line.find(" Alt: ") == std::string::npos;
    if (!shortFix && line.find("Floating Origin moved") == std::string::npos) flow.push_back(line);
  }
  return flow;
}

// The log of a visit on fresh settings, from the menu up to the start of the location service.
// Order and spacing count, since it is compared element by element. The two adjacent literals of
// the permission line have no comma between them and form one element; a comma there would make
// the list one line too long.
const std::vector<std::string> kMenuToArScene = {
    "SceneSelection: Start",
    "AndroidPermissionChecker: Start",
    "CheckARFeatures:  Start",
    "CheckARFeatures: Check features: plane and raycast enabled!!",
    "AndroidPermissionChecker: asking permission",
    "AndroidPermissionChecker: android.permission.ACCESS_FINE_LOCATION "
    "PermissionCallbacks_PermissionGranted",
    "ARobjPlacement: Awake",
    "ARSessionConfig: Start",
    "ARobjPlacement: Start",
    "S2Geofence: Start",
    "LocationService: Start.",
};

// The rounding is worth less than 0.000002 degrees, so both tracks print the same five-decimal
// position, 44.50518 and 11.29194. It does show in the placement, which moves from (-5.1, 3.5,
// -2.8) to (-5.3, 3.5, -3.1), and that is why each track has its own expected lines.
TEST(RunCommand, WalkingIntoTheMedusaZoneShowsItsObject) {
  // The NMEA log holds the same walk with coordinates rounded to 1/10000 of a minute.
  struct Case {
    const char* track;
    const char* fixLine;
    const char* placementLine;
  } cases[] = {
      {"medusa.gpx",
       "LocationService: Location: Lat44.50518 Lon: 11.29194 Alt: 120 horizAccuracy: 4 "
       "verticalAccuracy: 8 time: 1778922004",
       "ARobjPlacement: Obj Medusa placed at (-5.1, 3.5, -2.8) with anchor Medusa (clone) "
       "<anchor>"},
      {"medusa.nmea",
       "LocationService: Location: Lat44.50518 Lon: 11.29194 Alt: 120 horizAccuracy: 4 "
       "verticalAccuracy: 7 time: 1778922004",
       "ARobjPlacement: Obj Medusa placed at (-5.3, 3.5, -3.1) with anchor Medusa (clone) "
       "<anchor>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.track);
    // Each track needs its own empty directory. With a shared one the second visit would find the
    // settings of the first and skip the menu lines that the expected list begins with.
    ScratchDirectory settings;
    CommandResult result = RunSitewalk(
        {"run", "--track", kFixtures + "/" + c.track, "--settings-dir", settings.path()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> expected = kMenuToArScene;
    expected.push_back(c.fixLine);
    expected.push_back(c.placementLine);
    expected.push_back(
        "ARobjPlacement: Audio Started with rolloff mode  Linear maxdist 30 and mindist 2 ");
    // The match covers order and count, so an additional log line fails the test just as a missing
    // one does. New repeating lines have to be filtered in FlowLines first.
    EXPECT_THAT(FlowLines(result), ElementsAreArray(expected));
    EXPECT_THAT(result.err, HasSubstr("1 object shown\n  Medusa "));
  }
}

// The first run accepts the menu and stores that in the settings directory, and the second finds
// it there. The press at 1 s then has no button to hit, which is noted on standard error but
// leaves the exit status at 0.
TEST(RunCommand, ASecondRunOnTheSameSettingsGoesStraightToTheArScene) {
  ScratchDirectory settings;
  std::vector<std::string> arguments = {
      "run",     "--track", kFixtures + "/medusa.gpx", "--settings-dir", settings.path(),
      "--until", "5"};
  // This run is here for the settings it leaves behind, so a failure stops the test: without them
  // the second run would rightly start in the menu.
  ASSERT_EQ(RunSitewalk(arguments).exitCode, 0);
  CommandResult second = RunSitewalk(arguments);
  ASSERT_EQ(second.exitCode, 0);
  std::vector<std::string> lines = second.OutLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "ARobjPlacement: Awake");
  EXPECT_THAT(second.err, HasSubstr("press \"ar\" at 1 s: no \"AR button\" on screen"));
}

// XDG_STATE_HOME points to an empty directory, so a program that still used its default store
// would leave something there. Two runs are needed: the second shows that the first left nothing
// that is read back.
TEST(RunCommand, FreshSettingsLeaveTheDefaultStoreAlone) {
  ScratchDirectory stateHome;
  ASSERT_EQ(::setenv("XDG_STATE_HOME", stateHome.path().c_str(), 1), 0);
  std::vector<std::string> arguments = {
      "run", "--track", kFixtures + "/medusa.gpx", "--fresh-settings", "--until", "5"};
  ASSERT_EQ(RunSitewalk(arguments).exitCode, 0);
  // The second run has to come before the variable is unset, so that both runs look for the
  // default store in the same scratch directory.
  CommandResult second = RunSitewalk(arguments);
  ::unsetenv("XDG_STATE_HOME");
  ASSERT_EQ(second.exitCode, 0) << second.err;
  std::vector<std::string> lines = second.OutLines();
  ASSERT_FALSE(lines.empty());
  // Beginning in the menu again means the first run's acceptance was not kept; with kept settings
  // the first line would be "ARobjPlacement: Awake".
  EXPECT_EQ(lines.front(), "SceneSelection: Start");
  EXPECT_TRUE(std::filesystem::is_empty(stateHome.path()));
}

// The two options contradict each other, so the command is refused with status 2 before it logs a
// single line, rather than letting one option win.
TEST(RunCommand, FreshSettingsAndASettingsDirectoryExcludeEachOther) {
  ScratchDirectory settings;
  CommandResult result = RunSitewalk({"run", "--track", kFixtures + "/medusa.gpx",
                                      "--fresh-settings", "--settings-dir", settings.path()});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_THAT(result.err, HasSubstr("--settings-dir excludes --fresh-settings"));
  EXPECT_EQ(result.out, "");
}

TEST(TourCommand, ShowsEveryParkSiteAndExitsCleanly) {
  ScratchDirectory scratch;
  std::string events = scratch.path() + "/events.json";
  CommandResult result = RunSitewalk({"tour", "--events", events});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  nlohmann::json summary = nlohmann::json::parse(std::ifstream(events));
  // A set drops repeats, so a site placed more than once still counts once, and it sorts the
  // names. The expected names must therefore be in byte order, with "Chimera" before "Chimera2",
  // and not in the order of the walk.
  std::set<std::string> sites;
  for (const auto& placement : summary["placements"]) sites.insert(placement["site"]);
  EXPECT_THAT(sites, ElementsAre("AlberoMuscoloso", "Arciere", "Chimera", "Chimera2", "Chimera3",
                                 "Medusa", "PietreForate", "ScagliaPietra", "ScagliaPietra2",
                                 "SerpentePietra", "SpiritoFuoco"));
  // The tour has to end because its route is finished, not because the app quit on the way.
  EXPECT_FALSE(summary["quit"]);
}

// The match is exact, so the town route must place these two sites and none of the park's.
TEST(TourCommand, TheTownRouteShowsBothTestSites) {
  ScratchDirectory scratch;
  std::string events = scratch.path() + "/events.json";
  CommandResult result = RunSitewalk({"tour", "--route", "town", "--events", events});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  nlohmann::json summary = nlohmann::json::parse(std::ifstream(events));
  std::set<std::string> sites;
  for (const auto& placement : summary["placements"]) sites.insert(placement["site"]);
  EXPECT_THAT(sites, ElementsAre("testgo1", "testgo2"));
}

TEST(TourCommand, JsonLinesCarryTimeFrameTagAndMessage) {
  CommandResult result = RunSitewalk({"tour", "--until", "1.5", "--log-format", "json"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  std::vector<std::string> lines = result.OutLines();
  // Checked before indexing, because lines[0] on an empty vector would be undefined behaviour.
  ASSERT_GE(lines.size(), 2u);
  nlohmann::json first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["tag"], "SceneSelection");
  EXPECT_EQ(first["message"], "Start");
  // The boot scene routes in its first frame; the menu starts in the next.
  EXPECT_EQ(first["frame"], 1);
  // Frame 1 at 60 frames per second lies 1/60 s, about 0.0167 s, after the start, so time is the
  // frame number divided by the frame rate. The comparison allows for rounding in the last few
  // bits.
  EXPECT_DOUBLE_EQ(first["time"].get<double>(), 1.0 / 60);
}

// The tokens are S2 cell ids in hex without their trailing zeros, and the lowest set bit gives the
// level. 477fd41034 ends in binary 0100, which is level 17, the default here; 477fd41031 ends in
// 0001, which is level 18, and is a child of the first cell.
TEST(CellCommand, PrintsTokensForArgumentsAndForBatchInput) {
  CommandResult single = RunSitewalk({"cell", "44.50473", "11.290804"});
  EXPECT_EQ(single.exitCode, 0);
  EXPECT_EQ(single.out, "477fd41034\n");
  EXPECT_EQ(RunSitewalk({"cell", "44.50473", "11.290804", "--level", "18"}).out, "477fd41031\n");

  CommandResult batch =
      RunSitewalk({"cell"}, "44.50473 11.290804\n44.499367 11.282365 18\nnorth 11\n\n0 0 31\n");
  EXPECT_EQ(batch.exitCode, 2);
  EXPECT_EQ(batch.out, "477fd41034\n477fd4191d\n");
  EXPECT_THAT(batch.ErrLines(),
              ElementsAre("sitewalk cell: stdin:3: latitude \"north\" is not a number",
                          "sitewalk cell: stdin:5: level \"31\" is not in 0..30"));
}

TEST(CellCommand, StandardInputThatCannotBeReadIsOneLineAndExitStatusTwo) {
  ScratchDirectory scratch;
  // Opening a directory for reading works and only the read itself fails, so this reaches the read
  // error and not an open error. The first operand after the command string becomes $0 in the
  // shell, which hands the path over without quoting it into the script.
  const CommandResult run = RunProgram(
      "/bin/sh", {"-c", std::string(SITEWALK_BINARY) + " cell < \"$0\"", scratch.path()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_THAT(run.ErrLines(), ElementsAre("sitewalk cell: stdin: cannot read: Is a directory"));
}

TEST(CommandErrors, BadInputGivesOneLineAndExitStatusTwo) {
  ScratchDirectory scratch;
  const std::string& dir = scratch.path();
  // Returns the path it wrote, so a table row can create its input file in place. All of the files
  // exist before the loop starts its first run.
  auto write = [&](const std::string& name, const std::string& content) {
    std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  };
  std::string gpxHead = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\">\n<trk><trkseg>\n";
  // Some rows rest on detail. The bytes between $ and * of the NMEA sentence XOR to 4F, not the 00
  // it states. The screen size "0x100" is split at the x into width 0 and height 100, not read as
  // hex. 1.7e308 still fits a double, so it is the limit of 10000 that refuses it. Control bytes,
  // carriage return and newline included, come back as \x escapes, which keeps that message on one
  // line.
  struct Case {
    std::vector<std::string> arguments;
    std::string line;
  } cases[] = {
      {{"run", "--track", dir + "/missing.gpx"},
       "sitewalk: " + dir + "/missing.gpx: cannot open: No such file or directory"},
      {{"run", "--track", write("broken.gpx", gpxHead + "<trkpt lat=\"44.5\" lon=\"11.2\">\n")},
       "sitewalk: " + dir + "/broken.gpx:4: malformed XML: unexpected content"},
      {{"run", "--track", write("none.txt", "hello\n")},
       "sitewalk: " + dir + "/none.txt: neither GPX nor NMEA 0183"},
      {{"run", "--track", write("empty.gpx", gpxHead + "</trkseg></trk></gpx>\n")},
       "sitewalk: " + dir + "/empty.gpx: no usable fix: no track or route points"},
      {{"run", "--track",
        write("back.gpx", gpxHead +
                              "<trkpt lat=\"44.5\" lon=\"11.28\"><time>2026-05-16T09:00:10Z</time>"
                              "</trkpt>\n<trkpt lat=\"44.5\" lon=\"11.28\"><time>"
                              "2026-05-16T09:00:05Z</time></trkpt>\n</trkseg></trk></gpx>\n")},
       "sitewalk: " + dir +
           "/back.gpx:5: time goes backwards: 2026-05-16T09:00:05Z is before "
           "2026-05-16T09:00:10Z at line 4"},
      {{"run", "--track", write("bad.nmea", "$GPRMC,080000.00,A,4430.0000,N*00\n")},
       "sitewalk: " + dir +
           "/bad.nmea: malformed NMEA: no valid sentence; 1 skipped, the first at line 1: "
           "checksum 00 does not match the sentence's 4F"},
      {{"tour", "--press", "jump@1"},
       "sitewalk: --press: unknown button \"jump\" in press \"jump@1\"; known: ar, decline, "
       "reset, reload, back, yes, no-exit, exit, back-key"},
      {{"tour", "--press", "ar@soon"},
       "sitewalk: --press: time \"soon\" in press \"ar@soon\" is not a number of seconds >= 0"},
      {{"tour", "--controller", "wall"},
       "sitewalk: --controller: \"wall\" is not one of plane|coordinates"},
      {{"tour", "--screen", "0x100"}, "sitewalk: --screen: screen width \"0\" is not in 1..100000"},
      {{"tour", "--fps", "-3"}, "sitewalk: --fps \"-3\" is not in 1..1000"},
      {{"tour", "--route", "moon"}, "sitewalk: --route: \"moon\" is not one of park|town"},
      {{"tour", "--bogus"},
       "sitewalk: The following argument was not expected: --bogus (see sitewalk --help)"},
      {{"cell", "44.5"},
       "sitewalk: cell: give both LAT and LON, or neither to read standard input"},
      {{"tour", "--gps-noise", "1.7e308"},
       "sitewalk: --gps-noise \"1.7e308\" must be at most 10000"},
      {{"tour", "--controller", "a\x1b[2J\r\nb\x7f\xc2\x9b"},
       "sitewalk: --controller: \"a\\x1b[2J\\x0d\\x0ab\\x7f\\xc2\\x9b\" is not one of "
       "plane|coordinates"},
      {{"tour", "--events", dir + "/missing/events.json"},
       "sitewalk: --events: cannot create " + dir +
           "/missing/events.json: No such file or directory"},
      {{"tour", "--report", dir}, "sitewalk: --report: cannot create " + dir + ": Is a directory"},
  };
  for (const Case& c : cases) {
    // The last argument is the offending value or path in these rows, so it is enough to tell
    // which one failed.
    SCOPED_TRACE(c.arguments.back());
    CommandResult result = RunSitewalk(c.arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.out.empty()) << result.out;
    std::vector<std::string> lines = result.ErrLines();
    // One element means exactly one line on standard error, so a usage text or a second message
    // after the error would fail here.
    EXPECT_THAT(lines, ElementsAre(c.line));
  }
}

// The same track is reached by its own name, a symbolic link, a hard link and a path through "..",
// so comparing path strings is not enough. The hard link has a name of its own that resolves to
// nothing else and can be recognised only by the identity of the file.
TEST(RunCommand, RefusesOutputsThatWouldOverwriteTheInputOrEachOther) {
  ScratchDirectory scratch;
  const std::string& dir = scratch.path();
  const std::string track = dir + "/walk.gpx";
  std::ifstream original(kFixtures + "/medusa.gpx", std::ios::binary);
  // The bytes are kept in memory to compare the track with them after each run.
  const std::string walk((std::istreambuf_iterator<char>(original)), {});
  std::ofstream(track, std::ios::binary) << walk;
  std::filesystem::create_symlink(track, dir + "/link.gpx");
  std::filesystem::create_hard_link(track, dir + "/hard.gpx");
  // The directory has to exist, or the file system could not resolve "sub/../walk.gpx" to the
  // track.
  std::filesystem::create_directory(dir + "/sub");
  // The test does not create this directory; the store's path is refused as a report all the same.
  const std::string settings = dir + "/settings";
  // Neither spelling of out.html exists when the two outputs are compared, so they must be found
  // equal from their paths.
  struct Case {
    std::vector<std::string> outputs;
    std::string line;
  } cases[] = {
      {{"--report", track}, "--report: " + track + " is the input track; refusing to overwrite it"},
      {{"--events", track}, "--events: " + track + " is the input track; refusing to overwrite it"},
      {{"--report", dir + "/link.gpx"},
       "--report: " + dir + "/link.gpx is the input track; refusing to overwrite it"},
      {{"--events", dir + "/hard.gpx"},
       "--events: " + dir + "/hard.gpx is the input track; refusing to overwrite it"},
      {{"--report", dir + "/sub/../walk.gpx"},
       "--report: " + dir + "/sub/../walk.gpx is the input track; refusing to overwrite it"},
      {{"--report", dir + "/out.html", "--events", dir + "/out.html"},
       "--events and --report name the same file " + dir + "/out.html"},
      {{"--report", dir + "/out.html", "--events", dir + "/sub/../out.html"},
       "--events and --report name the same file " + dir + "/out.html"},
      {{"--report", settings + "/settings.sqlite3"},
       "--report: " + settings +
           "/settings.sqlite3 is the settings store; refusing to overwrite "
           "it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> arguments = {"run", "--track", track, "--settings-dir", settings};
    arguments.insert(arguments.end(), c.outputs.begin(), c.outputs.end());
    CommandResult result = RunSitewalk(arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.ErrLines(), ElementsAre("sitewalk: " + c.line));
    // The track is read again after each run, because a refusal that came after the file had been
    // opened for writing would already have emptied it.
    std::ifstream after(track, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), walk);
    // The clash of the two outputs has to be found before either is created, so no report may be
    // left behind.
    EXPECT_FALSE(std::filesystem::exists(dir + "/out.html"));
  }
}

TEST(RunCommand, ASettingsStoreThatTakesNoWriteIsReportedOnceAndExitsThree) {
  ScratchDirectory scratch;
  // An ordinary file stands where the settings directory should be, so creating the directory
  // fails whatever rights the test runs with; a read-only directory would not stop root.
  const std::string file = scratch.path() + "/file";
  std::ofstream(file) << "not a directory\n";
  struct Case {
    std::string directory;
    std::string failure;
  } cases[] = {
      {file, "cannot write setting \"disclaimerAccept\" to " + file +
                 "/settings.sqlite3: cannot create directory " + file + ": Not a directory"},
      {"",
       "cannot write setting \"disclaimerAccept\" to settings.sqlite3: cannot create "
       "directory : Invalid argument"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory);
    // The visitor presses the AR button twice; each press asks for a write that fails.
    CommandResult result =
        RunSitewalk({"run", "--track", kFixtures + "/medusa.gpx", "--settings-dir", c.directory,
                     "--press", "ar@3", "--until", "5"});
    // The failed write does not cut the visit short: it runs to its end and only then shows in the
    // status, as 3 and not the 2 of refused input.
    EXPECT_EQ(result.exitCode, 3);
    // The app's own answer stays: the exception in its log, and it stays in the menu.
    EXPECT_THAT(result.OutLines(),
                ElementsAre("SceneSelection: Start", "AndroidPermissionChecker: Start",
                            "CheckARFeatures:  Start",
                            "CheckARFeatures: Check features: plane and raycast enabled!!",
                            "Exception: " + c.failure, "Exception: " + c.failure));
    // The failure appears twice in the app's log but once here. The 301 frames are 5 s at 60
    // frames per second with both ends counted, frames 0 to 300.
    EXPECT_THAT(result.ErrLines(),
                ElementsAre("sitewalk: the settings store could not be written: " + c.failure,
                            "0 objects shown", ::testing::StartsWith("301 frames")));
  }
}

// Unlike a store that cannot be written, a damaged one costs only the stored settings: the run
// still ends with 0. The first warning says that the settings read as absent, and the second gives
// the name under which the old file is kept.
TEST(RunCommand, ADamagedSettingsStoreIsNotedOnStandardErrorAndMovedAside) {
  ScratchDirectory scratch;
  const std::string file = scratch.path() + "/settings.sqlite3";
  std::ofstream(file) << "not a database\n";
  CommandResult result = RunSitewalk({"run", "--track", kFixtures + "/medusa.gpx", "--settings-dir",
                                      scratch.path(), "--press", "ar@3", "--until", "5"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_THAT(result.ErrLines(),
              ElementsAre("sitewalk: warning: cannot read settings store " + file +
                              " (file is not a database); settings read as absent",
                          "sitewalk: warning: settings store " + file +
                              " is damaged (file is not a database); moved it aside to " + file +
                              ".corrupt-1",
                          "0 objects shown", ::testing::StartsWith("301 frames")));
}

TEST(RunCommand, ControlCharactersInANameReachNoTerminalRaw) {
  ScratchDirectory scratch;
  // Escape, "]0;", a text and the bell character form the sequence with which a terminal sets its
  // window title. The directory of that name does not exist, so the report cannot be created and
  // the error has to repeat the name, with both control bytes as \x escapes.
  const std::string missing = scratch.path() + "/\x1b]0;title\x07/walk.html";
  CommandResult result = RunSitewalk({"tour", "--report", missing});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_THAT(result.ErrLines(),
              ElementsAre("sitewalk: --report: cannot create " + scratch.path() +
                          "/\\x1b]0;title\\x07/walk.html: No such file or directory"));
}

}  // namespace
}  // namespace sitewalk
