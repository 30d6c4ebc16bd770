#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "placement/site_table.h"
#include "placement/site_value.h"
#include "platform/result.h"

namespace sitewalk {

inline constexpr size_t kMaxSites = 10000;
// The largest site file a host reads, bytes.
inline constexpr size_t kMaxSiteFileBytes = 16 << 20;

// The sites of a site file (docs/site-file.md) given as `document`, in feature order. A failure is
// one line that starts with `fileName` and names the feature (index from 0 and name) and the
// property that is wrong. Zones claimed twice are SiteTable::From's to refuse.
Result<std::vector<SiteEntry>> SitesFromValue(const SiteValue& document, std::string_view fileName);

// SitesFromValue's sites as a table; a failure also for two sites that claim one zone, with the
// message after `fileName`.
Result<std::shared_ptr<const SiteTable>> SiteTableFromValue(const SiteValue& document,
                                                            std::string_view fileName);

}  // namespace sitewalk
