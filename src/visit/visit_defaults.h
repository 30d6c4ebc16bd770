#pragma once

#include <string_view>

namespace sitewalk {

// How long after the walk's last fix a visit goes on when nothing says otherwise, seconds.
inline constexpr double kTailSeconds = 10;
// The visitor's presses unless told otherwise: the AR button, a second after start.
inline constexpr std::string_view kDefaultPress = "ar@1";

// Noise beyond this is no longer a receiver's error but a jump across a region: 10 km.
inline constexpr double kMaxGpsNoiseMeters = 10000;
// A day: beyond it the error no longer drifts within a visit.
inline constexpr double kMaxNoiseTauSeconds = 86400;

}  // namespace sitewalk
