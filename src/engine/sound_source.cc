/*
 * Turns a roll-off mode into its log name; the array must follow the enum's order.
 */
#include "engine/sound_source.h"

namespace sitewalk {

std::string_view RolloffModeName(RolloffMode mode) {
  static constexpr std::string_view kNames[] = {"Logarithmic", "Linear", "Custom"};
  return kNames[static_cast<int>(mode)];
}

}  // namespace sitewalk
