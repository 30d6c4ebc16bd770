/*
 * Reads a GeoJSON FeatureCollection into checked site entries and writes entries back in the same
 * form. Text passes a size check and the JSON reader, then Collection reads the top level and
 * hands each feature to Site. Objects are read through Members, which records the names asked for,
 * so its check for unknown members has to come after the last lookup. A bad value is thrown
 * together with its place and becomes an error at the edge of the reading code. Rewriting zones
 * edits the parsed document itself instead of building a new one from the entries.
 */
#include "sites/site_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <unordered_map>

#include "geofence/s2_cell_id.h"
#include "geofence/zone_level.h"
#include "platform/lat_lon.h"
#include "platform/text_forms.h"
#include "sites/json_text.h"
#include "sites/site_text.h"
#include "sites/zone_cover.h"

namespace sitewalk {
namespace {

using Kind = SiteValue::Kind;

// Every name of the file, for the reader and the writer alike.
namespace key {
constexpr std::string_view kType = "type";
constexpr std::string_view kFeatures = "features";
constexpr std::string_view kGuideName = "name";
constexpr std::string_view kShortName = "shortName";
constexpr std::string_view kZoneHold = "zoneHold";
constexpr std::string_view kMaxAccuracy = "maxAccuracy";
constexpr std::string_view kGeometry = "geometry";
// Spelt like kCoordinates but found elsewhere: this is the array in the geometry, that one an
// object in the properties.
constexpr std::string_view kPosition = "coordinates";
constexpr std::string_view kProperties = "properties";
constexpr std::string_view kName = "name";
constexpr std::string_view kZones = "zones";
constexpr std::string_view kRadius = "radius";
constexpr std::string_view kPlane = "plane";
constexpr std::string_view kDistance = "distance";
constexpr std::string_view kAltitude = "altitude";
constexpr std::string_view kTurned = "turned";
constexpr std::string_view kScaleIncrement = "scaleIncrement";
constexpr std::string_view kCoordinates = "coordinates";
constexpr std::string_view kLatitude = "latitude";
constexpr std::string_view kLongitude = "longitude";
constexpr std::string_view kHeight = "height";
constexpr std::string_view kModel = "model";
constexpr std::string_view kBase = "base";
constexpr std::string_view kModelHeight = kHeight;
constexpr std::string_view kSound = "sound";
constexpr std::string_view kFile = "file";
constexpr std::string_view kRolloff = "rolloff";
constexpr std::string_view kMinDistance = "minDistance";
constexpr std::string_view kMaxDistance = "maxDistance";
constexpr std::string_view kAnchored = "anchored";
}  // namespace key

constexpr std::string_view kFeatureCollection = "FeatureCollection";
constexpr std::string_view kFeature = "Feature";
constexpr std::string_view kPoint = "Point";
// Members GeoJSON itself gives objects, which GIS tools write; the reader lets them pass.
constexpr std::string_view kBoundingBox = "bbox";
constexpr std::string_view kFeatureId = "id";
constexpr std::string_view kReferenceSystem = "crs";

constexpr double kMaxScaleIncrement = 1000;
constexpr double kMaxHeight = 1000;       // metres either way
constexpr double kMinModelHeight = 0.01;  // metres
constexpr double kMaxPlaneDistance = 1000;
constexpr double kMaxSoundDistance = 10000;
constexpr std::string_view kModelExtension = ".glb";
constexpr std::string_view kSoundExtension = ".ogg";

// Where a value sits, for the message of a bad one.
struct Place {
  std::string_view file;
  // Counts from 0, and messages show it so; unset for the collection itself.
  std::optional<size_t> feature;
  std::string_view name;
};

// A bad value: thrown inside the reader, caught at its boundary and turned into a failure.
struct BadValue {
  std::string message;
};

// Builds, for example, `tour.json: feature 2 (Mill): property plane.distance: expected a whole
// number of metres`; the feature and the name are left out while they are not known.
[[noreturn]] void Fail(const Place& at, std::string_view property, std::string_view expected) {
  std::string where(at.file);
  if (at.feature) where += ": feature " + std::to_string(*at.feature);
  if (!at.name.empty()) where.append(" (").append(at.name).append(")");
  throw BadValue{where.append(": property ").append(property).append(": ").append(expected)};
}

[[noreturn]] void Expected(const Place& at, std::string_view property, std::string_view what) {
  Fail(at, property, "expected " + std::string(what));
}

// Levenshtein distance without regard to case, kept in one row: after round i, row[j] is the
// number of edits between the first i characters of `a` and the first j of `b`. `Raduis` to
// `radius` is 2, as a swap counts as two edits.
size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // The row is overwritten in place, so the old row[j] is saved to serve as the diagonal of
      // the next column.
      const size_t above = row[j];
      const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// One object of the file, read member by member. Whatever member the reader never asks for is
// unknown, so that a misspelt property is refused rather than silently left at its default.
class Members {
 public:
  // Object and place are held by reference and the asked names as views, so all of them must
  // outlive this object.
  Members(const SiteValue& object, std::string prefix, const Place& at)
      : object_(object), prefix_(std::move(prefix)), at_(at) {}

