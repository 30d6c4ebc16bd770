// `sitewalk live` as a user runs it: a real gpsd on loopback fed NMEA over UDP, the command as a
// child process, its system log read back line by line.
#include <signal.h>
#include <sys/socket.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gpsd_rig.h"
#include "hosts/sim/settings_location.h"
#include "hosts/sim/sqlite_settings_store.h"
#include "scenes/scene_names.h"

namespace sitewalk {
namespace {

using ::sitewalk::testing::ChildProcess;
using ::sitewalk::testing::Eventually;
using ::sitewalk::testing::FreeLoopbackPort;
using ::sitewalk::testing::GpsdDaemon;
using ::sitewalk::testing::GpsdProgram;
using ::sitewalk::testing::NmeaFeed;
using ::sitewalk::testing::NmeaPoint;
using ::testing::Contains;
using ::testing::ContainsRegex;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;
using ::testing::StartsWith;

// The expected fix line below ends in this same number, so the two change together.
constexpr int64_t kWalkStart = 1714564801;  // 2024-05-01 12:00:01 UTC
// From site Medusa three steps north, all inside its zone "477fd41034".
const std::vector<NmeaPoint> kWalk = {
    {44.50473, 11.290804, 50, kWalkStart},
    {44.50474, 11.290804, 50, kWalkStart + 1},
    {44.50475, 11.290804, 50, kWalkStart + 2},
    {44.50476, 11.290804, 50, kWalkStart + 3},
};

// gpsd's horizontal estimate is its own: HDOP 0.9 times the error it assumes for a plain fix.
// It has none for the vertical, so the fix carries the default.
const std::string kFixLine =
    "LocationService: Location: Lat44.50473 Lon: 11.2908 Alt: 50 horizAccuracy: 17.1 "
    "verticalAccuracy: 8 time: 1714564801";
const std::string kStartLine = "LocationService: Start.";
// Seven significant digits still show the walk's steps of 0.00001 degrees: 44.50473 at the start,
// 44.50476 after three steps. The longitude 11.290804 rounds to 11.2908 in both lines.
const std::string kAtStart = "LocationService: Location: Lat44.50473 Lon: 11.2908";
const std::string kAtEnd = "LocationService: Location: Lat44.50476 Lon: 11.2908";
const std::string kMedusaPlaced =
    "ARobjPlacement: Obj Medusa placed at (0.0, 3.5, 5.0) with anchor Medusa (clone) <anchor>";

// Keeps the order of the log, so a test can match one component's lines exactly while other
// components write in between.
std::vector<std::string> LinesTagged(const std::vector<std::string>& lines,
                                     const std::string& tag) {
  std::vector<std::string> tagged;
  for (const std::string& line : lines) {
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test; a tag in the middle of a line does not count.
    if (line.rfind(tag + ": ", 0) == 0) tagged.push_back(line);
  }
  return tagged;
}

// Gives each test its own settings directory and its own pair of ports. The daemon object exists
// from the start but runs only after StartGpsd, so a test that leaves that call out gets a port
// with no gpsd behind it.
class LiveCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Result<TempDirectory> made = TempDirectory::Create("sitewalk-live-");
    ASSERT_TRUE(made) << made.error();
    settings_.emplace(std::move(made).value());
    // The notice accepted on an earlier run: the app boots straight into the AR scene.
    SqliteSettingsStore(settings_->Path()).SetInt(kDisclaimerAcceptKey, 1);
  }

  // Builds the command line of the child: the fixture's gpsd address and settings directory first,
  // then the test's own options. It needs the directory from SetUp.
  std::vector<std::string> Live(std::vector<std::string> options) {
    std::vector<std::string> argv = {SITEWALK_COMMAND, "live",
                                     "--gpsd",         "127.0.0.1:" + std::to_string(gpsd_.port()),
                                     "--settings-dir", settings_->Path()};
    argv.insert(argv.end(), options.begin(), options.end());
    return argv;
  }

  // A skip or a failed assertion returns from this helper alone, not from the test that called it.
  // Callers therefore wrap the call in ASSERT_NO_FATAL_FAILURE and then return if IsSkipped()
  // holds.
  void StartGpsd() {
    if (GpsdProgram().empty()) GTEST_SKIP() << "no gpsd program";
    ASSERT_NO_FATAL_FAILURE(gpsd_.Start());
  }

  // Empty until SetUp, because creating the directory can fail and an assertion can report that
  // there.
  std::optional<TempDirectory> settings_;
  // The first port is TCP, where clients connect; the second is UDP, where the NMEA feed arrives.
  GpsdDaemon gpsd_{FreeLoopbackPort(SOCK_STREAM), FreeLoopbackPort(SOCK_DGRAM)};
};

