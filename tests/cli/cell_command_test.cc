/*
 * Checks the cell command by feeding it text and comparing its exit status, its answers and its
 * messages exactly. RunCell replaces the streams with memory buffers; a table covers lines read
 * from input, and a separate test covers coordinates given as arguments.
 */
#include "cli/cell_command.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace sitewalk {
namespace {

using namespace std::string_literals;

struct CellRun {
  int status;
  std::string out;
  std::string err;
};

// Passing no coordinates makes the command read lines from `input`. The 17 is the level used where
// a line names none.
CellRun RunCell(const std::optional<std::string>& latitude,
                const std::optional<std::string>& longitude, const std::string& input) {
  char* outText = nullptr;
  char* errText = nullptr;
  std::size_t outSize = 0;
  std::size_t errSize = 0;
  std::FILE* out = open_memstream(&outText, &outSize);
  std::FILE* err = open_memstream(&errText, &errSize);
  std::istringstream in(input);
  int status = AnswerCells(latitude, longitude, 17, in, out, err);
  // Closing flushes the stream and settles the buffer pointer and size, so it must come before
  // they are read. The buffers then belong to the caller, hence the free calls.
  std::fclose(out);
  std::fclose(err);
  // Built with explicit sizes, so a NUL byte in the output would show up instead of cutting the
  // text short.
  CellRun run{status, std::string(outText, outSize), std::string(errText, errSize)};
  std::free(outText);
  std::free(errText);
  return run;
}

struct BatchCase {
  const char* what;
  // A std::string, since one input holds a NUL that would end a plain C string.
  std::string input;
  int status;
  const char* out;
  const char* err;
};

TEST(CellCommandTest, AnswersEachLineOrSaysWhyNot) {
  // Longer than the 4096 bytes that the expected message names as the limit.
  const std::string longLine(5000, '7');
  // Bad lines are mostly followed by a good one, to show that reading goes on; a refused line
  // makes the status 2, while a warning leaves it 0. Level "031" is refused as 31, though as octal
  // it would be 25 and in range; "+5" is taken as 5.
  const BatchCase kCases[] = {
      {"good lines", "44.50473 11.290804\n44.499367 11.282365 18\n", 0, "477fd41034\n477fd4191d\n",
       ""},
      {"a NUL inside a word", "1\0 2\n0 0\n"s, 2, "1000000004\n",
       "sitewalk cell: stdin:1: latitude \"1\\x00\" is not a number\n"},
      {"control characters", "\x1b[2J 0\n", 2, "",
       "sitewalk cell: stdin:1: latitude \"\\x1b[2J\" is not a number\n"},
      {"a line past 4096 bytes, then a good one", longLine + " 0\n0 0\n", 2, "1000000004\n",
       "sitewalk cell: stdin:1: line longer than 4096 bytes, not read\n"},
      {"a long line of spaces only", std::string(5000, ' ') + "\n0 0\n", 0, "1000000004\n", ""},
      {"a long last line without newline", "0 0\n" + longLine, 2, "1000000004\n",
       "sitewalk cell: stdin:2: line longer than 4096 bytes, not read\n"},
      {"beyond the usual range", "91 0\n0 -180.5\n", 0, "5000a75ff4\n6fff87627c\n",
       "sitewalk cell: stdin:1: warning: latitude \"91\" is outside -90..90; the cell is that of "
       "the point at that angle\n"
       "sitewalk cell: stdin:2: warning: longitude \"-180.5\" is outside -180..180; the cell is "
       "that of the point at that angle\n"},
      {"numbers read the slow way", "+4.45e1 1.1290804E+1\n1e-50 0\n", 0,
       "477fd416c4\n1000000004\n", ""},
      {"words and levels", "1 2 3 4\n0 0 031\n0 0 +5\n", 2, "1004\n",
       "sitewalk cell: stdin:1: expected \"lat lon [level]\"\n"
       "sitewalk cell: stdin:2: level \"031\" is not in 0..30\n"},
  };
  for (const BatchCase& row : kCases) {
    SCOPED_TRACE(row.what);
    CellRun run = RunCell(std::nullopt, std::nullopt, row.input);
    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.out, row.out);
    EXPECT_EQ(run.err, row.err);
  }
}

// With typed coordinates the warning carries no "stdin:1:" prefix, as there is no input line to
// point to.
TEST(CellCommandTest, TypedCoordinatesBeyondTheUsualRangeGetATokenAndAWarning) {
  CellRun run = RunCell("91", "0", "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "5000a75ff4\n");
  EXPECT_EQ(run.err,
            "sitewalk cell: warning: latitude \"91\" is outside -90..90; the cell is that of the "
            "point at that angle\n");
}

}  // namespace
}  // namespace sitewalk
