#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "placement/site_table.h"
#include "platform/result.h"
#include "sites/site_value.h"

namespace sitewalk {

// The site file: a GeoJSON FeatureCollection with one Point feature per site (docs/site-file.md).
// The same rules read it on every host: the command hands them the file's bytes, the page the
// text it fetched.

inline constexpr size_t kMaxSites = 10000;
// The most zone cells all the sites of a file may have together, given or made from radii.
inline constexpr size_t kMaxZoneCells = 100000;
// The largest site file a host reads, bytes.
inline constexpr size_t kMaxSiteFileBytes = 16 << 20;
// The longest zone hold a walk may ask for, seconds.
inline constexpr double kMaxZoneHoldSeconds = 86400;
// The coarsest accuracy limit a walk may set, metres.
inline constexpr double kMaxAccuracyMeters = 100000;

// How the walk runs, for every site of the file.
struct WalkSettings {
  // How long the object stays through checks that find no zone, seconds (as --zone-hold).
  double zoneHoldSeconds = 0;
  // Fixes that report a horizontal accuracy coarser than this many metres are not taken; none:
  // every fix is.
  std::optional<double> maxAccuracyMeters{};

  bool operator==(const WalkSettings&) const = default;
};

// What a site file gives.
struct SiteFile {
  std::shared_ptr<const SiteTable> table;
  WalkSettings walk{};
  std::string name{};       // the guide's name; empty for the app's own
  std::string shortName{};  // the name under the icon on a home screen; empty for `name`
};

// The site file whose bytes are `text`. A failure is one line that starts with `fileName`: the
// text is larger than kMaxSiteFileBytes, is not JSON (with the byte), holds more than a site file
// can (more nesting, items or values than it needs), or names the feature (index from 0 and
// name) and the property that is wrong, or the zone two sites claim.
Result<SiteFile> ParseSiteFile(std::string_view text, std::string_view fileName);

// ParseSiteFile of the file at `path`, opened as given; also a failure for an unreadable file.
Result<SiteFile> ReadSiteFile(const std::string& path);

// `sites` and `walk` as site file text, every property written out but the coordinate
// controller's position, which is the geometry's; ParseSiteFile reads it back as it was.
std::string WriteSiteFile(const std::vector<SiteEntry>& sites, const WalkSettings& walk = {});

// The site file text `text` with the zones of every site that has a `radius` made the cells that
// circle touches, written out as tokens; with `radiusMeters`, every site gets that radius first.
// Everything else stays as the author wrote it. A failure as for ParseSiteFile, also when the new
// zones overlap or `radiusMeters` is not from 0 to kMaxZoneRadiusMeters.
Result<std::string> WriteZonesFromRadius(std::string_view text, std::string_view fileName,
                                         std::optional<double> radiusMeters);

// The file name of a site's own file when the file names none: its name with every point and every
// character that a plain file name may not hold made '_', then `extension` (".glb").
std::string DefaultFileName(std::string_view siteName, std::string_view extension);

}  // namespace sitewalk
