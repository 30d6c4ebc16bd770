/*
 * Works out where settings are kept and makes temporary directories that go with their owner. The
 * settings path is only computed here, while Create makes its directory on disk at once. An empty
 * path in a TempDirectory means it owns nothing, which is how a moved-from one is left.
 */
#include "hosts/sim/settings_location.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace sitewalk {

namespace fs = std::filesystem;

namespace {

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  const passwd* account = ::getpwuid(::getuid());
  return account != nullptr && account->pw_dir != nullptr ? account->pw_dir : "";
}

}  // namespace

std::string DefaultSettingsDirectory() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // A relative or empty value is passed over for the home directory; "/var/s" gives
  // "/var/s/sitewalk".
  if (state != nullptr && state[0] == '/') return (fs::path(state) / "sitewalk").string();
  return (fs::path(HomeDirectory()) / ".local" / "state" / "sitewalk").string();
}

Result<TempDirectory> TempDirectory::Create(std::string_view prefix) {
  std::error_code error;
  fs::path base = fs::temp_directory_path(error);
  // Made absolute so that a later change of working directory cannot alter what Remove deletes.
  if (!error) base = fs::absolute(base, error);
  if (error) {
    return Result<TempDirectory>::Error("cannot find the temporary directory: " + error.message());
  }
  std::string name = (base / (std::string(prefix) + "XXXXXX")).string();
  // Replaces the six X's in place, so `name` then holds the real path.
  if (::mkdtemp(name.data()) == nullptr) {
    return Result<TempDirectory>::Error("cannot create a temporary directory in " + base.string() +
                                        ": " + std::strerror(errno));
  }
  return TempDirectory(std::move(name));
}

TempDirectory::TempDirectory(TempDirectory&& other) noexcept
    : path_(std::exchange(other.path_, {})) {}

TempDirectory& TempDirectory::operator=(TempDirectory&& other) noexcept {
  if (this != &other) {
    Remove();
    path_ = std::exchange(other.path_, {});
  }
  return *this;
}

TempDirectory::~TempDirectory() {
  Remove();
}

void TempDirectory::Remove() {
  if (path_.empty()) return;
  // Remove runs in the destructor and in a noexcept assignment, where a thrown filesystem error
  // would end the program.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
  path_.clear();
}

}  // namespace sitewalk
