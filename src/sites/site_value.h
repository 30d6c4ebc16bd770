#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sitewalk {

// A JSON value of a site file, as ReadJson builds it and the site file's writer makes one: the
// same on every host, so that one set of rules reads and writes the file.
struct SiteValue {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };

  Kind kind = Kind::kNull;
  bool flag = false;
  double number = 0;
  std::string text{};
  std::vector<SiteValue> items{};                            // of an array
  std::vector<std::pair<std::string, SiteValue>> members{};  // of an object, in their order

  bool is(Kind which) const { return kind == which; }
  // The member `key` of an object; nullptr when there is none or this is no object.
  const SiteValue* Find(std::string_view key) const {
    for (const auto& [name, value] : members) {
      if (name == key) return &value;
    }
    return nullptr;
  }
};

}  // namespace sitewalk
