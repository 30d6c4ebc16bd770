#pragma once

#include "platform/settings.h"

namespace sitewalk {

class PageBridge;

// Settings in the browser's local storage, one key per setting under the prefix "sitewalk.", each
// value its decimal text. A stored text that is not a whole number in the int range reads as 0.
class WebSettingsStore : public SettingsStore {
 public:
  static constexpr std::string_view kKeyPrefix = "sitewalk.";

  explicit WebSettingsStore(PageBridge& bridge) : bridge_(bridge) {}

  int GetInt(std::string_view key) override;
  // Throws SettingsWriteError when the browser refuses the write.
  void SetInt(std::string_view key, int value) override;

 private:
  PageBridge& bridge_;
};

}  // namespace sitewalk