  // An absent name is recorded too, which makes it a candidate when RefuseUnknown looks for what a
  // misspelt member meant.
  const SiteValue* Find(std::string_view name) {
    asked_.push_back(name);
    return object_.Find(name);
  }
  std::string Property(std::string_view name) const { return prefix_ + std::string(name); }
  const Place& at() const { return at_; }

  // Fails at the first unknown member in file order. It must run after every Find and Allow, or a
  // known member that was not yet asked for would be refused.
  void RefuseUnknown() const {
    for (const auto& [name, value] : object_.members) {
      if (std::find(asked_.begin(), asked_.end(), name) != asked_.end()) continue;
      std::string_view nearest;
      size_t best = SIZE_MAX;
      for (std::string_view known : asked_) {
        if (known == kBoundingBox || known == kFeatureId || known == kReferenceSystem) continue;
        const size_t distance = EditDistance(name, known);
        if (distance < best) best = distance, nearest = known;
      }
      Fail(at_, Property(ShownText(name)), "unknown; did you mean " + Property(nearest) + "?");
    }
  }

  // A number within [low, high]; `fallback` when absent.
  double NumberIn(std::string_view name, double low, double high, double fallback) {
    const SiteValue* found = Find(name);
    if (found == nullptr) return fallback;
    // The range is tested in negated form so that a NaN would fail as well. Null is refused here
    // too; OptionalNumber deals with it before coming here.
    if (!found->is(Kind::kNumber) || !(found->number >= low && found->number <= high)) {
      Expected(at_, Property(name),
               "a number from " + FormatDouble(low) + " to " + FormatDouble(high));
    }
    return found->number;
  }

  // As NumberIn; nothing when absent or null.
  std::optional<double> OptionalNumber(std::string_view name, double low, double high) {
    const SiteValue* found = object_.Find(name);
    if (found == nullptr || found->is(Kind::kNull)) {
      asked_.push_back(name);
      return std::nullopt;
    }
    return NumberIn(name, low, high, 0);
  }

  bool Flag(std::string_view name) {
    const SiteValue* found = Find(name);
    if (found == nullptr) return false;
    if (!found->is(Kind::kBool)) Expected(at_, Property(name), "true or false");
    return found->flag;
  }

  // A file that stays in the site file's folder.
  std::string FileName(std::string_view name, std::string fallback) {
    const SiteValue* found = Find(name);
    if (found == nullptr) return fallback;
    if (!found->is(Kind::kString) || !IsPlainFileName(found->text)) {
      Expected(at_, Property(name), kPlainFileNameRule);
    }
    return found->text;
  }

