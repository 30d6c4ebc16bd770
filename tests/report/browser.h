#pragma once

#include <string>
#include <vector>

#include "program_run.h"

namespace sitewalk::testing {

// The path of `chromium` on PATH, or "" when it is not installed.
std::string FindChromium();

// Headless Chromium with a fresh profile, no network chatter and its log on standard error,
// followed by `arguments` (--dump-dom, --screenshot=..., the page's URL).
ProgramRun RunChromium(const std::string& chromium, const std::vector<std::string>& arguments);

// The lines a page wrote to the console (its errors, uncaught exceptions and logs) from the log
// of RunChromium.
std::vector<std::string> ConsoleMessages(const std::string& chromiumLog);

}  // namespace sitewalk::testing
