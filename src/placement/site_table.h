#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/sound_source.h"
#include "geofence/zone_boxes.h"
#include "placement/dispatch_row.h"
#include "platform/named_values.h"
#include "platform/result.h"

namespace sitewalk {

// How one controller kind places a site's object and how much it enlarges it afterwards.
struct SitePlacement {
  Placement placement{};
  std::optional<float> scaleIncrement{};

  bool operator==(const SitePlacement&) const = default;
};

// The names of the roll-off modes in a site file.
inline constexpr NamedValue<RolloffMode> kRolloffNames[] = {
    {"logarithmic", RolloffMode::kLogarithmic},
    {"linear", RolloffMode::kLinear},
    {"custom", RolloffMode::kCustom},
};

// How a site's drawn object meets the ground: its lowest point resting on the ground under the
// placement point, or its own origin at the placement point.
enum class SiteBase { kGround, kPoint };

inline constexpr NamedValue<SiteBase> kSiteBaseNames[] = {
    {"ground", SiteBase::kGround},
    {"point", SiteBase::kPoint},
};

// The sound a site's object plays once placed.
struct SiteSound {
  std::string file{};  // a plain file name beside the site file; the page plays it
  RolloffMode rolloffMode = RolloffMode::kLogarithmic;
  float minDistance = 1.0f;    // metres
  float maxDistance = 500.0f;  // metres

  bool operator==(const SiteSound&) const = default;
};

// One site of a walk, from a site file or built in: where it is, its zones, how each controller
// places its object, and the object's model, sound and anchor.
struct SiteEntry {
  std::string name{};
  float lat = 0;                     // degrees north
  float lon = 0;                     // degrees east
  std::vector<std::string> zones{};  // level-17 tokens; none for a site that is never shown
  SitePlacement plane{};             // the plane-anchored controller's
  SitePlacement coordinates{};       // the coordinate-anchored controller's
  std::string model{};               // a plain file name beside the site file; the page loads it
  SiteBase base = SiteBase::kGround;
  std::optional<float> height{};  // metres the model is fitted to before the scale; as it comes
  std::optional<SiteSound> sound{};
  bool anchoredTemplate = false;  // the object template carries an anchor of its own

  bool operator==(const SiteEntry&) const = default;
};

// A site as the table's source declares it, for the zone check: a site file declares its sites as
// the table holds them; the built-in table declares its own order, a level-18 token and a zone
// that no position is ever in.
struct DeclaredSite {
  std::string name{};
  float lat = 0;                     // degrees north
  float lon = 0;                     // degrees east
  std::string cell18{};              // as declared, or "" for none
  std::vector<std::string> zones{};  // level-17 tokens as declared

  bool operator==(const DeclaredSite&) const = default;
};

// The sites of a walk, in the order the clean-up visits their objects, with each zone's site.
// Zones are unique across sites (From refuses a table where two sites claim one).
class SiteTable {
 public:
  // The table of `sites`; a failure naming the zone and both sites when two sites claim one zone.
  // `declared` as its source declares them, or, left empty, as `sites` are.
  static Result<std::shared_ptr<const SiteTable>> From(std::vector<SiteEntry> sites,
                                                       std::vector<DeclaredSite> declared = {});

  const std::vector<SiteEntry>& sites() const { return sites_; }
  const std::vector<DeclaredSite>& declared() const { return declared_; }
  // The index in sites() of the site whose zone `token` is; nothing for any other token.
  std::optional<size_t> SiteOfZone(std::string_view token) const;
  // The token of the level-17 cell at `lat`/`lon` when it is a zone of the table, else NO_ZONE.
  // Positions far from every zone are answered without working out their cell.
  std::string ZoneAt(double lat, double lon) const;

 private:
  explicit SiteTable(std::vector<SiteEntry> sites) : sites_(std::move(sites)) {}

  std::vector<SiteEntry> sites_;
  std::vector<DeclaredSite> declared_;
  std::unordered_map<std::string, size_t> zoneSites_;
  ZoneBoxes boxes_;
};

// The table the next placement controllers dispatch from; nullptr (the default) for the built-in
// one, BuiltInSiteTable(). A controller reads it when it is constructed and keeps it
// for its life.
void UseSiteTable(std::shared_ptr<const SiteTable> table);
// Never nullptr.
const std::shared_ptr<const SiteTable>& SiteTableInUse();

}  // namespace sitewalk