  // Printable text, or `fallback` when absent.
  std::string Text(std::string_view name, std::string fallback) {
    const SiteValue* found = Find(name);
    if (found == nullptr) return fallback;
    // A member that is present has to hold something, so with the empty fallback that Collection
    // passes, an empty result stands only for an absent member.
    if (!found->is(Kind::kString) || found->text.empty()) Expected(at_, Property(name), "a name");
    if (!IsPrintableText(found->text)) Expected(at_, Property(name), kPrintableTextRule);
    return found->text;
  }

  // The object `name` holds, read by `read`; an empty object when absent.
  template <typename Read>
  auto Object(std::string_view name, Read read) {
    // An absent object takes the same path as `{}`, so the defaults are stated only in `read`.
    // Null is refused.
    static const SiteValue kEmpty{.kind = Kind::kObject};
    const SiteValue* found = Find(name);
    if (found != nullptr && !found->is(Kind::kObject)) Expected(at_, Property(name), "an object");
    // The prefix grows with each level, so `distance` inside `plane` is reported as
    // `plane.distance`.
    Members inner(found != nullptr ? *found : kEmpty, Property(name) + ".", at_);
    auto value = read(inner);
    // Runs once `read` has asked for all it knows, so callers need no such check for inner
    // objects.
    inner.RefuseUnknown();
    return value;
  }

  // The value of the row of `table` whose name the member is; the first row's when absent.
  template <typename Value, size_t N>
  Value OneOf(std::string_view name, const NamedValue<Value> (&table)[N]) {
    const SiteValue* found = Find(name);
    // Makes the order of the rows matter: the first one is the default.
    if (found == nullptr) return table[0].value;
    std::string names;
    for (size_t i = 0; i < N; ++i) {
      if (found->is(Kind::kString) && found->text == table[i].name) return table[i].value;
      // Joins the names for the message: three rows a, b and c give `a, b or c`.
      names += i == 0 ? "" : i + 1 == N ? " or " : ", ";
      names += table[i].name;
    }
    Expected(at_, Property(name), names);
  }

  // Accepts a member whose value is checked elsewhere or not at all.
  void Allow(std::string_view name) { asked_.push_back(name); }

