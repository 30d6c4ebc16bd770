#pragma once

#include <string_view>

#include "engine/component.h"

namespace sitewalk {

// The boot scene's router: straight to the AR scene when the notice was accepted before, else to
// the menu, where it is shown.
class CheckNoticeDisclaimer : public ComponentOf<CheckNoticeDisclaimer> {
 public:
  std::string_view KindName() const override { return "notice check"; }

 protected:
  void OnStart() override;

 private:
  static void LoadScene(std::string_view sceneName);
};

}  // namespace sitewalk
