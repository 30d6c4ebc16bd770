#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "placement/site_properties.h"
#include "placement/site_table.h"
#include "platform/result.h"

namespace sitewalk {

// The site file: a GeoJSON FeatureCollection with one Point feature per site (docs/site-file.md).

// The site file text `text` as a value, for SitesFromValue; a failure names `fileName` and the
// byte where the text stops being JSON, or says it is larger than kMaxSiteFileBytes.
Result<SiteValue> ParseSiteFileText(std::string_view text, std::string_view fileName);

// SitesFromValue of that value.
Result<std::vector<SiteEntry>> ParseSiteFile(std::string_view text, std::string_view fileName);

// The table of the site file at `path`, opened as given; a failure for an unreadable file, one
// larger than kMaxSiteFileBytes, a bad value or two sites that claim one zone.
Result<std::shared_ptr<const SiteTable>> ReadSiteFile(const std::string& path);

// `sites` as site file text, every property written out; ParseSiteFile reads it back as it was.
std::string WriteSiteFile(const std::vector<SiteEntry>& sites);

}  // namespace sitewalk
