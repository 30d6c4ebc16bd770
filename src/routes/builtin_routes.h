#pragma once

#include <span>
#include <string_view>

namespace sitewalk {

// The names of the walks compiled into the program, "park" (the default) first, then "town".
std::span<const std::string_view> BuiltinRouteNames();

// The GPX 1.1 text of the built-in walk `name` (exact, case-sensitive), or "" for any other name.
std::string_view BuiltinRoute(std::string_view name);

}  // namespace sitewalk
