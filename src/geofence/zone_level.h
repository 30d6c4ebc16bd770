#pragma once

namespace sitewalk {

// The S2 level of every zone: a visitor is in a site's zone when the level-17 cell they stand in
// is one of the site's (about 55 m across in the park).
inline constexpr int kZoneLevel = 17;

}  // namespace sitewalk