// The run of 4 s is long enough for two short lines and no third: with the fix at 1 s they come at
// 1 and 3 s, and the next would be due at 5 s.
TEST_F(LiveCommandTest, PlacesTheObjectOfTheZoneTheWalkStartsIn) {
  ASSERT_NO_FATAL_FAILURE(StartGpsd());
  if (IsSkipped()) return;
  NmeaFeed feed(gpsd_.feedPort(), kWalk);
  ChildProcess live(Live({"--until", "4"}));
  // The walk sets off once the app has its first fix, so that the fix line is known.
  ASSERT_TRUE(live.PrintsLine(kFixLine));
  // The three later points go out 250 ms apart, so the walk is over in about 0.75 s, well before
  // the second short line is due.
  feed.Release();

  EXPECT_EQ(live.Wait(), 0);
  std::vector<std::string> log = live.OutputLines();
  // The first short line follows the full one at once; the next one, 2 s on, is the walk's end.
  EXPECT_THAT(LinesTagged(log, "LocationService"),
              ElementsAre(kStartLine, kFixLine, kAtStart, kAtEnd));
  EXPECT_THAT(log, Contains(kMedusaPlaced));
  std::vector<std::string> errors = live.ErrorLines();
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front(), "1 object shown");
}

// The daemon is never started, so the connection is refused. The service then logs its start and
// nothing more, and no object can be placed.
TEST_F(LiveCommandTest, WithoutGpsdLocationIsSwitchedOff) {
  ChildProcess live(Live({"--until", "1.5"}));
  EXPECT_EQ(live.Wait(), 0);
  EXPECT_THAT(LinesTagged(live.OutputLines(), "LocationService"), ElementsAre(kStartLine));
  EXPECT_THAT(live.OutputLines(), Not(Contains(kMedusaPlaced)));
  // Frame 0 counts too: 1.5 s at 60 frames per second is 90 frames and one more, 91.
  EXPECT_THAT(live.ErrorLines(),
              ElementsAre("sitewalk: gpsd at 127.0.0.1:" + std::to_string(gpsd_.port()) +
                              " does not answer (Connection refused): location reads as "
                              "switched off",
                          "0 objects shown", StartsWith("91 frames, 1.50 s")));
}

// The feed is never released, so both short lines show the starting position, the second one from
// the fix kept after gpsd has gone.
TEST_F(LiveCommandTest, KeepsRunningOnTheLastFixWhenGpsdStops) {
  ASSERT_NO_FATAL_FAILURE(StartGpsd());
  if (IsSkipped()) return;
  NmeaFeed feed(gpsd_.feedPort(), kWalk);
  ChildProcess live(Live({"--until", "3.5"}));
  ASSERT_TRUE(live.PrintsLine(kFixLine));
  // Stopping gpsd before the fix line appears would leave the app no fix to keep.
  gpsd_.Stop();

  EXPECT_EQ(live.Wait(), 0);
  std::vector<std::string> log = live.OutputLines();
  EXPECT_THAT(LinesTagged(log, "LocationService"),
              ElementsAre(kStartLine, kFixLine, kAtStart, kAtStart));
  EXPECT_THAT(log, Contains(kMedusaPlaced));
  std::vector<std::string> errors = live.ErrorLines();
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front(),
            "sitewalk: lost the connection to gpsd at 127.0.0.1:" + std::to_string(gpsd_.port()) +
                "; keeping the last fix and retrying");
  // The notice of the lost connection comes once, ahead of the closing summary. The frame count is
  // 3.5 s times 60, plus frame 0: 211.
  EXPECT_THAT(std::vector<std::string>(errors.begin() + 1, errors.end()),
              ElementsAre("1 object shown", StartsWith("  Medusa "), StartsWith("211 frames")));
}

// Without --until the command runs until the interrupt, which must still give exit status 0 and a
// full summary.
TEST_F(LiveCommandTest, PressesWhatIsTypedAndEndsCleanlyOnCtrlC) {
  ASSERT_NO_FATAL_FAILURE(StartGpsd());
  if (IsSkipped()) return;
  NmeaFeed feed(gpsd_.feedPort(), kWalk);
  std::string events = settings_->Path() + "/events.json";
  ChildProcess live(Live({"--events", events}));
  ASSERT_TRUE(live.PrintsLine(kFixLine));
  live.Type("bogus");
  // The reloaded AR scene starts its location service again, on a stream that never stopped:
  // it has the fix at once.
  live.Type(" reload ");
  // Two visits to the scene log three location lines each. Interrupting before the sixth would cut
  // the second visit short.
  ASSERT_TRUE(
      Eventually([&] { return LinesTagged(live.OutputLines(), "LocationService").size() == 6; }));
  live.Signal(SIGINT);

  EXPECT_EQ(live.Wait(), 0);
  EXPECT_THAT(LinesTagged(live.OutputLines(), "LocationService"),
              ElementsAre(kStartLine, kFixLine, kAtStart, kStartLine, kFixLine, kAtStart));
  std::vector<std::string> errors = live.ErrorLines();
  // The count is asserted first because the checks below index the lines directly.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0],
            "sitewalk: typed \"bogus\" is not a button; one of ar, decline, reset, reload, back, "
            "yes, no-exit, exit, back-key");
  EXPECT_EQ(errors[1], "0 objects shown");
  EXPECT_THAT(errors[2], MatchesRegex("[0-9]+ frames, .* s wall time"));
  std::ifstream eventsFile(events);
  std::string summary((std::istreambuf_iterator<char>(eventsFile)), {});
  EXPECT_THAT(summary, HasSubstr("\"placements\": []"));
  // Read after the child has ended: the acceptance stored by SetUp must have survived both the
  // reload and the interrupt.
  SqliteSettingsStore store(settings_->Path());
  EXPECT_EQ(store.GetInt(kDisclaimerAcceptKey), 1);
}

