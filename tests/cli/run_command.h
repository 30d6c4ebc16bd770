#pragma once

#include <string>
#include <vector>

namespace sitewalk::testing {

struct CommandResult {
  int exitCode = -1;
  std::string out;
  std::string err;
  std::vector<std::string> OutLines() const;
  std::vector<std::string> ErrLines() const;
};

// Runs the sitewalk program with `arguments`, feeding `input` on standard input.
CommandResult RunSitewalk(const std::vector<std::string>& arguments, const std::string& input = "");

// A fresh directory removed at the end of the test.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace sitewalk::testing
