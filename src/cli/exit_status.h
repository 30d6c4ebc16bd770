#pragma once

#include <string>

namespace sitewalk {

// The exit statuses of the command besides 0.
inline constexpr int kUsageError = 2;          // bad usage, unreadable input, an output not written
inline constexpr int kSettingsNotWritten = 3;  // the visit ran; the settings store took no write

// The exit statuses as a help text's footer: kSettingsNotWritten only for a command whose visit can
// write the settings store.
std::string ExitStatusHelp(bool writesSettings);

// Writes "sitewalk: MESSAGE" as one line on standard error; kUsageError.
int Fail(const std::string& message);

}  // namespace sitewalk