// The feed stays on its first point, so the position to look for in the events file is known.
TEST_F(LiveCommandTest, RecordsEachPlacementAtTheFixGpsdDelivered) {
  ASSERT_NO_FATAL_FAILURE(StartGpsd());
  if (IsSkipped()) return;
  NmeaFeed feed(gpsd_.feedPort(), kWalk);
  std::string events = settings_->Path() + "/events.json";
  ChildProcess live(Live({"--until", "3", "--events", events}));
  ASSERT_TRUE(live.PrintsLine(kFixLine));
  EXPECT_EQ(live.Wait(), 0);
  std::ifstream eventsFile(events);
  std::string summary((std::istreambuf_iterator<char>(eventsFile)), {});
  // The fix as the app had it, in single precision.
  for (const char* at : {"visitor", "fix"}) {
    // Rounding to a float shifts the last digits: 44.50473 becomes about 44.5047302 and 11.290804
    // about 11.2908039. The patterns fix the digits that survive and let the rest vary.
    EXPECT_THAT(summary, ContainsRegex(std::string("\"") + at +
                                       "\": \\{[[:space:]]*\"latitude\": 44\\.50473[0-9]*,"
                                       "[[:space:]]*\"longitude\": 11\\.29080[0-9]*"));
  }
}

// A report that cannot be saved where asked goes to the temporary directory instead, and the exit
// status is 2 although the walk itself ran normally.
TEST_F(LiveCommandTest, KeepsTheWalkWhenItsReportCannotBeWrittenWhereAsked) {
  ASSERT_NO_FATAL_FAILURE(StartGpsd());
  if (IsSkipped()) return;
  NmeaFeed feed(gpsd_.feedPort(), kWalk);
  std::string gone = settings_->Path() + "/gone";
  std::string kept = settings_->Path() + "/kept";
  std::filesystem::create_directory(gone);
  std::filesystem::create_directory(kept);
  const char* temp = std::getenv("TMPDIR");
  // Copied into a string because the setenv below may invalidate the pointer that getenv returned.
  std::optional<std::string> savedTemp = temp ? std::optional<std::string>(temp) : std::nullopt;
  // The child takes its environment when it starts, so the variable is changed just around its
  // construction and then put back for the rest of this process.
  setenv("TMPDIR", kept.c_str(), 1);
  ChildProcess live(Live({"--report", gone + "/walk.html"}));
  if (savedTemp) {
    setenv("TMPDIR", savedTemp->c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  ASSERT_TRUE(live.PrintsLine(kFixLine));
  // The target directory exists when the command starts and disappears once the walk is under way,
  // so it is the write at the end that fails.
  std::filesystem::remove(gone);
  live.Signal(SIGINT);

  EXPECT_EQ(live.Wait(), 2);
  std::vector<std::string> errors = live.ErrorLines();
  ASSERT_FALSE(errors.empty());
  EXPECT_THAT(errors.back(), MatchesRegex("sitewalk: cannot write report " + gone +
                                          "/walk.html: No such file or directory; kept it in " +
                                          kept + "/sitewalk-walk\\.[A-Za-z0-9]{6}\\.html"));
  // The path of the kept file is the last word of the message, so it starts after the last space.
  std::string keptFile = errors.back().substr(errors.back().rfind(' ') + 1);
  std::ifstream report(keptFile);
  std::string html((std::istreambuf_iterator<char>(report)), {});
  EXPECT_THAT(html, HasSubstr("Live walk"));
  EXPECT_THAT(html, HasSubstr("44.50473"));
}

// Five million characters followed by a terminal escape sequence: the message quotes the first 40
// and an ellipsis, so the escape is not echoed. No gpsd is needed for this.
TEST_F(LiveCommandTest, AHugeTypedLineIsReportedShort) {
  ChildProcess live(Live({"--until", "2"}));
  live.Type(std::string(5'000'000, 'x') + "\x1b[2J");
  EXPECT_EQ(live.Wait(), 0);
  // Contains rather than an exact list, since other notices, such as the one about gpsd not
  // answering, share this stream.
  EXPECT_THAT(live.ErrorLines(),
              Contains("sitewalk: typed \"" + std::string(40, 'x') +
                       "...\" is not a button; one of ar, decline, reset, reload, back, yes, "
                       "no-exit, exit, back-key"));
}

}  // namespace
}  // namespace sitewalk
