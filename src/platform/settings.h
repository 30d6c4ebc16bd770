#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace sitewalk {

// Thrown by SettingsStore::SetInt when the value could not be made durable. The write is then not
// done: a later read sees the old value.
class SettingsWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Persistent integer settings by key: the values survive the end of the process.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The stored value, or 0 when the key was never written or the store cannot be read.
  virtual int GetInt(std::string_view key) = 0;
  // Stores the value durably and atomically before returning; throws SettingsWriteError on failure.
  virtual void SetInt(std::string_view key, int value) = 0;
};

}  // namespace sitewalk
