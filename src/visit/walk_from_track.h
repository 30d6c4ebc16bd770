#pragma once

#include <cstdint>
#include <vector>

#include "hosts/sim/walker.h"
#include "tracks/track.h"

namespace sitewalk {

// The walking speed assumed for a track without times, metres per second.
inline constexpr double kWalkingSpeed = 1.4;

// Without noise the fixes are the true path itself, held once.
struct Walk {
  WalkPath truePath;  // where the visitor is
  WalkPath fixes;     // what the location service reports
};

// Times relative to the first fix (or at kWalkingSpeed when the track has none); accuracies from
// the recorded dilution of precision where there is one. With noiseMeters > 0 every fix is moved
// by horizontal Gaussian noise of that standard deviation on each axis, the same for the same seed
// on every host: independent from fix to fix with noiseTauSeconds 0, else a Gauss–Markov drift of
// that correlation time. The accuracy of a moved fix then reports the noise as well.
Walk WalkFromTrack(const Track& track, double noiseMeters, uint64_t seed,
                   double noiseTauSeconds = 0);
// The same, emptying `track` of its points as they become the walk's, so that a long track and
// its walk are never held whole at once.
Walk TakeWalkFromTrack(Track& track, double noiseMeters, uint64_t seed, double noiseTauSeconds = 0);

}  // namespace sitewalk
