#include "location/update_gps_camera.h"

namespace sitewalk {

void UpdateGPScamera::OnFrame() {
  // The label ignores a set to the text it shows already, so an unchanged cell costs no redraw.
  if (TextLabel* label = coordinates.get()) label->SetText(*cell_);
}

}  // namespace sitewalk
