/*
 * Checks which directory DefaultSettingsDirectory picks from the environment, and how long the
 * directory behind a TempDirectory lives. EnvOverride changes the environment of the whole process
 * for one scope and puts it back at the end, so that a row or test does not affect the next. The
 * code under test must therefore be called while the override is alive.
 */
#include "hosts/sim/settings_location.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

namespace sitewalk {
namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable while it lives.
class EnvOverride {
 public:
  // The old value is copied before the change, since setenv may invalidate the pointer from
  // getenv. A null `value` unsets the variable, while "" sets it to an empty string.
  EnvOverride(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // A variable that did not exist before is removed again rather than left empty.
  ~EnvOverride() {
    if (saved_) {
      ::setenv(name_, saved_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, at the end of its own life.
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;

 private:
  // Not copied: the text must outlive this object, as a string literal does.
  const char* name_;
  // Nothing means the variable was unset, which differs from an empty string.
  std::optional<std::string> saved_;
};

TEST(DefaultSettingsDirectoryTest, FollowsXdgStateHomeOnlyWhenAbsolute) {
  struct Row {
    const char* stateHome;  // null: unset
    const char* expected;
  };
  // A trailing slash is not doubled in the result; a relative or empty value counts as unset and
  // leads to the directory under HOME.
  constexpr Row kRows[] = {
      {"/var/state", "/var/state/sitewalk"},
      {"/var/state/", "/var/state/sitewalk"},
      {"relative/state", "/home/visitor/.local/state/sitewalk"},
      {"", "/home/visitor/.local/state/sitewalk"},
      {nullptr, "/home/visitor/.local/state/sitewalk"},
  };
  EnvOverride home("HOME", "/home/visitor");
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.stateHome != nullptr ? row.stateHome : "(unset)");
    EnvOverride stateHome("XDG_STATE_HOME", row.stateHome);
    EXPECT_EQ(DefaultSettingsDirectory(), row.expected);
  }
}

TEST(DefaultSettingsDirectoryTest, WithoutHomeUsesTheAccountsHomeDirectory) {
  const passwd* account = ::getpwuid(::getuid());
  ASSERT_NE(account, nullptr);
  EnvOverride stateHome("XDG_STATE_HOME", nullptr);
  // The cast gives the list a single element type; a bare nullptr next to "" would not compile.
  for (const char* home : {static_cast<const char*>(nullptr), ""}) {
    EnvOverride homeOverride("HOME", home);
    EXPECT_EQ(DefaultSettingsDirectory(), std::string(account->pw_dir) + "/.local/state/sitewalk");
  }
}

TEST(TempDirectoryTest, IsFreshAndGoesWithItsContentAfterTheLastOwner) {
  Result<TempDirectory> made = TempDirectory::Create("sitewalk-temp-test-");
  ASSERT_TRUE(made.ok()) << made.error();
  // Kept as a copy, because the moves below empty the object and the path is still needed after
  // the directory is gone.
  const std::string path = made->Path();
  EXPECT_TRUE(fs::path(path).is_absolute());
  EXPECT_EQ(fs::path(path).parent_path(), fs::absolute(fs::temp_directory_path()));
  EXPECT_EQ(fs::path(path).filename().string().rfind("sitewalk-temp-test-", 0), 0u);
  ASSERT_TRUE(fs::is_empty(path));
  fs::create_directories(path + "/state/sitewalk");
  // A file two levels down, so that removing the directory has to be recursive.
  std::ofstream(path + "/state/sitewalk/settings.sqlite3") << "x";
  {
    TempDirectory owner = std::move(made).value();
    TempDirectory next = std::move(owner);
    // Reading the moved-from object is intended: its empty path shows that it no longer owns the
    // directory, and `next` is left to remove it at the end of the block.
    EXPECT_EQ(owner.Path(), "");
    EXPECT_EQ(next.Path(), path);
  }
  EXPECT_FALSE(fs::exists(path));
  Result<TempDirectory> other = TempDirectory::Create();
  ASSERT_TRUE(other.ok());
  EXPECT_NE(other->Path(), path);
}

TEST(TempDirectoryTest, ReportsATemporaryDirectoryThatCannotBeUsed) {
  Result<TempDirectory> scratch = TempDirectory::Create();
  ASSERT_TRUE(scratch.ok());
  const std::string file = scratch->Path() + "/file";
  std::ofstream(file) << "x";
  struct Row {
    std::string tmpdir;
    std::string error;
  };
  // The first row fails while looking up the directory, as TMPDIR names a regular file. The second
  // names a real directory in which nothing can be created, so it fails one step later with
  // another message.
  const Row rows[] = {
      {file, "cannot find the temporary directory: Not a directory"},
      {"/proc/self",
       "cannot create a temporary directory in /proc/self: No such file or directory"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tmpdir);
    EnvOverride tmpdir("TMPDIR", row.tmpdir.c_str());
    Result<TempDirectory> made = TempDirectory::Create();
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error(), row.error);
  }
}

}  // namespace
}  // namespace sitewalk
