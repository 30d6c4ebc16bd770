#pragma once

#include <string_view>

#include "diagnostics/tagged_logger.h"
#include "engine/component.h"

namespace sitewalk {

// Sits beside the AR session; its reset handler removes the plane-anchored site objects and
// restarts tracking. While the user stays in a site's cell the placement controller puts the
// object back once planes are tracked again.
class ARSessionConfig : public ComponentOf<ARSessionConfig> {
 public:
  static constexpr std::string_view kTAG = "ARSessionConfig";
  static inline LoggerRef mLogger = EngineLogger();

  // Bound to the reset button. Without an AR session on the same object nothing is reset and the
  // last line is not written.
  void ResetButtonPressed();
  std::string_view KindName() const override { return "AR session config"; }

 protected:
  void OnStart() override;
};

}  // namespace sitewalk
