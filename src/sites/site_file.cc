#include "sites/site_file.h"

#include <fstream>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "placement/site_properties.h"

namespace sitewalk {
namespace {

using nlohmann::json;

SiteValue ValueOf(const json& value) {
  using Kind = SiteValue::Kind;
  SiteValue converted;
  switch (value.type()) {
    case json::value_t::boolean:
      converted.kind = Kind::kBool;
      converted.flag = value.get<bool>();
      break;
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      converted.kind = Kind::kNumber;
      converted.number = value.get<double>();
      break;
    case json::value_t::string:
      converted.kind = Kind::kString;
      converted.text = value.get<std::string>();
      break;
    case json::value_t::array:
      converted.kind = Kind::kArray;
      for (const json& item : value) converted.items.push_back(ValueOf(item));
      break;
    case json::value_t::object:
      converted.kind = Kind::kObject;
      for (const auto& [key, member] : value.items()) {
        converted.members.emplace_back(key, ValueOf(member));
      }
      break;
    default:
      break;
  }
  return converted;
}

// The shortest decimal that reads back as `value`, so that a float of the table is written as it
// was declared rather than with the digits of its double widening.
double AsDeclared(float value) {
  return std::stod(fmt::format("{}", value));
}

nlohmann::ordered_json OptionalNumber(std::optional<float> value) {
  if (value) return AsDeclared(*value);
  return nullptr;
}

std::string_view RolloffFileName(RolloffMode mode) {
  for (const RolloffName& rolloff : kRolloffNames) {
    if (rolloff.mode == mode) return rolloff.name;
  }
  return kRolloffNames[0].name;
}

}  // namespace

Result<SiteValue> ParseSiteFileText(std::string_view text, std::string_view fileName) {
  if (text.size() > kMaxSiteFileBytes) {
    return Status::Error(fmt::format("{}: larger than {} bytes, the most a site file may hold",
                                     fileName, kMaxSiteFileBytes));
  }
  try {
    return ValueOf(json::parse(text.begin(), text.end()));
  } catch (const json::parse_error& error) {
    return Status::Error(fmt::format("{}: not JSON: at byte {}", fileName, error.byte));
  }
}

Result<std::vector<SiteEntry>> ParseSiteFile(std::string_view text, std::string_view fileName) {
  Result<SiteValue> document = ParseSiteFileText(text, fileName);
  if (!document) return document.status();
  return SitesFromValue(*document, fileName);
}

Result<std::shared_ptr<const SiteTable>> ReadSiteFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Status::Error(path + ": cannot open the site file");
  std::string text;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxSiteFileBytes) break;
  }
  Result<SiteValue> document = ParseSiteFileText(text, path);
  if (!document) return document.status();
  return SiteTableFromValue(*document, path);
}

std::string WriteSiteFile(const std::vector<SiteEntry>& sites) {
  using ordered = nlohmann::ordered_json;
  ordered features = ordered::array();
  for (const SiteEntry& site : sites) {
    ordered sound = nullptr;
    if (site.sound) {
      sound = {{"file", site.sound->file},
               {"rolloff", RolloffFileName(site.sound->rolloffMode)},
               {"minDistance", AsDeclared(site.sound->minDistance)},
               {"maxDistance", AsDeclared(site.sound->maxDistance)}};
    }
    ordered properties;
    properties["name"] = site.name;
    properties["zones"] = site.zones;
    properties["plane"] = {{"distance", site.plane.placement.meters},
                           {"altitude", AsDeclared(site.plane.placement.height)},
                           {"turned", site.plane.placement.turned},
                           {"scaleIncrement", OptionalNumber(site.plane.scaleIncrement)}};
    properties["coordinates"] = {
        {"latitude", AsDeclared(site.coordinates.placement.latitude)},
        {"longitude", AsDeclared(site.coordinates.placement.longitude)},
        {"height", AsDeclared(site.coordinates.placement.height)},
        {"turned", site.coordinates.placement.turned},
        {"scaleIncrement", OptionalNumber(site.coordinates.scaleIncrement)}};
    properties["model"] = site.model;
    properties["base"] = SiteBaseNameOf(site.base);
    properties["height"] = OptionalNumber(site.height);
    properties["sound"] = sound;
    properties["anchored"] = site.anchoredTemplate;
    ordered feature;
    feature["type"] = "Feature";
    feature["geometry"] = {{"type", "Point"},
                           {"coordinates", {AsDeclared(site.lon), AsDeclared(site.lat)}}};
    feature["properties"] = properties;
    features.push_back(feature);
  }
  ordered collection;
  collection["type"] = "FeatureCollection";
  collection["features"] = features;
  return collection.dump(2) + "\n";
}

}  // namespace sitewalk