 private:
  const SiteValue& object_;
  std::string prefix_;
  const Place& at_;
  std::vector<std::string_view> asked_;
};

bool IsString(const SiteValue* value, std::string_view text) {
  return value != nullptr && value->is(Kind::kString) && value->text == text;
}

// Listed zones take precedence over the radius, which must still be in range. Without a list the
// cells are worked out from the position, with a radius of 0 when none is given. An empty list is
// still a list and yields no zones.
std::vector<std::string> Zones(Members& properties, double lat, double lon) {
  const std::optional<double> radius =
      properties.OptionalNumber(key::kRadius, 0, kMaxZoneRadiusMeters);
  const SiteValue* found = properties.Find(key::kZones);
  if (found == nullptr) return ZoneCellsWithin(lat, lon, radius.value_or(0));
  const std::string property = properties.Property(key::kZones);
  const std::string expected =
      "an array of level-" + std::to_string(kZoneLevel) +
      " cell tokens (lower-case hexadecimal, as sitewalk cell prints them)";
  if (!found->is(Kind::kArray)) Expected(properties.at(), property, expected);
  std::vector<std::string> zones;
  for (const SiteValue& zone : found->items) {
    if (!zone.is(Kind::kString)) Expected(properties.at(), property, expected);
    const S2CellId cell = S2CellId::FromToken(zone.text);
    // The level means something only for a valid cell, so validity is tested first. The round trip
    // through ToToken admits just the one spelling that it produces for a cell.
    if (!cell.is_valid() || cell.level() != kZoneLevel || cell.ToToken() != zone.text) {
      Expected(properties.at(), property, expected + "; '" + ShownText(zone.text) + "' is none");
    }
    zones.push_back(zone.text);
  }
  return zones;
}

// Absent and null both mean no sound, while `{}` means a sound with every default, its file named
// after the site.
std::optional<SiteSound> Sound(Members& properties, const std::string& name) {
  const SiteValue* found = properties.Find(key::kSound);
  if (found == nullptr || found->is(Kind::kNull)) return std::nullopt;
  if (!found->is(Kind::kObject)) {
    Expected(properties.at(), properties.Property(key::kSound), "an object or null");
  }
  return properties.Object(key::kSound, [&](Members& sound) {
    SiteSound read;
    read.file = sound.FileName(key::kFile, DefaultFileName(name, kSoundExtension));
    read.rolloffMode = sound.OneOf(key::kRolloff, kRolloffNames);
    read.minDistance = static_cast<float>(
        sound.NumberIn(key::kMinDistance, 0, kMaxSoundDistance, read.minDistance));
    // minDistance has to be read first, as it is the lower bound for a maxDistance that is given:
    // with 20, a maxDistance of 10 is refused.
    read.maxDistance = static_cast<float>(
        sound.NumberIn(key::kMaxDistance, read.minDistance, kMaxSoundDistance, read.maxDistance));
    return read;
  });
}

SitePlacement PlanePlacement(Members& plane) {
  SitePlacement figures;
  const double meters = plane.NumberIn(key::kDistance, 0, kMaxPlaneDistance, 5);
  // The placement holds whole metres in an int: 5.5 is refused here rather than cut to 5 by the
  // cast below. The range check has already kept the number small enough for that cast.
  if (meters != std::floor(meters)) {
    Expected(plane.at(), plane.Property(key::kDistance), "a whole number of metres");
  }
  figures.placement.meters = static_cast<int>(meters);
  figures.placement.height =
      static_cast<float>(plane.NumberIn(key::kAltitude, -kMaxHeight, kMaxHeight, 0));
  figures.placement.turned = plane.Flag(key::kTurned);
  figures.scaleIncrement =
      plane.OptionalNumber(key::kScaleIncrement, -kMaxScaleIncrement, kMaxScaleIncrement);
  return figures;
}

// The geometry is where the object stands; the file may repeat it, but not contradict it.
float SameAs(Members& coordinates, std::string_view name, float geometry, const Axis& axis) {
  const double given = coordinates.NumberIn(name, -axis.limit, axis.limit, geometry);
  // Compared as floats because the geometry was narrowed to one: 0.1 in both places is equal here,
  // whereas the double 0.1 differs from the float 0.1 widened. When the member is absent, the
  // geometry is its own fallback and passes.
  if (static_cast<float>(given) != geometry) {
    Expected(coordinates.at(), coordinates.Property(name),
             "the geometry's " + std::string(axis.name) + " (" + FormatFloat(geometry) +
                 "), or nothing");
  }
  return geometry;
}

SitePlacement CoordinatePlacement(Members& coordinates, float lat, float lon) {
  SitePlacement figures;
  figures.placement.latitude = SameAs(coordinates, key::kLatitude, lat, kLatitudeAxis);
  figures.placement.longitude = SameAs(coordinates, key::kLongitude, lon, kLongitudeAxis);
  figures.placement.height =
      static_cast<float>(coordinates.NumberIn(key::kHeight, -kMaxHeight, kMaxHeight, 0));
  figures.placement.turned = coordinates.Flag(key::kTurned);
  figures.scaleIncrement =
      coordinates.OptionalNumber(key::kScaleIncrement, -kMaxScaleIncrement, kMaxScaleIncrement);
  return figures;
}

// Reads one feature and fills in `at` on the way. The order follows what later steps need: the
// spelling of the members, then the name for messages and default file names, then the position
// for zones and coordinates.
SiteEntry Site(const SiteValue& value, Place& at) {
  if (!value.is(Kind::kObject) || !IsString(value.Find(key::kType), kFeature)) {
    Expected(at, key::kType, "a Feature");
  }
  Members feature(value, "", at);
  feature.Allow(key::kType);
  feature.Allow(kFeatureId);
  feature.Allow(kBoundingBox);

  // A misspelt member reads as the one it most likely meant rather than as one that is missing.
  const SiteValue* properties = feature.Find(key::kProperties);
  const SiteValue* geometry = feature.Find(key::kGeometry);
  feature.RefuseUnknown();

  SiteEntry site;
  if (properties == nullptr || !properties->is(Kind::kObject)) {
    Expected(at, key::kProperties, "an object");
  }
  // Looked up directly rather than through a Members, because the properties are read in full only
  // once the position is known; `read` then allows the name.
  const SiteValue* name = properties->Find(key::kName);
  if (name == nullptr || !name->is(Kind::kString) || name->text.empty()) {
    Expected(at, key::kName, "a name");
  }
  if (!IsPrintableText(name->text)) Expected(at, key::kName, kPrintableTextRule);
  site.name = name->text;
  at.name = site.name;

  if (geometry == nullptr || !IsString(geometry->Find(key::kType), kPoint)) {
    Expected(at, key::kGeometry, "a Point");
  }
  Members point(*geometry, std::string(key::kGeometry) + ".", at);
  point.Allow(key::kType);
  point.Allow(kBoundingBox);
  const SiteValue* position = point.Find(key::kPosition);
  const std::string positionProperty = point.Property(key::kPosition);
  // Longitude comes first, so [4.9, 52.3] lies at latitude 52.3. A third item, which GeoJSON uses
  // for altitude, passes unread.
  if (position == nullptr || !position->is(Kind::kArray) || position->items.size() < 2 ||
      position->items.size() > 3 || !position->items[0].is(Kind::kNumber) ||
      !position->items[1].is(Kind::kNumber)) {
    Expected(at, positionProperty, "[longitude, latitude]");
  }
  point.RefuseUnknown();
  const double lon = position->items[0].number;
  const double lat = position->items[1].number;
  for (const auto& [degrees, axis] : {std::pair{lon, kLongitudeAxis}, {lat, kLatitudeAxis}}) {
    if (!WithinAxis(degrees, axis)) {
      Expected(at, positionProperty,
               "a " + std::string(axis.name) + " from -" + FormatDouble(axis.limit) + " to " +
                   FormatDouble(axis.limit));
    }
  }
  // Range-checked as doubles, kept as floats. The zones below are computed from the narrowed
  // position, and WriteZonesFromRadius uses the one in the entry too, so that a radius is measured
  // from the same point in both.
  site.lat = static_cast<float>(lat);
  site.lon = static_cast<float>(lon);

  // A site's properties are named on their own: "plane.distance", not "properties.plane...".
  Members read(*properties, "", at);
  read.Allow(key::kName);
  site.zones = Zones(read, site.lat, site.lon);
  site.plane = read.Object(key::kPlane, PlanePlacement);
  site.coordinates = read.Object(key::kCoordinates, [&](Members& coordinates) {
    return CoordinatePlacement(coordinates, site.lat, site.lon);
  });
  site.model = read.FileName(key::kModel, DefaultFileName(site.name, kModelExtension));
  site.base = read.OneOf(key::kBase, kSiteBaseNames);
  // When the member is absent or null, the height stays as SiteEntry sets it. 0 is refused, as the
  // least is 0.01.
  if (std::optional<double> height =
          read.OptionalNumber(key::kModelHeight, kMinModelHeight, kMaxHeight)) {
    site.height = static_cast<float>(*height);
  }
  site.sound = Sound(read, site.name);
  site.anchoredTemplate = read.Flag(key::kAnchored);
  read.RefuseUnknown();
  return site;
}

SiteFile Collection(const SiteValue& document, std::string_view fileName) {
  const Place file{fileName, std::nullopt, ""};
  // For failures that concern the collection as a whole and so name no property. It returns the
  // exception; the caller throws it.
  const auto collectionError = [&](std::string_view expected) {
    return BadValue{std::string(fileName) + ": expected " + std::string(expected)};
  };
  if (!document.is(Kind::kObject) || !IsString(document.Find(key::kType), kFeatureCollection)) {
    throw collectionError("a GeoJSON FeatureCollection");
  }
  Members collection(document, "", file);
  collection.Allow(key::kType);
  collection.Allow(kBoundingBox);
  collection.Allow(kReferenceSystem);
  SiteFile read;
  read.name = collection.Text(key::kGuideName, "");
  read.shortName = collection.Text(key::kShortName, "");
  read.walk.zoneHoldSeconds = collection.NumberIn(key::kZoneHold, 0, kMaxZoneHoldSeconds, 0);
  read.walk.maxAccuracyMeters = collection.OptionalNumber(key::kMaxAccuracy, 0, kMaxAccuracyMeters);
  const SiteValue* features = collection.Find(key::kFeatures);
  // Comes ahead of the check for `features`, so that a misspelt `feature` is answered with a
  // suggestion instead of being reported as missing.
  collection.RefuseUnknown();
  if (features == nullptr || !features->is(Kind::kArray)) {
    throw collectionError("a FeatureCollection with an array of features");
  }
  if (features->items.empty()) throw collectionError("at least one feature");
  if (features->items.size() > kMaxSites) {
    throw collectionError("at most " + std::to_string(kMaxSites) + " features");
  }

  std::vector<SiteEntry> sites;
  std::unordered_map<std::string, size_t> named;
  size_t cells = 0;
  for (size_t i = 0; i < features->items.size(); ++i) {
    Place at{fileName, i, ""};
    SiteEntry site = Site(features->items[i], at);
    // Radii make cells the file does not hold: counted as they come, so that a file of large
    // circles is refused after a few of them rather than walked to the end.
    cells += site.zones.size();
    if (cells > kMaxZoneCells) {
      Expected(at, key::kZones,
               "at most " + std::to_string(kMaxZoneCells) + " zone cells in the whole file");
    }
    // emplace leaves an existing entry alone, so `first` is the earlier feature of that name.
    // Names are compared byte for byte: `Mill` and `mill` are two names.
    const auto [first, added] = named.emplace(site.name, i);
    if (!added) {
      Fail(at, key::kName,
           "expected a name of its own; feature " + std::to_string(first->second) + " is " +
               site.name + " too");
    }
    // One entry per feature, in file order; WriteZonesFromRadius relies on this to match them by
    // index.
    sites.push_back(std::move(site));
  }
  Result<std::shared_ptr<const SiteTable>> table = SiteTable::From(std::move(sites));
  if (!table) throw BadValue{std::string(fileName) + ": " + table.error()};
  read.table = std::move(table).value();
  return read;
}

// The shortest decimal that reads back as `value`, so that a float of the table is written as it
// was declared rather than with the digits of its double widening.
double AsDeclared(float value) {
  // The float 0.1 widens to about 0.10000000149; going through the text `0.1` gives the double
  // nearest to 0.1, which is written short again.
  return std::stod(FormatFloat(value));
}

SiteValue Number(double value) {
  return {.kind = Kind::kNumber, .number = value};
}
SiteValue Text(std::string_view value) {
  return {.kind = Kind::kString, .text = std::string(value)};
}
SiteValue Flag(bool value) {
  return {.kind = Kind::kBool, .flag = value};
}
SiteValue OptionalNumber(std::optional<double> value) {
  // A default-made SiteValue is also what the JSON reader leaves for `null`, so an unset number
  // reads back as unset.
  return value ? Number(*value) : SiteValue{};
}
SiteValue Object(std::vector<std::pair<std::string, SiteValue>> members) {
  return {.kind = Kind::kObject, .members = std::move(members)};
}
SiteValue Array(std::vector<SiteValue> items) {
  return {.kind = Kind::kArray, .items = std::move(items)};
}
SiteValue Tokens(const std::vector<std::string>& tokens) {
  std::vector<SiteValue> items;
  for (const std::string& token : tokens) items.push_back(Text(token));
  return Array(std::move(items));
}

std::optional<double> OptionalDeclared(std::optional<float> value) {
  if (value) return AsDeclared(*value);
  return std::nullopt;
}

// Writes the defaults out too, and unset values as null. The zones are listed, so no radius is
// written, and latitude and longitude are left to the geometry, from which SameAs supplies them on
// reading.
SiteValue FeatureOf(const SiteEntry& site) {
  SiteValue sound;
  if (site.sound) {
    sound =
        Object({{std::string(key::kFile), Text(site.sound->file)},
                {std::string(key::kRolloff), Text(NameOf(kRolloffNames, site.sound->rolloffMode))},
                {std::string(key::kMinDistance), Number(AsDeclared(site.sound->minDistance))},
                {std::string(key::kMaxDistance), Number(AsDeclared(site.sound->maxDistance))}});
  }
  const Placement& plane = site.plane.placement;
  const Placement& coordinates = site.coordinates.placement;
  SiteValue properties = Object({
      {std::string(key::kName), Text(site.name)},
      {std::string(key::kZones), Tokens(site.zones)},
      {std::string(key::kPlane),
       Object({{std::string(key::kDistance), Number(plane.meters)},
               {std::string(key::kAltitude), Number(AsDeclared(plane.height))},
               {std::string(key::kTurned), Flag(plane.turned)},
               {std::string(key::kScaleIncrement),
                OptionalNumber(OptionalDeclared(site.plane.scaleIncrement))}})},
      {std::string(key::kCoordinates),
       Object({{std::string(key::kHeight), Number(AsDeclared(coordinates.height))},
               {std::string(key::kTurned), Flag(coordinates.turned)},
               {std::string(key::kScaleIncrement),
                OptionalNumber(OptionalDeclared(site.coordinates.scaleIncrement))}})},
      {std::string(key::kModel), Text(site.model)},
      {std::string(key::kBase), Text(NameOf(kSiteBaseNames, site.base))},
      {std::string(key::kModelHeight), OptionalNumber(OptionalDeclared(site.height))},
      {std::string(key::kSound), sound},
      {std::string(key::kAnchored), Flag(site.anchoredTemplate)},
  });
  return Object({
      {std::string(key::kType), Text(kFeature)},
      {std::string(key::kGeometry),
       Object({{std::string(key::kType), Text(kPoint)},
               {std::string(key::kPosition),
                Array({Number(AsDeclared(site.lon)), Number(AsDeclared(site.lat))})}})},
      {std::string(key::kProperties), std::move(properties)},
  });
}

// `value`'s member `name`, added at the end when it has none.
SiteValue& MemberOf(SiteValue& value, std::string_view name) {
  for (auto& [memberName, member] : value.members) {
    if (memberName == name) return member;
  }
  // Adding may move the other members, so pointers and references to them do not outlast a call
  // that adds one.
  return value.members.emplace_back(std::string(name), SiteValue{}).second;
}

Result<SiteValue> ParseSiteFileText(std::string_view text, std::string_view fileName) {
  if (text.size() > kMaxSiteFileBytes) {
    return Status::Error(std::string(fileName) + ": larger than " +
                         std::to_string(kMaxSiteFileBytes) +
                         " bytes, the most a site file may hold");
  }
  // No site file needs more: a collection, its features, a site's properties and their values;
  // the features are counted again, with a message of their own.
  constexpr JsonLimits kSiteFileLimits{.maxDepth = 8, .maxItems = 100000, .maxValues = 500000};
  // What Site reads goes five deep: collection, features, feature, properties and an object such
  // as `plane`. The messages of ReadJson do not know the file, so its name is put in front.
  Result<SiteValue> value = ReadJson(text, kSiteFileLimits);
  if (!value) return Status::Error(std::string(fileName) + ": " + value.error());
  return value;
}

// The only place where BadValue is caught; a caller that goes straight to Collection or Site gets
// the exception.
Result<SiteFile> SiteFileFromValue(const SiteValue& document, std::string_view fileName) {
  try {
    return Collection(document, fileName);
  } catch (const BadValue& bad) {
    return Status::Error(bad.message);
  }
}

}  // namespace

// Works byte by byte and keeps the length of the name. Different names can share a file: `No.7`
// and `No_7` give the same one.
std::string DefaultFileName(std::string_view siteName, std::string_view extension) {
  std::string stem(siteName);
  for (char& c : stem) {
    // A point too, so that no stem ends in one and makes ".." with the extension.
    if (c == '.' || kFileNameForbidden.find(c) != std::string_view::npos) c = '_';
  }
  return stem + std::string(extension);
}

Result<SiteFile> ParseSiteFile(std::string_view text, std::string_view fileName) {
  Result<SiteValue> document = ParseSiteFileText(text, fileName);
  if (!document) return document.status();
  return SiteFileFromValue(*document, fileName);
}

Result<SiteFile> ReadSiteFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Status::Error(path + ": cannot open the site file");
  std::string text;
  char buffer[1 << 16];
  // A short last block sets the fail state but still delivers its bytes, hence the gcount test:
  // 70000 bytes come as 65536, then 4464, then none, which ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    // Going past the limit once is enough: ParseSiteFile then refuses the text for its size, and a
    // huge file is not read whole.
    if (text.size() > kMaxSiteFileBytes) break;
  }
  return ParseSiteFile(text, path);
}

