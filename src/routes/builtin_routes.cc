/*
 * Looks the embedded walks up by a linear scan over two parallel arrays: the index where the name
 * matches is the index of its text.
 */
#include "routes/builtin_routes.h"

#include "routes/embedded_routes.h"

namespace sitewalk {

std::span<const std::string_view> BuiltinRouteNames() {
  return {internal::kEmbeddedRouteNames, internal::kEmbeddedRouteCount};
}

std::string_view BuiltinRoute(std::string_view name) {
  for (std::size_t k = 0; k < internal::kEmbeddedRouteCount; ++k) {
    if (internal::kEmbeddedRouteNames[k] == name) return internal::kEmbeddedRouteTexts[k];
  }
  return {};
}

}  // namespace sitewalk
