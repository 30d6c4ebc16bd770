/*
 * Runs Chromium for the report tests. A test hands the path from FindChromium to RunChromium, and
 * that run's standard error to ConsoleMessages, which finds lines there because RunChromium sends
 * the browser's log to that stream.
 */
#include "browser.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace sitewalk::testing {

std::string FindChromium() {
  const char* path = std::getenv("PATH");
  // With PATH unset getenv gives null, which no string can be built from; the empty text yields no
  // directories and so "".
  std::istringstream directories(path ? path : "");
  for (std::string directory; std::getline(directories, directory, ':');) {
    if (directory.empty()) continue;
    std::string candidate = directory + "/chromium";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

ProgramRun RunChromium(const std::string& chromium, const std::vector<std::string>& arguments) {
  // Declared here so that the profile directory outlives the browser's run.
  ScratchDirectory profile;
  std::vector<std::string> all = {"--headless",
                                  "--disable-gpu",
                                  "--disable-quic",
                                  "--no-first-run",
                                  "--disable-background-networking",
                                  "--disable-component-update",
                                  "--disable-sync",
                                  "--hide-scrollbars",
                                  "--enable-logging=stderr",
                                  "--v=0",
                                  "--user-data-dir=" + profile.path()};
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  if (geteuid() == 0) all.push_back("--no-sandbox");
  all.insert(all.end(), arguments.begin(), arguments.end());
  return RunProgram(chromium, all);
}

std::vector<std::string> ConsoleMessages(const std::string& chromiumLog) {
  std::vector<std::string> messages;
  std::istringstream lines(chromiumLog);
  for (std::string line; std::getline(lines, line);) {
    // Chromium tags console lines this way; of a message with line breaks, just the tagged line is
    // kept.
    if (line.find(":CONSOLE") != std::string::npos) messages.push_back(line);
  }
  return messages;
}

}  // namespace sitewalk::testing
