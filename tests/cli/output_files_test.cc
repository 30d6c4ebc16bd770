/*
 * Tests how output files are written and checked, against real files in scratch directories. A
 * write that fails must not lose the content: it is kept beside the target, or else in the
 * temporary directory, and the error names the place. TMPDIR is redirected so that the tests
 * decide whether that last place exists.
 */
#include "cli/output_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "program_run.h"

namespace sitewalk {
namespace {

namespace fs = std::filesystem;
using ::testing::MatchesRegex;
using testing::ScratchDirectory;

// A file that cannot be opened reads as empty.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The path at the end of an error that says where the content was kept.
std::string KeptIn(const std::string& error) {
  // Takes what follows the last space, so it works only while the kept path has no space in it.
  return error.substr(error.rfind(' ') + 1);
}

// Points TMPDIR elsewhere while it lives.
class TemporaryDirectoryScope {
 public:
  explicit TemporaryDirectoryScope(const std::string& path) {
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    if (const char* set = std::getenv("TMPDIR")) saved_ = set;
    setenv("TMPDIR", path.c_str(), 1);
  }
  ~TemporaryDirectoryScope() {
    if (saved_) {
      setenv("TMPDIR", saved_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

 private:
  // Empty when TMPDIR was not set, so the destructor removes the variable instead of setting it to
  // an empty text.
  std::optional<std::string> saved_;
};

TEST(WriteOutputFile, ReplacesTheFile) {
  ScratchDirectory scratch;
  const std::string path = scratch.path() + "/events.json";
  // The old text is longer than the new one, so a write that did not cut the file would leave its
  // tail behind.
  std::ofstream(path) << "an older and longer summary\n";
  ASSERT_TRUE(WriteOutputFile("events file", path, "{}\n").ok());
  EXPECT_EQ(Contents(path), "{}\n");
}

TEST(WriteOutputFile, KeepsWhatItCannotWriteBesideThePathOrInTheTemporaryDirectory) {
  ScratchDirectory scratch;
  const std::string& dir = scratch.path();
  // A directory holds the name of the report, so the write fails while its parent still takes
  // files.
  fs::create_directory(dir + "/walk.html");
  fs::create_directory(dir + "/temp");
  TemporaryDirectoryScope temp(dir + "/temp");
  // The errors are regular expressions matched against the whole message, since six characters of
  // the kept name vary.
  const struct {
    std::string path;
    std::string error;
  } kCases[] = {
      {dir + "/walk.html", "cannot write report " + dir +
                               "/walk.html: Is a directory; kept it in " + dir +
                               "/walk\\.[A-Za-z0-9]{6}\\.html"},
      {dir + "/gone/walk.html", "cannot write report " + dir +
                                    "/gone/walk.html: No such file or directory; kept it in " +
                                    dir + "/temp/sitewalk-walk\\.[A-Za-z0-9]{6}\\.html"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    Status written = WriteOutputFile("report", c.path, "<html>the walk</html>\n");
    ASSERT_FALSE(written.ok());
    EXPECT_THAT(written.error(), MatchesRegex(c.error));
    EXPECT_EQ(Contents(KeptIn(written.error())), "<html>the walk</html>\n");
  }
}

TEST(WriteOutputFile, WithNowhereToKeepItSaysOnlyWhy) {
  ScratchDirectory scratch;
  // The directory does not exist, so the last resort fails too.
  TemporaryDirectoryScope temp(scratch.path() + "/none");
  const std::string path = scratch.path() + "/gone/events.json";
  Status written = WriteOutputFile("events file", path, "{}\n");
  EXPECT_EQ(written.error(), "cannot write events file " + path + ": No such file or directory");
}

TEST(CheckOutputFiles, CreatesNothingThatStays) {
  ScratchDirectory scratch;
  const std::string path = scratch.path() + "/walk.html";
  EXPECT_TRUE(CheckOutputFiles({}, {{"--report", path}}).ok());
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace sitewalk
