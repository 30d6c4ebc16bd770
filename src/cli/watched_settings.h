#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings.h"

namespace sitewalk {

// A settings store in front of another that remembers the first write that failed and hands its
// message to `failed` then, once; the failure still reaches the app, which has its own answer.
class WatchedSettings : public SettingsStore {
 public:
  WatchedSettings(SettingsStore& store, std::function<void(const std::string&)> failed)
      : store_(store), failed_(std::move(failed)) {}

  int GetInt(std::string_view key) override { return store_.GetInt(key); }
  void SetInt(std::string_view key, int value) override;

  // The message of the first write that failed; empty while none has.
  const std::optional<std::string>& writeFailure() const { return writeFailure_; }

 private:
  SettingsStore& store_;
  std::function<void(const std::string&)> failed_;
  std::optional<std::string> writeFailure_;
};

}  // namespace sitewalk
