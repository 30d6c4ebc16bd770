#pragma once

#include <string_view>

#include "diagnostics/tagged_logger.h"
#include "engine/component.h"
#include "engine/engine_object.h"
#include "engine/ui.h"

namespace sitewalk {

// When it starts, makes its button usable if the device offers both plane detection and
// raycasting. It only ever enables the button; on a device without them the button keeps the
// state the scene gave it.
class CheckARFeatures : public ComponentOf<CheckARFeatures> {
 public:
  static constexpr std::string_view kTAG = "CheckARFeatures";
  static inline LoggerRef mLogger = EngineLogger();

  const Ref<Button>& dbgAR() const { return m_DbgAR; }
  void set_dbgAR(Ref<Button> button) { m_DbgAR = button; }
  std::string_view KindName() const override { return "AR feature check"; }

 protected:
  void OnStart() override;

 private:
  Ref<Button> m_DbgAR;
};

}  // namespace sitewalk
