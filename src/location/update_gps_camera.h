#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/engine_object.h"
#include "engine/ui.h"

namespace sitewalk {

// Shows the user's current cell: on every frame it sets the text of `coordinates` to the current
// value of the cell text it was given, exactly as stored (empty while that is empty).
//
// The cell text is the plane-anchored placement controller's static geoFenceCell. It is handed
// in rather than read by name because the placement library builds on this one (its controllers
// read the location singleton); the scene content passes ARobjPlacement::geoFenceCell.
class UpdateGPScamera : public ComponentOf<UpdateGPScamera> {
 public:
  // `cell` must outlive the component; a static member does.
  explicit UpdateGPScamera(const std::string& cell) : cell_(&cell) {}

  // The label that shows the cell; set in the scene. While it is unset the frame does nothing.
  Ref<TextLabel> coordinates;

  std::string_view KindName() const override { return "cell readout"; }

 protected:
  HookSet Hooks() const override { return {.frame = true}; }
  void OnFrame() override;

 private:
  const std::string* cell_;
};

}  // namespace sitewalk
