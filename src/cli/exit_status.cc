/*
 * Reports failures and builds the help footer from the same constants the commands return, so the
 * two stay in step.
 */
#include "cli/exit_status.h"

#include <fmt/format.h>

#include "platform/note_sink.h"

namespace sitewalk {

int Fail(const std::string& message) {
  NoteOnStandardError(message);
  return kUsageError;
}

std::string ExitStatusHelp(bool writesSettings) {
  const std::string usage = fmt::format(
      "Exit status: 0 on success; {} for bad usage, unreadable input or an output file that "
      "cannot be written",
      kUsageError);
  // The usage text carries no final period, because the longer form continues it after a
  // semicolon.
  if (!writesSettings) return usage + ".";
  return fmt::format("{}; {} when a visit ran but the settings store could not be written.", usage,
                     kSettingsNotWritten);
}

}  // namespace sitewalk
