#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/result.h"

namespace sitewalk {

// Where this user's settings store lives: $XDG_STATE_HOME/sitewalk when XDG_STATE_HOME is an
// absolute path, else $HOME/.local/state/sitewalk, taking the home directory of the user's
// account entry when HOME is unset or empty (and the working directory when there is none
// either). Nothing is created.
std::string DefaultSettingsDirectory();

// A fresh, empty directory of its own under the system's temporary directory, removed with
// everything in it when the object goes. Moving hands the directory over.
class TempDirectory {
 public:
  // The directory is named <temp>/<prefix>XXXXXX; the error names <temp> and the system's reason.
  static Result<TempDirectory> Create(std::string_view prefix = "sitewalk-");

  TempDirectory(TempDirectory&& other) noexcept;
  TempDirectory& operator=(TempDirectory&& other) noexcept;
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;
  ~TempDirectory();

  // Absolute path; empty once moved from.
  const std::string& Path() const { return path_; }

 private:
  explicit TempDirectory(std::string path) : path_(std::move(path)) {}
  void Remove();

  std::string path_;
};

}  // namespace sitewalk
