#pragma once

#include <string>
#include <vector>

namespace sitewalk::testing {

struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs `program` with `arguments`, standard input empty, and collects both outputs; a run that
// outlasts `timeoutSeconds` is killed and returns exit code 124.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      int timeoutSeconds = 60);

// The path of `chromium` on PATH, or "" when it is not installed.
std::string FindChromium();

// Headless Chromium with a fresh profile, no network chatter and its log on standard error,
// followed by `arguments` (--dump-dom, --screenshot=..., the page's URL).
ProgramRun RunChromium(const std::string& chromium, const std::vector<std::string>& arguments);

// The lines a page wrote to the console (its errors, uncaught exceptions and logs) from the log
// of RunChromium.
std::vector<std::string> ConsoleMessages(const std::string& chromiumLog);

// A fresh directory, removed with everything in it at the end of the test.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace sitewalk::testing
