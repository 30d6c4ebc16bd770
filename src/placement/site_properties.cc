/*
 * Turns the parsed value tree of a GeoJSON site file into SiteEntry records, checking the
 * properties it reads. Sites checks the collection and calls Site per feature, which calls one
 * reader per group of properties; a reader returns the default for an absent optional property and
 * calls Fail for a bad one. Fail throws BadValue up through all of them to SitesFromValue, which
 * turns it into a failed Result, so the first bad value ends the reading and no partial list comes
 * out. Properties that no reader asks for are ignored.
 */
#include "placement/site_properties.h"

#include <cmath>
#include <optional>
#include <string>

#include "geofence/s2_cell_id.h"
#include "geofence/s2_geofence.h"
#include "platform/text_forms.h"

namespace sitewalk {
namespace {

using Kind = SiteValue::Kind;

constexpr int kZoneLevel = 17;
constexpr double kMaxScaleIncrement = 1000;
constexpr double kMaxHeight = 1000;       // metres either way
constexpr double kMinModelHeight = 0.01;  // metres

// Where a value sits, for the message of a bad one.
struct Place {
  std::string_view file;
  size_t feature;
  // A view into the SiteEntry being built; empty until Site has read the name.
  std::string_view name;
};

// A bad value: thrown inside the reader, caught at its boundary and turned into a failure.
struct BadValue {
  // Owns its text, since the name that Place views is gone by the time this is caught.
  std::string message;
};

// Does not return, so callers need no return after it. With file sites.json, feature 3 named
// Medusa and property base, the message is "sites.json: feature 3 (Medusa): property base:
// expected ground or point"; the bracketed name is left out while it is unknown.
[[noreturn]] void Fail(const Place& at, std::string_view property, std::string_view expected) {
  std::string where = std::string(at.file) + ": feature " + std::to_string(at.feature);
  if (!at.name.empty()) where.append(" (").append(at.name).append(")");
  throw BadValue{where + ": property " + std::string(property) + ": expected " +
                 std::string(expected)};
}

bool IsString(const SiteValue* value, std::string_view text) {
  return value != nullptr && value->is(Kind::kString) && value->text == text;
}

// A number within [low, high]; `fallback` when absent.
double NumberIn(const SiteValue& parent, const char* key, std::string_view property, double low,
                double high, double fallback, const Place& at) {
  const SiteValue* found = parent.Find(key);
  if (found == nullptr) return fallback;
  // Written as a negated range so that NaN, which fails both comparisons, is refused. A null is
  // refused as well; only OptionalNumber lets it pass for absent.
  if (!found->is(Kind::kNumber) || !(found->number >= low && found->number <= high)) {
    Fail(at, property, "a number from " + FormatDouble(low) + " to " + FormatDouble(high));
  }
  return found->number;
}

// As NumberIn; nothing when absent or null.
std::optional<float> OptionalNumber(const SiteValue& parent, const char* key,
                                    std::string_view property, double low, double high,
                                    const Place& at) {
  const SiteValue* found = parent.Find(key);
  if (found == nullptr || found->is(Kind::kNull)) return std::nullopt;
  return static_cast<float>(NumberIn(parent, key, property, low, high, 0, at));
}

bool Flag(const SiteValue& parent, const char* key, std::string_view property, const Place& at) {
  const SiteValue* found = parent.Find(key);
  if (found == nullptr) return false;
  if (!found->is(Kind::kBool)) Fail(at, property, "true or false");
  return found->flag;
}

// A file name that stays in the site file's folder.
std::string PlainFileName(const SiteValue& parent, const char* key, std::string_view property,
                          std::string fallback, const Place& at) {
  const SiteValue* found = parent.Find(key);
  if (found == nullptr) return fallback;
  constexpr std::string_view kExpected = "a plain file name (no '/', '\\' or '..')";
  if (!found->is(Kind::kString)) Fail(at, property, kExpected);
  const std::string& name = found->text;
  // The explicit length 3 keeps the NUL in the set; from the bare literal the view would end
  // before it. A ".." is refused even inside a name such as "a..b.glb".
  if (name.empty() || name.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos ||
      name.find("..") != std::string::npos) {
    Fail(at, property, kExpected);
  }
  return name;
}

const SiteValue& ObjectOrEmpty(const SiteValue& parent, const char* key, std::string_view property,
                               const Place& at) {
  // Static, because the caller gets a reference that has to outlast the call. A property looked up
  // in it is absent, so a missing group reads as all defaults; a null group is refused.
  static const SiteValue kEmpty{.kind = Kind::kObject};
  const SiteValue* found = parent.Find(key);
  if (found == nullptr) return kEmpty;
  if (!found->is(Kind::kObject)) Fail(at, property, "an object");
  return *found;
}

std::vector<std::string> Zones(const SiteValue& properties, float lat, float lon, const Place& at) {
  const SiteValue* found = properties.Find("zones");
  // Without the property the site gets one zone, the level-17 cell around its point. An empty
  // array is accepted and gives a site without zones.
  if (found == nullptr) return {S2Geofence::CellIdFromCoord(lat, lon, kZoneLevel)};
  constexpr std::string_view kExpected = "an array of level-17 cell tokens";
  if (!found->is(Kind::kArray)) Fail(at, "zones", kExpected);
  std::vector<std::string> zones;
  for (const SiteValue& zone : found->items) {
    if (!zone.is(Kind::kString)) Fail(at, "zones", kExpected);
    const S2CellId cell = S2CellId::FromToken(zone.text);
    // The text must equal the cell's own token: SiteTable compares zones as text, so a second
    // spelling of one cell would pass for another zone and escape its duplicate check.
    if (!cell.is_valid() || cell.level() != kZoneLevel || cell.ToToken() != zone.text) {
      Fail(at, "zones", std::string(kExpected) + " ('" + zone.text + "' is none)");
    }
    zones.push_back(zone.text);
  }
  return zones;
}

RolloffMode Rolloff(const SiteValue& sound, const Place& at) {
  const SiteValue* found = sound.Find("rolloff");
  if (found == nullptr) return RolloffMode::kLogarithmic;
  if (found->is(Kind::kString)) {
    for (const RolloffName& rolloff : kRolloffNames) {
      if (found->text == rolloff.name) return rolloff.mode;
    }
  }
  Fail(at, "sound.rolloff", "logarithmic, linear or custom");
}

SiteBase Base(const SiteValue& properties, const Place& at) {
  const SiteValue* found = properties.Find("base");
  if (found == nullptr) return SiteBase::kGround;
  if (found->is(Kind::kString)) {
    for (const SiteBaseName& base : kSiteBaseNames) {
      if (found->text == base.name) return base.base;
    }
  }
  Fail(at, "base", "ground or point");
}

std::optional<SiteSound> Sound(const SiteValue& properties, const std::string& name,
                               const Place& at) {
  const SiteValue* found = properties.Find("sound");
  // Absent and null both mean a site without sound, while an empty object means a sound with every
  // default: for a site named Medusa, the file Medusa.ogg.
  if (found == nullptr || found->is(Kind::kNull)) return std::nullopt;
  if (!found->is(Kind::kObject)) Fail(at, "sound", "an object or null");
  SiteSound sound;
  sound.file = PlainFileName(*found, "file", "sound.file", name + ".ogg", at);
  sound.rolloffMode = Rolloff(*found, at);
  sound.minDistance = static_cast<float>(
      NumberIn(*found, "minDistance", "sound.minDistance", 0, 10000, sound.minDistance, at));
  // minDistance is read first because it is the lower bound of a given maxDistance: 20 with 15 is
  // refused.
  sound.maxDistance = static_cast<float>(NumberIn(*found, "maxDistance", "sound.maxDistance",
                                                  sound.minDistance, 10000, sound.maxDistance, at));
  return sound;
}

SitePlacement PlanePlacement(const SiteValue& properties, const Place& at) {
  const SiteValue& plane = ObjectOrEmpty(properties, "plane", "plane", at);
  SitePlacement figures;
  const double meters = NumberIn(plane, "distance", "plane.distance", 0, 1000, 5, at);
  // Refused rather than rounded: 2.5 would otherwise become 2 in the cast below. The range check
  // has already made sure the value fits an int.
  if (meters != std::floor(meters)) Fail(at, "plane.distance", "a whole number of metres");
  figures.placement.meters = static_cast<int>(meters);
  figures.placement.height = static_cast<float>(
      NumberIn(plane, "altitude", "plane.altitude", -kMaxHeight, kMaxHeight, 0, at));
  figures.placement.turned = Flag(plane, "turned", "plane.turned", at);
  figures.scaleIncrement = OptionalNumber(plane, "scaleIncrement", "plane.scaleIncrement",
                                          -kMaxScaleIncrement, kMaxScaleIncrement, at);
  return figures;
}

// Latitude and longitude fall back separately to the site's own point, so a file can shift just
// one of them.
SitePlacement CoordinatePlacement(const SiteValue& properties, float lat, float lon,
                                  const Place& at) {
  const SiteValue& coordinates = ObjectOrEmpty(properties, "coordinates", "coordinates", at);
  SitePlacement figures;
  figures.placement.latitude = static_cast<float>(
      NumberIn(coordinates, "latitude", "coordinates.latitude", -90, 90, lat, at));
  figures.placement.longitude = static_cast<float>(
      NumberIn(coordinates, "longitude", "coordinates.longitude", -180, 180, lon, at));
  figures.placement.height = static_cast<float>(
      NumberIn(coordinates, "height", "coordinates.height", -kMaxHeight, kMaxHeight, 0, at));
  figures.placement.turned = Flag(coordinates, "turned", "coordinates.turned", at);
  figures.scaleIncrement =
      OptionalNumber(coordinates, "scaleIncrement", "coordinates.scaleIncrement",
                     -kMaxScaleIncrement, kMaxScaleIncrement, at);
  return figures;
}

// Reads the name before the other properties, so that later failures can carry it, and the point
// before the readers that take it as their default. `at` is a copy: the name set here does not
// reach the caller's Place.
SiteEntry Site(const SiteValue& feature, Place at) {
  if (!feature.is(Kind::kObject) || !IsString(feature.Find("type"), "Feature")) {
    Fail(at, "type", "a Feature");
  }
  const SiteValue& properties = ObjectOrEmpty(feature, "properties", "properties", at);
  const SiteValue* name = properties.Find("name");
  if (name == nullptr || !name->is(Kind::kString) || name->text.empty()) {
    Fail(at, "name", "a name");
  }
  SiteEntry site;
  site.name = name->text;
  at.name = site.name;

  const SiteValue* geometry = feature.Find("geometry");
  if (geometry == nullptr || !IsString(geometry->Find("type"), "Point")) {
    Fail(at, "geometry", "a Point");
  }
  const SiteValue* position = geometry->Find("coordinates");
  // GeoJSON puts longitude first: [12.5, 41.9] is latitude 41.9. A third element, the altitude, is
  // allowed and not read.
  if (position == nullptr || !position->is(Kind::kArray) || position->items.size() < 2 ||
      position->items.size() > 3 || !position->items[0].is(Kind::kNumber) ||
      !position->items[1].is(Kind::kNumber)) {
    Fail(at, "geometry.coordinates", "[longitude, latitude]");
  }
  const double lon = position->items[0].number;
  const double lat = position->items[1].number;
  if (!(lon >= -180 && lon <= 180)) {
    Fail(at, "geometry.coordinates", "a longitude from -180 to 180");
  }
  if (!(lat >= -90 && lat <= 90)) Fail(at, "geometry.coordinates", "a latitude from -90 to 90");
  // The default zone and the default coordinates come from these narrowed values, not from the
  // doubles in the file.
  site.lat = static_cast<float>(lat);
  site.lon = static_cast<float>(lon);

  site.zones = Zones(properties, site.lat, site.lon, at);
  site.plane = PlanePlacement(properties, at);
  site.coordinates = CoordinatePlacement(properties, site.lat, site.lon, at);
  site.model = PlainFileName(properties, "model", "model", site.name + ".glb", at);
  site.base = Base(properties, at);
  // Empty when absent or null; 0 is refused, as the range starts at 0.01.
  site.height = OptionalNumber(properties, "height", "height", kMinModelHeight, kMaxHeight, at);
  site.sound = Sound(properties, site.name, at);
  site.anchoredTemplate = Flag(properties, "anchored", "anchored", at);
  return site;
}

std::vector<SiteEntry> Sites(const SiteValue& document, std::string_view fileName) {
  // Errors of the whole collection have no feature to name, so they do not go through Fail.
  const auto collectionError = [&](std::string_view expected) {
    return BadValue{std::string(fileName) + ": expected " + std::string(expected)};
  };
  if (!document.is(Kind::kObject) || !IsString(document.Find("type"), "FeatureCollection")) {
    throw collectionError("a GeoJSON FeatureCollection");
  }
  const SiteValue* features = document.Find("features");
  if (features == nullptr || !features->is(Kind::kArray)) {
    throw collectionError("a FeatureCollection with an array of features");
  }
  if (features->items.empty()) throw collectionError("at least one feature");
  if (features->items.size() > kMaxSites) {
    throw collectionError("at most " + std::to_string(kMaxSites) + " features");
  }
  std::vector<SiteEntry> sites;
  for (size_t i = 0; i < features->items.size(); ++i) {
    sites.push_back(Site(features->items[i], Place{fileName, i, ""}));
  }
  return sites;
}

}  // namespace

Result<std::vector<SiteEntry>> SitesFromValue(const SiteValue& document,
                                              std::string_view fileName) {
  // Only BadValue becomes a failure; other exceptions, such as std::bad_alloc, pass through to the
  // caller.
  try {
    return Sites(document, fileName);
  } catch (const BadValue& bad) {
    return Status::Error(bad.message);
  }
}

Result<std::shared_ptr<const SiteTable>> SiteTableFromValue(const SiteValue& document,
                                                            std::string_view fileName) {
  Result<std::vector<SiteEntry>> sites = SitesFromValue(document, fileName);
  if (!sites) return sites.status();
  Result<std::shared_ptr<const SiteTable>> table = SiteTable::From(std::move(*sites));
  // The table's message names only the zone and its claimants, so the file name is put in front
  // here, as the readers do.
  if (!table) return Status::Error(std::string(fileName) + ": " + table.error());
  return table;
}

}  // namespace sitewalk
