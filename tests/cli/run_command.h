#pragma once

#include <string>
#include <vector>

#include "program_run.h"

namespace sitewalk::testing {

using CommandResult = ProgramRun;

// Runs the sitewalk program with `arguments`, feeding `input` on standard input.
inline CommandResult RunSitewalk(const std::vector<std::string>& arguments,
                                 const std::string& input = "") {
  return RunProgram(SITEWALK_BINARY, arguments, input);
}

}  // namespace sitewalk::testing