std::string WriteSiteFile(const std::vector<SiteEntry>& sites, const WalkSettings& walk) {
  std::vector<SiteValue> features;
  for (const SiteEntry& site : sites) features.push_back(FeatureOf(site));
  const SiteValue collection = Object({
      {std::string(key::kType), Text(kFeatureCollection)},
      {std::string(key::kZoneHold), Number(walk.zoneHoldSeconds)},
      {std::string(key::kMaxAccuracy), OptionalNumber(walk.maxAccuracyMeters)},
      {std::string(key::kFeatures), Array(std::move(features))},
  });
  return WriteJson(collection) + "\n";
}

// Replaces the zones of each site that has a radius by the cells within it. A given `radiusMeters`
// is first stored as the radius of every site; without it, sites whose radius is absent or null
// are left as they are. Members that the reader merely lets pass, such as `bbox`, stay in the
// result, since the parsed document is edited.
Result<std::string> WriteZonesFromRadius(std::string_view text, std::string_view fileName,
                                         std::optional<double> radiusMeters) {
  if (radiusMeters && !(*radiusMeters >= 0 && *radiusMeters <= kMaxZoneRadiusMeters)) {
    return Status::Error("a radius from 0 to " + FormatDouble(kMaxZoneRadiusMeters) + " metres");
  }
  Result<SiteValue> document = ParseSiteFileText(text, fileName);
  if (!document) return document.status();
  // This reading establishes the shape that the loop takes for granted: features in an array,
  // properties that are objects, radii that are numbers or null.
  Result<SiteFile> read = SiteFileFromValue(*document, fileName);
  if (!read) return read.status();
  std::vector<SiteValue>& features = MemberOf(*document, key::kFeatures).items;
  for (size_t i = 0; i < features.size(); ++i) {
    SiteValue& properties = MemberOf(features[i], key::kProperties);
    if (radiusMeters) MemberOf(properties, key::kRadius) = Number(*radiusMeters);
    const SiteValue* radius = properties.Find(key::kRadius);
    if (radius == nullptr || radius->is(Kind::kNull)) continue;
    const SiteEntry& site = read->table->sites()[i];
    // `radius` points into the members of `properties`, which MemberOf may move when it has to add
    // `zones`. This works because an assignment evaluates its right side first, as C++17 and later
    // guarantee; calling MemberOf in a statement before this one could leave `radius` dangling.
    MemberOf(properties, key::kZones) = Tokens(ZoneCellsWithin(site.lat, site.lon, radius->number));
  }
  // Read again because the new zones may pass the limit on cells in the whole file: where a site
  // listed its zones, the first reading counted those and not the cells of its radius. Only
  // success or failure matters here.
  Result<SiteFile> written = SiteFileFromValue(*document, fileName);
  if (!written) return written.status();
  return WriteJson(*document) + "\n";
}

}  // namespace sitewalk
