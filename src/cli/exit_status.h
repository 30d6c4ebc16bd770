#pragma once

#include <string>

namespace sitewalk {

// The exit statuses of the command besides 0.
inline constexpr int kUsageError = 2;          // bad usage, unreadable input, an output not written
inline constexpr int kSettingsNotWritten = 3;  // the visit ran; the settings store took no write

// Writes "sitewalk: MESSAGE" as one line on standard error; kUsageError.
int Fail(const std::string& message);

}  // namespace sitewalk
