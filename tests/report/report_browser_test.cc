// The reports as a browser sees them: Chromium, headless, opens each from a local file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "browser.h"

namespace sitewalk {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::ProgramRun;
using testing::ScratchDirectory;

const std::string kFixtures = SITEWALK_REPORT_FIXTURES;

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// The number in the summary's "N objects shown" line.
int ObjectsShown(const std::string& err) {
  std::smatch match;
  if (!std::regex_search(err, match, std::regex(R"((\d+) objects? shown)"))) return -1;
  return std::stoi(match[1]);
}

class ReportInBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    chromium_ = testing::FindChromium();
    if (chromium_.empty()) GTEST_SKIP() << "chromium is not installed";
  }

  // Runs sitewalk with `arguments` and --report; the summary it wrote on standard error.
  std::string WriteReport(std::vector<std::string> arguments, const std::string& report) {
    arguments.push_back("--report");
    arguments.push_back(report);
    ProgramRun run = testing::RunProgram(SITEWALK_BINARY, arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.err;
  }

  // The document as the browser holds it once its script has run; fails on anything the page
  // wrote to the console.
  std::string LoadedDocument(const std::string& report) {
    ProgramRun run = testing::RunChromium(chromium_, {"--dump-dom", "file://" + report});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(testing::ConsoleMessages(run.err), IsEmpty());
    EXPECT_THAT(run.out, HasSubstr("<html lang=\"en\" class=\"scripted\">"))
        << "the page's script did not run to its end";
    return run.out;
  }

  std::string chromium_;
  ScratchDirectory scratch_;
};

TEST_F(ReportInBrowser, TourReportDrawsEveryZoneCellAndWhereEachObjectAppeared) {
  std::string report = scratch_.path() + "/tour.html";
  int shown = ObjectsShown(WriteReport({"tour", "--no-progress"}, report));
  ASSERT_GT(shown, 0);

  std::string dom = LoadedDocument(report);
  // Fifteen zones, less the placeholder's, which names no cell.
  EXPECT_EQ(Count(dom, "<polygon class=\"zone\""), 14u);
  EXPECT_EQ(Count(dom, "class=\"placement\""), static_cast<size_t>(shown));
  EXPECT_EQ(Count(dom, "<polyline class=\"path\""), 1u);
  EXPECT_EQ(Count(dom, "class=\"fixes\""), 0u) << "without noise the fixes are the path";

  // The picture of the report that the README shows.
  std::filesystem::remove(SITEWALK_SCREENSHOT);
  ProgramRun shot = testing::RunChromium(
      chromium_, {"--window-size=1300,1150", std::string("--screenshot=") + SITEWALK_SCREENSHOT,
                  "file://" + report});
  ASSERT_EQ(shot.exitCode, 0) << shot.err;
  std::ifstream png(SITEWALK_SCREENSHOT, std::ios::binary);
  std::string header(24, '\0');
  png.read(header.data(), header.size());
  ASSERT_EQ(header.substr(0, 8), "\x89PNG\r\n\x1a\n");
  auto bigEndian = [&header](size_t at) {
    return (static_cast<unsigned char>(header[at]) << 24) |
           (static_cast<unsigned char>(header[at + 1]) << 16) |
           (static_cast<unsigned char>(header[at + 2]) << 8) |
           static_cast<unsigned char>(header[at + 3]);
  };
  EXPECT_EQ(bigEndian(16), 1300u);
  EXPECT_EQ(bigEndian(20), 1150u);
}

TEST_F(ReportInBrowser, TrackAndFileNamesShowAsText) {
  // The track's name is "<script>alert(1)</script>"; the file's name is markup too.
  std::string track = scratch_.path() + "/walk \"<i>&.gpx";
  std::filesystem::copy_file(kFixtures + "/script_name.gpx", track);
  std::string report = scratch_.path() + "/escaped.html";
  WriteReport({"run", "--track", track, "--gps-noise", "3", "--settings-dir", scratch_.path()},
              report);

  std::string dom = LoadedDocument(report);
  EXPECT_EQ(Count(dom, "<script"), 1u) << "only the report's own script";
  EXPECT_EQ(Count(dom, "<i>"), 0u);
  EXPECT_THAT(dom,
              HasSubstr("<title>sitewalk visit: &lt;script&gt;alert(1)&lt;/script&gt;</title>"));
  EXPECT_THAT(dom, HasSubstr("<dd>" + scratch_.path() + "/walk \"&lt;i&gt;&amp;.gpx</dd>"));
  EXPECT_THAT(dom, HasSubstr("<polyline class=\"fixes\""));
  EXPECT_THAT(dom, HasSubstr("<polyline class=\"path\""));
}

TEST_F(ReportInBrowser, WalkWithoutPlacementsIsStillAReport) {
  // The park tour's first object appears after 54 s.
  std::string report = scratch_.path() + "/short.html";
  int shown = ObjectsShown(WriteReport({"tour", "--until", "20", "--no-progress"}, report));
  ASSERT_EQ(shown, 0);

  std::string dom = LoadedDocument(report);
  EXPECT_EQ(Count(dom, "<polygon class=\"zone\""), 14u);
  EXPECT_EQ(Count(dom, "class=\"placement\""), 0u);
  EXPECT_THAT(dom, HasSubstr("No object appeared."));
  EXPECT_THAT(dom, Not(HasSubstr("object appeared where")));
}

}  // namespace
}  // namespace sitewalk
