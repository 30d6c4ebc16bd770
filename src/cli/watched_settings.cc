/*
 * Passes writes on to the wrapped store, keeps and reports the first failure, and rethrows every
 * one.
 */
#include "cli/watched_settings.h"

namespace sitewalk {

void WatchedSettings::SetInt(std::string_view key, int value) {
  try {
    store_.SetInt(key, value);
  } catch (const SettingsWriteError& error) {
    if (!writeFailure_) {
      writeFailure_ = error.what();
      if (failed_) failed_(*writeFailure_);
    }
    throw;
  }
}

}  // namespace sitewalk
