#pragma once

#include "placement/site_slots.h"
#include "platform/sound_source.h"

namespace sitewalk {

// The sound a compiled-in site's object template carries.
struct TemplateSound {
  Site site;
  RolloffMode rolloffMode;
  float minDistance;  // metres
  float maxDistance;  // metres
};

inline constexpr TemplateSound kTemplateSounds[] = {
    {Site::kArciere, RolloffMode::kLogarithmic, 1.0f, 50.0f},
    {Site::kMedusa, RolloffMode::kLinear, 2.0f, 30.0f},
    {Site::kSpiritoFuoco, RolloffMode::kCustom, 0.5f, 25.0f},
    {Site::kSerpentePietra, RolloffMode::kLinear, 1.5f, 40.0f},
};

// Templates drawn with their origin at the placement point; every other one stands on the ground
// under it. The plane controller puts this one 2 m ahead, where the ground is out of view.
inline constexpr Site kTemplatesAtThePoint[] = {Site::kSpiritoFuoco};

// A template that comes with its own anchor, which its clones keep.
inline constexpr Site kAnchoredTemplate = Site::kChimera;

}  // namespace sitewalk
