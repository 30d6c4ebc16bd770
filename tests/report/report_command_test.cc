// --report on the sitewalk command line, without a browser.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "browser.h"

namespace sitewalk {
namespace {

using ::testing::EndsWith;
using testing::ProgramRun;
using ::testing::StartsWith;

// A closing newline adds no empty line: "a\nb\n" gives "b". Empty text gives "".
std::string LastLine(const std::string& text) {
  std::istringstream lines(text);
  std::string last;
  for (std::string line; std::getline(lines, line);) last = line;
  return last;
}

TEST(ReportOption, AReportThatCannotBeWrittenIsOneLineAndExitStatusTwo) {
  testing::ScratchDirectory scratch;
  // Nothing creates the directory "missing", so opening the report fails with the system's reason
  // that ends both expected lines.
  std::string report = scratch.path() + "/missing/report.html";
  // A visit checks its outputs before it starts; the zone table is written at once.
  const struct {
    std::vector<std::string> arguments;
    std::string line;
  } kCases[] = {
      {{"zones"}, "sitewalk: cannot write report " + report + ": No such file or directory"},
      {{"tour", "--until", "5", "--no-progress"},
       "sitewalk: --report: cannot create " + report + ": No such file or directory"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.arguments[0]);
    // The cases are const, so the option is added to a copy.
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("--report");
    arguments.push_back(report);
    ProgramRun run = testing::RunProgram(SITEWALK_BINARY, arguments);
    EXPECT_EQ(run.exitCode, 2);
    // Just the last line is compared, as a run may write others before it.
    EXPECT_EQ(LastLine(run.err), c.line);
  }
}

TEST(ReportOption, ZonesWritesTheMapAndStillPrintsTheTable) {
  testing::ScratchDirectory scratch;
  std::string report = scratch.path() + "/zones.html";
  ProgramRun run = testing::RunProgram(SITEWALK_BINARY, {"zones", "--report", report});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Standard output still carries the table, whose header starts with this word.
  EXPECT_THAT(run.out, StartsWith("site "));
  std::ifstream file(report, std::ios::binary);
  std::string html(std::istreambuf_iterator<char>(file), {});
  EXPECT_THAT(html, StartsWith("<!DOCTYPE html>"));
  // Together with the check of the opening, this shows that the document was written to its end.
  EXPECT_THAT(html, EndsWith("</html>\n"));
  size_t zones = 0;
  // Each search starts one past the last hit; without the + 1 it would find the same polygon for
  // ever.
  for (size_t at = html.find("<polygon class=\"zone\""); at != std::string::npos;
       at = html.find("<polygon class=\"zone\"", at + 1)) {
    ++zones;
  }
  EXPECT_EQ(zones, 14u);
}

}  // namespace
}  // namespace sitewalk
