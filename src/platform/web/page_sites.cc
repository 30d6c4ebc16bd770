// The site file as the page hands it over: its parsed JSON, turned into the core's site values.
#include "platform/web/page_sites.h"

#include <memory>
#include <vector>

#include "placement/built_in_sites.h"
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

// What the page draws and plays for each of `sites`: [{name, model, sound, base, height}], the
// sound a file name or null, the height in metres or null.
val PageSites(const std::vector<SiteEntry>& sites) {
  val out = val::array();
  for (const SiteEntry& site : sites) {
    val files = val::object();
    files.set("name", site.name);
    files.set("model", site.model);
    files.set("sound", site.sound ? val(site.sound->file) : val::null());
    files.set("base", std::string(SiteBaseNameOf(site.base)));
    files.set("height", site.height ? val(*site.height) : val::null());
    out.call<void>("push", files);
  }
  return out;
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
  UseSiteTable(*table);
  answer.set("sites", PageSites((*table)->sites()));
  return answer;
}

val BuiltInSitesForPage() {
  return PageSites(BuiltInSites());
}

}  // namespace sitewalk
