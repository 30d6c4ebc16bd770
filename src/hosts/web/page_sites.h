#pragma once

#include <emscripten/val.h>

#include <string>

#include "sites/site_file.h"

namespace sitewalk {

// The page's site file text made the table of the app created next: {sites: [{name, model, sound,
// base, height, placeholder}], name, shortName}, the sound a file name or null, the height in
// metres or null, the placeholder how the built-in site of the same name is drawn without its
// model ({shape, colour, plane, coordinates}, each controller's {scale, height, width, lift}) or
// null, the names empty for the app's own; {error} with the one-line message for a bad file.
emscripten::val UseSitesFromPage(const std::string& text, const std::string& fileName);
// The built-in sites in the same form.
emscripten::val BuiltInSitesForPage();
// The walk settings of the site file the page gave, for the apps created after it.
WalkSettings& WalkInUse();

}  // namespace sitewalk
