#include "platform/text_forms.h"

#include <fmt/format.h>

namespace sitewalk {

std::string FormatPosition(glm::vec3 position) {
  return fmt::format("({:.1f}, {:.1f}, {:.1f})", position.x, position.y, position.z);
}

std::string FormatFloat(float value) {
  return fmt::format("{}", value);
}

std::string FormatSignificant(double value, int digits) {
  return fmt::format("{:.{}g}", value, digits);
}

}  // namespace sitewalk
