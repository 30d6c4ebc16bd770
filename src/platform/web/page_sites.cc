// The site file as the page hands it over: its parsed JSON, turned into the core's site values.
#include "platform/web/page_sites.h"

#include <memory>

#include "placement/site_properties.h"
#include "placement/site_table.h"

namespace sitewalk {
namespace {

using emscripten::val;

// A site file is a few levels deep; anything deeper reads as null, which no property accepts.
constexpr int kMaxSiteValueDepth = 32;

SiteValue SiteValueOf(const val& value, int depth = 0) {
  using Kind = SiteValue::Kind;
  SiteValue converted;
  const std::string type = value.typeOf().as<std::string>();
  if (value.isNull() || depth > kMaxSiteValueDepth) return converted;
  if (type == "boolean") {
    converted.kind = Kind::kBool;
    converted.flag = value.as<bool>();
  } else if (type == "number") {
    converted.kind = Kind::kNumber;
    converted.number = value.as<double>();
  } else if (type == "string") {
    converted.kind = Kind::kString;
    converted.text = value.as<std::string>();
  } else if (val::global("Array").call<bool>("isArray", value)) {
    converted.kind = Kind::kArray;
    const int length = value["length"].as<int>();
    for (int i = 0; i < length; ++i) converted.items.push_back(SiteValueOf(value[i], depth + 1));
  } else if (type == "object") {
    converted.kind = Kind::kObject;
    const val keys = val::global("Object").call<val>("keys", value);
    const int length = keys["length"].as<int>();
    for (int i = 0; i < length; ++i) {
      const std::string key = keys[i].as<std::string>();
      converted.members.emplace_back(key, SiteValueOf(value[key], depth + 1));
    }
  }
  return converted;
}

}  // namespace

val UseSitesFromPage(const val& document, const std::string& fileName) {
  val answer = val::object();
  Result<std::shared_ptr<const SiteTable>> table =
      SiteTableFromValue(SiteValueOf(document), fileName);
  if (!table) {
    answer.set("error", table.error());
    return answer;
  }
  val sites = val::array();
  for (const SiteEntry& site : (*table)->sites()) {
    val files = val::object();
    files.set("name", site.name);
    files.set("model", site.model);
    files.set("sound", site.sound ? val(site.sound->file) : val::null());
    sites.call<void>("push", files);
  }
  UseSiteTable(*table);
  answer.set("sites", sites);
  return answer;
}

}  // namespace sitewalk
