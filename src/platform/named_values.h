#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace sitewalk {

// A value and the name it goes by where people write it: a site file, an option, the page.
template <typename T>
struct NamedValue {
  std::string_view name;
  T value;
};

// The value called `name` in `names`, or nothing for a name that is none of theirs.
template <typename T, std::size_t N>
constexpr std::optional<T> ValueNamed(const NamedValue<T> (&names)[N], std::string_view name) {
  for (const NamedValue<T>& named : names) {
    if (named.name == name) return named.value;
  }
  return std::nullopt;
}

// The name of `value` in `names`; the first name for a value that has none.
template <typename T, std::size_t N>
constexpr std::string_view NameOf(const NamedValue<T> (&names)[N], T value) {
  for (const NamedValue<T>& named : names) {
    if (named.value == value) return named.name;
  }
  return names[0].name;
}

}  // namespace sitewalk
