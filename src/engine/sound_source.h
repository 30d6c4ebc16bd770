#pragma once

#include <string_view>

#include "engine/component.h"

namespace sitewalk {

enum class RolloffMode { kLogarithmic, kLinear, kCustom };

// The name of a roll-off mode as log lines show it: "Logarithmic", "Linear", "Custom".
std::string_view RolloffModeName(RolloffMode mode);

// A sound on a scene object. The device plays it; here it records that it plays.
class SoundSource final : public ComponentOf<SoundSource> {
 public:
  void Play() { ++plays_; }
  bool isPlaying() const { return plays_ > 0; }
  int plays() const { return plays_; }

  RolloffMode rolloffMode = RolloffMode::kLogarithmic;
  float minDistance = 1.0f;    // metres
  float maxDistance = 500.0f;  // metres

  std::string_view KindName() const override { return "sound"; }

 private:
  int plays_ = 0;
};

}  // namespace sitewalk
