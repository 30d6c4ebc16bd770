#pragma once

#include <cstddef>
#include <string_view>

// Defined in the source generated from data/*.gpx at build time.
namespace sitewalk::internal {

extern const std::string_view kEmbeddedRouteNames[];
extern const std::string_view kEmbeddedRouteTexts[];  // GPX text, in the order of the names
extern const std::size_t kEmbeddedRouteCount;

}  // namespace sitewalk::internal
