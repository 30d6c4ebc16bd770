#pragma once

#include <string>

#include "platform/result.h"
#include "report/report.h"

namespace sitewalk {

// The report as one HTML document that needs nothing else: no script, style, font or image from
// elsewhere, and nothing is lost without JavaScript (its script only links a hovered mark on the
// map with its row in a table). The maps come first, the main one large and the far-off ones
// beside it, then a note of what could not be drawn, then the tables.
std::string RenderReport(const Report& report);

// Writes RenderReport(report) to `path`, replacing the file. The error is one line:
// "cannot write report PATH: why".
Status WriteReport(const Report& report, const std::string& path);

}  // namespace sitewalk
